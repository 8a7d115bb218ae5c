/*
 * Builds the non-modal till window: a scan row, a seven-column sale grid, three total labels and a
 * button row, all working on the sales::TillSale held in sale_. Each input (scan, hand entry,
 * quantity or price change, discount) changes sale_ and then calls showSale, which redraws the
 * grid and labels from it. The till's own dialogs run through ask, so they get the program's
 * number format and a replaceable runner. Checkout collects payment, change, optional customer and
 * cost centre and a receipt preview before handing one TillCheckout to sales::completeSale. The
 * free functions at the end wire the window to the main form, search and address actions through
 * Hooks and menu items found by name.
 */
#include "ui/sales/till_form.h"

#include "core/articles/article_identity.h"
#include "core/booking/booking_prompts.h"
#include "core/settings/options_store.h"
#include "core/settings/rights.h"
#include "ui/addresses/address_actions.h"
#include "ui/addresses/kunden_form.h"
#include "ui/addresses/lieferanten_form.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/printer_slots.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_actions.h"
#include "ui/articles/search_actions.h"
#include "ui/base/number_spin_box.h"
#include "ui/booking/booking_actions.h"
#include "ui/sales/till_dialogs.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

using base::Decimal;

namespace {

// Returns the hooked session, or one shared default-constructed Session when no hook is set, so
// callers can always pass a reference.
const settings::Session &sessionOf(const TKasseForm::Hooks &hooks)
{
    static const settings::Session none;
    return hooks.session ? *hooks.session : none;
}

}  // namespace

TKasseForm::TKasseForm(app::Workspace &ws, Hooks hooks, QWidget *parent)
    : QDialog(parent), ws_(ws), hooks_(std::move(hooks)), receiptPrinter_(std::make_unique<QPrinter>())
{
    i18n::Translator &t = ws_.translator;
    const auto tr_ = [&t](const char *text) { return t.translate(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("KasseForm"));
    setWindowTitle(tr_("Verkauf/Kasse..."));
    setModal(false);
    // The default runner; anything assigned to runDialog later decides how every ask call shows
    // and answers its dialog.
    runDialog = [](QDialog &dialog) { return WindowStateStorage::execKept(dialog); };
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QAction *price = menu->addMenu(tr_("Preis"))->addAction(tr_("Preis ändern..."));
    price->setObjectName(QStringLiteral("Preisaendern1"));
    connect(price, &QAction::triggered, this, &TKasseForm::Preisaendern1Click);
    layout->setMenuBar(menu);

    // The scan callback is ArtNrEdEnter; direction() reads only StornoRadio, so anything but a
    // checked Storno counts as a sale.
    const ScanInputRow scan = addScanInputRow(this, layout, ws_.translator, {"VerkaufRadio", "Verkauf"},
                                              {"StornoRadio", "Storno"}, [this] { ArtNrEdEnter(); });
    ArtNrEd = scan.code;
    MengeEd = scan.quantity;
    VerkaufRadio = scan.first;
    StornoRadio = scan.second;
    layout->addWidget(new QLabel(tr_("Eingabe mit [Enter] oder [Leer]"), this));

    // The column order here must match the cells list built in showSale.
    grid_ = new QTableWidget(0, 7, this);
    grid_->setObjectName(QStringLiteral("KasseGrid"));
    grid_->setHorizontalHeaderLabels({tr_("Menge"), tr_("Artikelbezeichnung"), tr_("MwSt Satz"), tr_("Preis/Stück"),
                                      tr_("Summe"), tr_("Artikelnummer"), tr_("Barcode")});
    // Cells are never edited in place: quantity and price change only through MengeBtnClick and
    // Preisaendern1Click.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single row selection keeps selectedRow's "first selected row" unambiguous.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto *sums = new QHBoxLayout;
    endbetragLabel = new QLabel(this);
    endbetragLabel->setObjectName(QStringLiteral("endbetragLabel"));
    RabattLabel = new QLabel(this);
    RabattLabel->setObjectName(QStringLiteral("RabattLabel"));
    SummeLabel = new QLabel(this);
    SummeLabel->setObjectName(QStringLiteral("SummeLabel"));
    for (QLabel *l : {endbetragLabel, RabattLabel, SummeLabel})
        sums->addWidget(l);
    layout->addLayout(sums);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *caption, const char *name, void (TKasseForm::*slot)()) {
        auto *b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, Enter in the scan box reaches ArtNrEdEnter instead of pressing
        // one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Menge des markierten Artikels erhöhen/verringern", "MengeBtn", &TKasseForm::MengeBtnClick);
    button("Fertig", "FertigBtn", &TKasseForm::FertigBtnClick);
    button("Alles löschen, neu", "NeuBtn", &TKasseForm::NeuBtnClick);
    button("Artikel von Hand eingeben...", "HandBtn", &TKasseForm::HandBtnClick);
    button("Rabatt...", "RabattBtn", &TKasseForm::RabattBtnClick);
    button("Artikel suchen...", "SuchenBtn", &TKasseForm::SuchenBtnClick);
    layout->addLayout(buttons);

    rabattForm_ = new TRabattForm(t, this);
    // The receipt form prints on receiptPrinter_, which FertigBtnClick loads from and saves to the
    // receipt printer slot.
    printBonForm_ = new TPrintBonForm(t, *receiptPrinter_, this);
    // Fills the labels with the empty sale's zero totals before the first opening.
    showSale();
}

TKasseForm::~TKasseForm() = default;

int TKasseForm::ask(QDialog &dialog)
{
    // The dialogs are built per use, after the main window set its numbers.
    useProgramNumbers(&dialog, ws_.format);
    // Returns the dialog's result code: QDialog::Accepted or Rejected, or a dialog's own codes
    // such as those of TWechselGeldForm.
    return runDialog(dialog);
}

printing::Font TKasseForm::receiptFont() const { return printBonForm_->receiptFont(); }

sales::TillDirection TKasseForm::direction() const
{
    return StornoRadio->isChecked() ? sales::TillDirection::Storno : sales::TillDirection::Sale;
}

// The spin box double becomes a Decimal rounded half-even to two places, so 1.125 becomes 1.12.
Decimal TKasseForm::quantity() const { return Decimal::fromDouble(MengeEd->value()).roundedHalfEven(2); }

int TKasseForm::selectedRow() const
{
    const auto rows = grid_->selectionModel()->selectedRows();
    // -1 means nothing is selected; every caller treats a negative row as "do nothing".
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TKasseForm::openTill()
{
    // An open till is closed first, which also clears the discount; if it is still visible
    // afterwards the call stops there.
    if (isVisible()) {
        close();
        if (isVisible())
            return;
    }
    useProgramNumbers(this, ws_.format);
    // Each opening starts without a discount, both in the form and in the sale.
    rabattForm_->reset();
    sale_.clearDiscount();
    TKassenbestandForm balance(ws_.translator, this);
    // The stored cash balance is a double and is converted for the dialog.
    balance.setBalance(Decimal::fromDouble(ws_.options.cashBalance));
    if (ask(balance) == QDialog::Accepted) {
        QString error;
        // A failed store is reported, but the till still opens; rejecting the balance dialog
        // leaves the window closed.
        if (!sales::setCashBalance(ws_, balance.balance(), &error))
            ws_.prompter->inform({0, error, {}, base::Icon::Error});
        showSale();
        show();
        raise();
        activateWindow();
        ArtNrEd->setFocus();
    }
}

void TKasseForm::closeEvent(QCloseEvent *event)
{
    // The list stays for the next opening; the discount does not.
    rabattForm_->reset();
    sale_.clearDiscount();
    showSale();
    QDialog::closeEvent(event);
}

void TKasseForm::tillInput(const QString &number)
{
    // Only fills the scan box and focuses it; nothing is added until Enter.
    if (!isVisible())
        return;
    ArtNrEd->setText(number);
    raise();
    activateWindow();
    ArtNrEd->setFocus();
}

bool TKasseForm::tillAdd(const QString &number)
{
    if (!isVisible())
        return false;
    tillInput(number);
    // The filled text goes through the same path as a typed scan, with the current quantity and
    // direction.
    ArtNrEdEnter();
    return true;
}

void TKasseForm::ArtNrEdEnter()
{
    const QString code = ArtNrEd->text().trimmed();
    // An empty or blank box does nothing, and its text is left as it was.
    if (code.isEmpty())
        return;
    // The scan uses the spin box quantity, the radio direction, and whether stored prices are net;
    // an unknown code goes to the new-article path.
    if (sale_.scan(ws_.articles, code, quantity(), direction(), ws_.options.pricesAreNet, ws_.format)
        == sales::TillSale::ScanResult::NotFound)
        addCreatedArticle(code);
    // The box is cleared whether the code was found, created or refused.
    ArtNrEd->clear();
    showSale();
}

void TKasseForm::addCreatedArticle(const QString &code)
{
    // Only who may add articles gets the new-article dialog.
    if (!hooks_.newArticle
        || !settings::Rights(ws_.options, sessionOf(hooks_)).mayChange(settings::RightHinzufuegen)) {
        // With an empty code no message is shown, so a hand entry with no right and an empty box
        // does nothing visible.
        if (!code.isEmpty())
            ws_.prompter->inform({0, ws_.translator.translate(QStringLiteral("Artikel nicht gefunden:")) + u' ' + code,
                                  {}, base::Icon::Error});
        return;
    }
    // The article identities taken before the dialog let addedArticleRow find the row it created;
    // a negative row (dialog cancelled or nothing new) leaves the sale unchanged.
    const auto before = articles::identitiesOf(ws_.articles);
    hooks_.newArticle(code);
    const int row = sales::addedArticleRow(before, ws_.articles);
    if (row >= 0)
        sale_.addArticle(ws_.articles, row, quantity(), direction(), ws_.options.pricesAreNet, ws_.format);
}

void TKasseForm::HandBtnClick()
{
    // Skips the lookup: the new-article dialog opens with the box text preset even when that code
    // already exists.
    addCreatedArticle(ArtNrEd->text().trimmed());
    ArtNrEd->clear();
    showSale();
}

void TKasseForm::MengeBtnClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The current quantity and direction apply to the marked row only.
    sale_.applyQuantity(row, quantity(), direction());
    showSale();
    // showSale selects the last row; this puts the selection back on the edited one.
    grid_->selectRow(row);
}

void TKasseForm::SuchenBtnClick()
{
    if (hooks_.search)
        hooks_.search();
}

void TKasseForm::Preisaendern1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    TPreisaendernForm dialog(ws_.translator, ws_.format, this);
    // The dialog is preset with the marked row's values.
    dialog.setRow(sale_.rows()[std::size_t(row)]);
    if (ask(dialog) != QDialog::Accepted)
        return;
    const auto q = dialog.quantity();
    const auto price = dialog.unitPrice();
    const auto sum = dialog.sum();
    bool changed = false;
    // Whichever field the user typed decides: a typed sum sets the row sum, otherwise the unit
    // price is set; a missing value on either side counts as not changed.
    if (dialog.sumTyped())
        changed = q && sum && sale_.setRowSum(row, *q, *sum);
    else
        changed = q && price && sale_.setRowPrice(row, *q, *price);
    // Any refusal gets the same message, and the row keeps its values.
    if (!changed)
        ws_.prompter->inform({0, ws_.translator.translate(QStringLiteral(
                                     "Der Preis wurde nicht geändert: eine Summe braucht eine Menge, die nicht 0 ist.")),
                              {}, base::Icon::Error});
    showSale();
    grid_->selectRow(row);
}

void TKasseForm::NeuBtnClick()
{
    // Only Yes clears the sale; No and Cancel both keep it.
    if (ws_.prompter->ask({56, ws_.translator.message(56), ws_.translator.message(55), base::Icon::Question},
                          base::Buttons::YesNoCancel)
        != base::Answer::Yes)
        return;
    startNewSale();
}

void TKasseForm::startNewSale()
{
    // The list, the sale's state and the discount form all restart together; the scan box gets
    // focus for the next scan.
    sale_.clear();
    rabattForm_->reset();
    showSale();
    ArtNrEd->setFocus();
}

void TKasseForm::RabattBtnClick()
{
    if (ask(*rabattForm_) != QDialog::Accepted)
        return;
    const Decimal value = rabattForm_->value();
    // The form's mode chooses between an absolute amount and a percentage; each setter reports
    // whether the sale accepted the value.
    const bool taken = rabattForm_->isAmount() ? sale_.setDiscountAmount(value) : sale_.setDiscountPercent(value);
    if (!taken) {
        const QString why = rabattForm_->isAmount() ? QStringLiteral("Der Rabatt darf die Summe nicht übersteigen.")
                                                    : QStringLiteral("Der Rabatt muss zwischen 0 und 100 % liegen.");
        ws_.prompter->inform({0, ws_.translator.translate(why), {}, base::Icon::Error});
    }
    // The labels are redrawn whether or not the discount was accepted.
    showSale();
}

sales::TillCheckout TKasseForm::checkoutOf(sales::PaymentKind payment, Decimal paid) const
{
    // Fills payment, amount paid, receipt settings and the save flag; customer, cost centre, time
    // and number are left for FertigBtnClick.
    sales::TillCheckout checkout;
    checkout.payment = payment;
    checkout.paid = paid;
    checkout.receipt = sales::receiptSettingsOf(ws_.options);
    checkout.saveReceipt = ws_.options.saveReceiptAsText;
    if (hooks_.bookingRequest)
        checkout.booking = hooks_.bookingRequest();
    return checkout;
}

void TKasseForm::FertigBtnClick()
{
    if (sale_.isEmpty()) {
        // An empty sale is refused with message 75 before any dialog opens.
        ws_.inform(75, base::Icon::Error);
        return;
    }
    i18n::Translator &t = ws_.translator;
    const QChar sep = ws_.format.decimalSeparator;
    Decimal paid = sale_.total();
    sales::PaymentKind payment = sales::PaymentKind::Cash;
    // With the payment prompt switched off, the sale is cash and paid equals the total exactly.
    if (!ws_.options.receiptNoPaymentPrompt) {
        TBezahlterBetragEd dialog(t, this);
        dialog.setPaid(paid);
        if (ask(dialog) != QDialog::Accepted)
            return;
        paid = dialog.paid();
        payment = dialog.payment();
    }

    TWechselGeldForm change(t, this);
    // The change is shown to two places with the program's decimal separator.
    change.setChange(sale_.changeFor(paid).toFixed(2, sep));
    const int answer = ask(change);
    // Three outcomes: Cancel stops, WithoutReceipt books at once, anything else continues to the
    // receipt.
    if (answer == TWechselGeldForm::Cancel)
        return;
    sales::TillCheckout checkout = checkoutOf(payment, paid);
    if (answer == TWechselGeldForm::WithoutReceipt) {
        // Booked without a receipt: nothing shown, printed or saved.
        checkout.saveReceipt = false;
        complete(checkout);
        return;
    }

    // The customer prompt offers the names found in the booking journal; an unreadable journal is
    // reported and stops the checkout.
    if (change.KundeCheck->isChecked()) {
        base::ValuePrompt p;
        p.kind = base::ValuePrompt::Kind::Customer;
        p.message = {51, t.message(51), t.message(51), base::Icon::Question};
        const auto customers = booking::journalCustomers(ws_);
        if (!customers.ok())
            return booking::informUnreadable(ws_, customers.read);
        p.choices = customers.value;
        const auto customer = ws_.prompter->askValue(p);
        if (!customer)
            return;
        checkout.customer = customer->text;
        // A chosen customer's cost centre becomes the preset for the cost centre prompt below.
        if (customer->costCentre)
            checkout.costCentre = *customer->costCentre;
    }
    if (change.KostenstelleCheck->isChecked()) {
        // Cancelling this prompt stops the checkout even after a customer was chosen.
        const auto centre = ws_.prompter->askText({90, t.message(90), t.message(90), base::Icon::Question},
                                                  checkout.costCentre.value_or(QString()));
        if (!centre)
            return;
        checkout.costCentre = *centre;
    }
    // The time is set before the preview, so the shown receipt and the booking carry the same
    // time.
    checkout.at = ws_.clock.now();
    quint32 number = 0;
    // The preview reports the receipt number it would use; shownNumber keeps it in the checkout.
    const QStringList receipt = sales::previewReceipt(ws_, sale_, checkout, &number);
    checkout.shownNumber = number;

    // The receipt printer settings are loaded before the preview and saved after it, whatever the
    // answer.
    PrinterSlots::load(PrinterSlots::Receipts, *receiptPrinter_);
    printBonForm_->setReceipt(receipt, sales::receiptFilePath(ws_, number));
    printBonForm_->setAutoSave(ws_.options.saveReceiptAsText);
    const int shown = ask(*printBonForm_);
    PrinterSlots::save(PrinterSlots::Receipts, *receiptPrinter_);
    // A changed auto-save mark is stored in the options even if the receipt form is then closed
    // without booking.
    if (printBonForm_->autoSave() != ws_.options.saveReceiptAsText) {
        ws_.options.saveReceiptAsText = printBonForm_->autoSave();
        settings::OptionsStore::SaveOptions(ws_);
    }
    if (shown != QDialog::Accepted)
        return;  // closed by its close box: nothing booked, the number stays
    // The booking follows the mark as it now stands in the options.
    checkout.saveReceipt = ws_.options.saveReceiptAsText;
    complete(checkout);
}

void TKasseForm::complete(sales::TillCheckout checkout)
{
    // completeSale decides whether the sale was booked; numberTaken signals that it was.
    const sales::TillResult result = sales::completeSale(ws_, sessionOf(hooks_), sale_, checkout);
    // Only a booked sale clears the list and reloads the main window's list; otherwise the sale
    // stays for another try.
    if (result.numberTaken) {
        startNewSale();
        if (hooks_.afterBooking)
            hooks_.afterBooking();
    }
    // All problems appear in one message: a warning when the sale was booked, an error when it was
    // not.
    if (!result.problems.isEmpty())
        ws_.prompter->inform({0, result.problems.join(u'\n'), windowTitle(),
                              result.numberTaken ? base::Icon::Warning : base::Icon::Error});
}

void TKasseForm::KassenbonEinstellungen1Click()
{
    const QString path = sales::ReceiptNumbers::path(ws_);
    // The number file wins; without it the stored option is used, raised to at least 1.
    const quint32 number =
        sales::ReceiptNumbers::read(path).value_or(quint32(std::max(1, ws_.options.receiptNumber)));
    TKassenbonForm dialog(ws_.translator, this);
    dialog.load(ws_.options, number);
    if (ask(dialog) != QDialog::Accepted)
        return;
    dialog.store(ws_.options);
    // A failed options save is reported, and the receipt number below is still handled.
    if (!settings::OptionsStore::SaveOptions(ws_)) {
        const QString why = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.");
        ws_.prompter->inform({0, ws_.translator.translate(why), {}, base::Icon::Error});
    }
    // Another till may have moved on meanwhile: only a number the user
    // changed is written back.
    QString error;
    // The dialog's number is clamped to the quint32 maximum only for this comparison, so a typed
    // 5000000000 compares as 4294967295.
    if (quint32(std::min(dialog.number(), 4294967295.0)) != number
        && !sales::ReceiptNumbers::write(path, dialog.number(), &error))
        ws_.prompter->inform({0, error, {}, base::Icon::Error});
}

void TKasseForm::showSale()
{
    const QChar sep = ws_.format.decimalSeparator;
    const auto &rows = sale_.rows();
    // Rebuilds every row from sale_ on each call; rows beyond the sale's size are dropped.
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const sales::TillRow &r = rows[std::size_t(i)];
        // Quantities always show two places; rate, price and line total print as their Decimals
        // hold them.
        const QStringList cells{r.quantity.toFixed(2, sep), r.name, r.vatRate.toString(sep),
                                r.unitPrice.toString(sep), r.lineTotal().toString(sep), r.articleNumber, r.barcode};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    if (!rows.empty())
        grid_->selectRow(int(rows.size()) - 1);
    i18n::Translator &t = ws_.translator;
    // endbetragLabel carries the subtotal, RabattLabel the discount percentage and SummeLabel the
    // total after discount.
    endbetragLabel->setText(t.translate(QStringLiteral("Summe:")) + u' ' + sale_.subtotal().toFixed(2, sep));
    RabattLabel->setText(t.translate(QStringLiteral("Rabatt:")) + u' '
                         + sale_.discountPercent().roundedHalfEven(2).toString(sep) + u'%');
    SummeLabel->setText(t.translate(QStringLiteral("Endbetrag:")) + u' ' + sale_.total().toFixed(2, sep));
}

booking::BookingRequest mainWindowBookingRequest(TMainForm &form)
{
    booking::BookingRequest request;
    request.options = form.bookingActions()->bookingOptions();
    request.switches = form.bookingActions()->promptSwitches();
    // The request holds a pointer to the booking actions' prompt memory, so it must not outlive
    // the main form.
    request.memory = &form.bookingActions()->promptMemory();
    // Without a BenutzerCombo the user name stays empty.
    if (const auto *user = form.findChild<QComboBox *>(QStringLiteral("BenutzerCombo")))
        request.userName = user->currentText();
    return request;
}

void reloadMainList(TMainForm &form)
{
    // A no-op while the booking actions have no reloadList set.
    if (form.bookingActions()->reloadList)
        form.bookingActions()->reloadList();
}

namespace {

void connectNetPricesItem(TMainForm &form)
{
    // Looked up by menu caption; without that item nothing is connected.
    auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Hinterlegte Verkaufspreise sind Netto Preise")));
    if (!item)
        return;
    app::Workspace &ws = form.workspace();
    // The mark lives in the shared options, read after this window is built
    // and again on a change of data folder: the menu shows what they hold.
    for (QObject *menu : item->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(menu))
            QObject::connect(m, &QMenu::aboutToShow, item, [item, &ws] { item->setChecked(ws.options.pricesAreNet); });
    QObject::connect(item, &QAction::triggered, item, [item, &ws](bool on) {
        ws.options.pricesAreNet = on;
        if (!settings::OptionsStore::SaveOptions(ws)) {
            // A failed save undoes both the check mark and the option, so menu and options stay in
            // step.
            item->setChecked(!on);
            ws.options.pricesAreNet = !on;
            ws.prompter->inform({0,
                                 ws.translator.translate(
                                     QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")),
                                 {}, base::Icon::Error});
        }
    });
}

}  // namespace

TKasseForm *installTillWindow(TMainForm &form)
{
    TKasseForm::Hooks hooks;
    // Every hook captures the main form by reference; the window is its child and goes with it.
    hooks.session = &form.userActions()->session();
    hooks.bookingRequest = [&form] { return mainWindowBookingRequest(form); };
    hooks.afterBooking = [&form] { reloadMainList(form); };
    hooks.newArticle = [&form](const QString &code) {
        if (auto *articles = form.findChild<ArticleActions *>())
            articles->NewArtikelWithNumber(code);
    };
    auto *window = new TKasseForm(form.workspace(), std::move(hooks), &form);
    // The stay-on-top item is looked up once here, and its state is read anew on each opening.
    const QAction *onTop =
        form.findChild<QAction *>(menuItemName(QStringLiteral("Kassenfenster soll immer im Vordergrund bleiben")));
    const auto open = [window, onTop] {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop && onTop->isChecked());
        window->openTill();
    };
    // The menu item and the till button share one opener; each source is connected only if found.
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Verkauf/Kasse..."))))
        QObject::connect(item, &QAction::triggered, window, open);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("KasseBtn")))
        QObject::connect(b, &QPushButton::clicked, window, open);
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Kassenbon Einstellungen..."))))
        QObject::connect(item, &QAction::triggered, window, &TKasseForm::KassenbonEinstellungen1Click);
    connectNetPricesItem(form);
    return window;
}

void connectTillWindow(TKasseForm &till, SearchActions &search, AddressActions &addresses)
{
    search.tillInput = [&till](const QString &number) { till.tillInput(number); };
    search.tillAdd = [&till](const QString &number) { return till.tillAdd(number); };
    // The till's search hook is set here, not in installTillWindow, so search stays unavailable
    // until this runs.
    till.hooks().search = [&search] { search.Scuhe1Click(); };
    const auto font = [&till] { return till.receiptFont(); };
    // The customer and supplier forms then print in whatever font the receipt form currently
    // holds.
    addresses.KundenForm()->receiptFont = font;
    addresses.LieferantenForm()->receiptFont = font;
}

}  // namespace morvane::ui
