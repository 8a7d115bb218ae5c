#pragma once

#include "core/app/workspace.h"
#include "core/sales/till_checkout.h"

#include <QDialog>

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

// "Verkauf/Kasse...": the sale list of the till, not modal. The window only
// collects scans and answers; the sale and its completion are core's.
class TKasseForm final : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        const settings::Session *session = nullptr;
        // The booking options, prompt switches and user of the main window.
        std::function<booking::BookingRequest()> bookingRequest;
        // The main window's list follows the bookings.
        std::function<void()> afterBooking;
    };

    TKasseForm(app::Workspace &ws, Hooks hooks, QWidget *parent = nullptr);

    const sales::TillSale &sale() const { return sale_; }
    QLineEdit *scanBox() const { return ArtNrEd; }
    // "Fertig" without the payment dialog: the paid amount and kind given.
    sales::TillResult finish(sales::PaymentKind payment, base::Decimal paid);

    // Scan box text on Enter or space.
    void ArtNrEdEnter();
    void FertigBtnClick();
    void NeuBtnClick();
    void RabattBtnClick();

private:
    void showSale();
    sales::TillDirection direction() const;

    app::Workspace &ws_;
    Hooks hooks_;
    sales::TillSale sale_;
    QLineEdit *ArtNrEd = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
    QRadioButton *VerkaufRadio = nullptr;
    QRadioButton *StornoRadio = nullptr;
    QTableWidget *grid_ = nullptr;
    QLabel *endbetragLabel = nullptr;
    QLabel *RabattLabel = nullptr;
    QLabel *SummeLabel = nullptr;
};

// Connects "Verkauf/Kasse..." and the main window's till button to the window.
class TMainForm;
TKasseForm *installTillWindow(TMainForm &form);

}  // namespace morvane::ui
