#pragma once

#include "core/sales/document.h"

#include <QObject>

#include <functional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QWidget;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

// The pages "Firma-Grundeinstellungen", "Logo", "Währung" and
// "Schriftarten" of the documents window: the company data of the printed
// page. Each edit is handed to `apply`, which saves it in the documents file.
class TDocumentSettingsPages : public QObject {
    Q_OBJECT
public:
    using Change = std::function<void(sales::DocumentSettings &)>;

    TDocumentSettingsPages(app::Workspace &ws, std::function<void(const Change &)> apply, QWidget *parent);

    QWidget *companyPage() const { return company_; }
    QWidget *logoPage() const { return logo_; }
    QWidget *currencyPage() const { return currency_; }
    QWidget *fontsPage() const { return fonts_; }

    // Fills the boxes; the one being typed in keeps its text.
    void show(const sales::DocumentSettings &settings);

    // Font n (1..8) through the font dialog; tests call chooseFont directly.
    void chooseFont(int n, const sales::Font &font);
    void LogoDateiBtnClick();

private:
    QString tr_(const QString &german) const;
    void textField(QWidget *page, const char *label, QString sales::DocumentSettings::*member);
    void numberField(QWidget *page, const char *label, double sales::DocumentSettings::*member, double min,
                     double max);
    void checkField(QWidget *page, const char *label, bool sales::DocumentSettings::*member);

    app::Workspace &ws_;
    std::function<void(const Change &)> apply_;
    QWidget *company_, *logo_, *currency_, *fonts_;
    std::vector<std::pair<QLineEdit *, QString sales::DocumentSettings::*>> texts_;
    std::vector<std::pair<QDoubleSpinBox *, double sales::DocumentSettings::*>> numbers_;
    std::vector<std::pair<QCheckBox *, bool sales::DocumentSettings::*>> checks_;
    sales::DocumentSettings shown_;
    bool filling_ = false;
};

}  // namespace morvane::ui
