#pragma once

#include "core/booking/inventory_count.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class BookingActions;

// "Inventur": the count of the articles (all, or one storage place's) by
// scanning or by the booking button, and its takeover as bookings.
class TInventurForm final : public QDialog {
    Q_OBJECT
public:
    // Empty until load().
    TInventurForm(app::Workspace &ws, const settings::Session &session, BookingActions &booking,
                  QWidget *parent = nullptr);

    const std::vector<booking::InventoryRow> &rows() const { return rows_; }
    // A fresh count of every article, or of one storage place's, from the
    // list as it is now: called each time the window is shown.
    void load(const QString *place);

    // The printer "Drucken" prints on; without one the window keeps its own.
    void setPrinter(QPrinter *printer) { printer_ = printer; }
    // "Menge beim Barcode nach einem Komma mit übergeben" of the scan menu.
    void setCommaQuantity(bool on) { commaQuantity_ = on; }
    // "Artikel auswählen" when a scan finds several rows: the chosen entry,
    // nullopt on Cancel. Replaceable for tests.
    std::function<std::optional<int>(const std::vector<booking::ArticleChoice> &)> chooseArticle;

    // Each text as a scan ended with Enter.
    void scanCodes(const QStringList &codes);

    void ArtNrEdEnter();
    void MehrereBarcodesBtnClick();
    void DruckenBtnClick();
    void BuchenBtnClick();
    void SollUebernehmenBtnClick();
    void NichtUeberprueftBtnClick();
    void ExportBtnClick();
    void AbbrechenBtnClick();
    void UebertragenBtnClick();

    QTableWidget *List;
    QLineEdit *ArtNrEd;
    QDoubleSpinBox *MengeEd;
    QRadioButton *ZugangCheck;
    QRadioButton *AbgangCheck;
    QCheckBox *VerknCheck;
    QPlainTextEdit *ProtokollMemo;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void scan(const QString &text);
    void count(int row);
    void showRow(int row);
    std::vector<int> selectedRows() const;

    app::Workspace &ws_;
    const settings::Session &session_;
    BookingActions &booking_;
    std::vector<booking::InventoryRow> rows_;
    QPrinter *printer_ = nullptr;
    std::unique_ptr<QPrinter> ownPrinter_;
    bool commaQuantity_ = true;
};

}  // namespace morvane::ui
