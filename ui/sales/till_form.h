#pragma once

#include "core/app/process_launcher.h"
#include "core/app/workspace.h"
#include "core/printing/canvas.h"
#include "core/sales/till_checkout.h"

#include <QDialog>

#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class QTableWidget;

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class TRabattForm;
class TPrintBonForm;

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
        // The new-article dialog with the code preset as barcode.
        std::function<void(const QString &code)> newArticle;
        // The main window's article search.
        std::function<void()> search;
    };

    TKasseForm(app::Workspace &ws, Hooks hooks, QWidget *parent = nullptr);
    ~TKasseForm() override;

    const sales::TillSale &sale() const { return sale_; }
    QLineEdit *scanBox() const { return ArtNrEd; }
    // The font receipts print in; the address records print in it too.
    printing::Font receiptFont() const;
    TPrintBonForm *PrintBonForm() const { return printBonForm_; }
    TRabattForm *RabattForm() const { return rabattForm_; }

    // Every modal dialog of the till runs through this; tests answer them.
    std::function<int(QDialog &dialog)> runDialog;
    Hooks &hooks() { return hooks_; }

    // "Verkauf/Kasse...": the cash balance first, then the window.
    void openTill();
    // A search result clicked while the till is open.
    void tillInput(const QString &number);
    // A search result double-clicked: added as if scanned. False while the
    // till is closed.
    bool tillAdd(const QString &number);

    // Scan box text on Enter or space.
    void ArtNrEdEnter();
    void MengeBtnClick();
    void FertigBtnClick();
    void NeuBtnClick();
    void HandBtnClick();
    void RabattBtnClick();
    void SuchenBtnClick();
    void Preisaendern1Click();
    // "Kassenbon Einstellungen..." of the main menu.
    void KassenbonEinstellungen1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // A modal dialog with the program's numbers, through runDialog.
    int ask(QDialog &dialog);
    void showSale();
    void startNewSale();
    void addCreatedArticle(const QString &code);
    int selectedRow() const;
    base::Decimal quantity() const;
    sales::TillDirection direction() const;
    // Completes the sale; shows what went wrong, if anything.
    void complete(sales::TillCheckout checkout);
    sales::TillCheckout checkoutOf(sales::PaymentKind payment, base::Decimal paid) const;

    app::Workspace &ws_;
    Hooks hooks_;
    sales::TillSale sale_;
    std::unique_ptr<QPrinter> receiptPrinter_;
    TRabattForm *rabattForm_ = nullptr;
    TPrintBonForm *printBonForm_ = nullptr;

public:
    QLineEdit *ArtNrEd = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
    QRadioButton *VerkaufRadio = nullptr;
    QRadioButton *StornoRadio = nullptr;
    QTableWidget *grid_ = nullptr;
    QLabel *endbetragLabel = nullptr;
    QLabel *RabattLabel = nullptr;
    QLabel *SummeLabel = nullptr;
};

// Connects "Verkauf/Kasse...", "Kassenbon Einstellungen..." and the main
// window's till button to the window.
class TMainForm;
class SearchActions;
class AddressActions;
TKasseForm *installTillWindow(TMainForm &form);
// The booking options, prompt switches and user of the main window, and its
// list re-read after the bookings of a window of its own.
booking::BookingRequest mainWindowBookingRequest(TMainForm &form);
void reloadMainList(TMainForm &form);
// The search results feed the till; the address records print in its font.
void connectTillWindow(TKasseForm &till, SearchActions &search, AddressActions &addresses);

}  // namespace morvane::ui
