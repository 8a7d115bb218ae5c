#pragma once

#include "core/sales/document.h"

#include <QGroupBox>

#include <functional>

class QLineEdit;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

// The document's fields of an electronic invoice on the address page:
// the buyer's "Leitweg-ID", the buyer's electronic address and the due date.
// Every keystroke is handed to `apply`, which saves it with the document.
class TEInvoiceDocumentFields : public QGroupBox {
    Q_OBJECT
public:
    using Change = std::function<void(sales::DocumentEInvoice &)>;
    TEInvoiceDocumentFields(app::Workspace &ws, std::function<void(const Change &)> apply, QWidget *parent);

    // Fills the boxes; the one with the focus keeps what is being typed.
    void show(const sales::DocumentEInvoice &fields);

    QLineEdit *LeitwegIdEd = nullptr;
    QLineEdit *KaeuferEmailEd = nullptr;
    QLineEdit *FaelligEd = nullptr;

private:
    app::Workspace &ws_;
    std::function<void(const Change &)> apply_;
    bool filling_ = false;
};

}  // namespace morvane::ui
