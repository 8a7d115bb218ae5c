#pragma once

#include "core/sales/document.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

// The page "E-Rechnung" beside the company settings: what an electronic
// invoice needs of the seller. Each finished edit is handed to `apply`,
// which saves it in the documents file.
class TEInvoiceSettingsPage : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(sales::SellerEInvoice &)>;
    TEInvoiceSettingsPage(app::Workspace &ws, std::function<void(const Change &)> apply, QWidget *parent);

    // Fills the boxes; the one with the focus keeps what is being typed.
    void show(const sales::SellerEInvoice &seller);

    QLineEdit *UstIdEd = nullptr;
    QLineEdit *IbanEd = nullptr;
    QLineEdit *BicEd = nullptr;
    QLineEdit *ZahlungsbedingungenEd = nullptr;
    QLineEdit *ERechnungEmailEd = nullptr;

private:
    app::Workspace &ws_;
    std::function<void(const Change &)> apply_;
    std::vector<std::pair<QLineEdit *, QString sales::SellerEInvoice::*>> edits_;
    sales::SellerEInvoice shown_;
};

}  // namespace morvane::ui
