#include "ui/sales/till_form.h"

#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/booking_actions.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// Enter and space both end a scan.
class ScanFilter final : public QObject {
public:
    ScanFilter(QObject *parent, std::function<void()> onScan) : QObject(parent), onScan_(std::move(onScan)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onScan_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onScan_;
};

}  // namespace

TKasseForm::TKasseForm(app::Workspace &ws, Hooks hooks, QWidget *parent)
    : QDialog(parent), ws_(ws), hooks_(std::move(hooks))
{
    i18n::Translator &t = ws_.translator;
    const auto tr_ = [&t](const char *text) { return t.translate(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("KasseForm"));
    setWindowTitle(tr_("Verkauf/Kasse"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr_("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:"), this));
    auto *scanRow = new QHBoxLayout;
    ArtNrEd = new QLineEdit(this);
    ArtNrEd->setObjectName(QStringLiteral("ArtNrEd"));
    ArtNrEd->installEventFilter(new ScanFilter(this, [this] { ArtNrEdEnter(); }));
    scanRow->addWidget(ArtNrEd, 1);
    scanRow->addWidget(new QLabel(tr_("Menge:"), this));
    MengeEd = new QDoubleSpinBox(this);
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
    MengeEd->setRange(0.01, 1000000000);
    MengeEd->setValue(1);
    scanRow->addWidget(MengeEd);
    VerkaufRadio = new QRadioButton(tr_("Verkauf"), this);
    StornoRadio = new QRadioButton(tr_("Storno"), this);
    VerkaufRadio->setChecked(true);
    scanRow->addWidget(VerkaufRadio);
    scanRow->addWidget(StornoRadio);
    layout->addLayout(scanRow);
    layout->addWidget(new QLabel(tr_("Eingabe mit [Enter] oder [Leer]"), this));

    grid_ = new QTableWidget(0, 7, this);
    grid_->setObjectName(QStringLiteral("KasseGrid"));
    grid_->setHorizontalHeaderLabels({tr_("Menge"), tr_("Artikelbezeichnung"), tr_("MwSt Satz"), tr_("Preis/Stück"),
                                      tr_("Summe"), tr_("Artikelnummer"), tr_("Barcode")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto *sums = new QHBoxLayout;
    endbetragLabel = new QLabel(this);
    RabattLabel = new QLabel(this);
    SummeLabel = new QLabel(this);
    for (QLabel *l : {endbetragLabel, RabattLabel, SummeLabel})
        sums->addWidget(l);
    layout->addLayout(sums);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *caption, const char *name, void (TKasseForm::*slot)()) {
        auto *b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Fertig", "FertigBtn", &TKasseForm::FertigBtnClick);
    button("Alles löschen, neu", "NeuBtn", &TKasseForm::NeuBtnClick);
    button("Rabatt...", "RabattBtn", &TKasseForm::RabattBtnClick);
    layout->addLayout(buttons);
    showSale();
}

sales::TillDirection TKasseForm::direction() const
{
    return StornoRadio->isChecked() ? sales::TillDirection::Storno : sales::TillDirection::Sale;
}

void TKasseForm::ArtNrEdEnter()
{
    const QString code = ArtNrEd->text().trimmed();
    if (code.isEmpty())
        return;
    const auto quantity = base::Decimal::fromDouble(MengeEd->value()).roundedHalfEven(2);
    if (sale_.scan(ws_.articles, code, quantity, direction(), ws_.options.pricesAreNet, ws_.format)
        == sales::TillSale::ScanResult::NotFound)
        ws_.prompter->inform({0, ws_.translator.translate(QStringLiteral("Artikel nicht gefunden:")) + u' ' + code,
                              {}, base::Icon::Error});
    ArtNrEd->clear();
    showSale();
}

void TKasseForm::NeuBtnClick()
{
    if (ws_.prompter->ask({56, ws_.translator.message(56), ws_.translator.message(55), base::Icon::Question},
                          base::Buttons::YesNoCancel)
        != base::Answer::Yes)
        return;
    sale_.clear();
    showSale();
    ArtNrEd->setFocus();
}

void TKasseForm::RabattBtnClick()
{
    i18n::Translator &t = ws_.translator;
    const auto text = ws_.prompter->askText(
        {0, t.translate(QStringLiteral("Rabatt auf den Gesamtpreis in %:")), t.translate(QStringLiteral("Rabatt")),
         base::Icon::Question},
        sale_.discountPercent().toString(ws_.format.decimalSeparator));
    if (!text)
        return;
    const auto percent = base::Decimal::parse(*text, ws_.format);
    if (!percent || !sale_.setDiscountPercent(*percent))
        ws_.prompter->inform({0, t.translate(QStringLiteral("Der Rabatt muss zwischen 0 und 100 % liegen.")), {},
                              base::Icon::Error});
    showSale();
}

void TKasseForm::FertigBtnClick()
{
    if (sale_.isEmpty()) {
        ws_.inform(75, base::Icon::Error);
        return;
    }
    i18n::Translator &t = ws_.translator;
    base::Decimal paid = sale_.total();
    if (!ws_.options.receiptNoPaymentPrompt) {
        const auto text = ws_.prompter->askText(
            {0, t.translate(QStringLiteral("Bezahlter Betrag:")), t.translate(QStringLiteral("Bezahlter Betrag")),
             base::Icon::Question},
            paid.toFixed(2, ws_.format.decimalSeparator));
        if (!text)
            return;
        const auto typed = base::Decimal::parse(*text, ws_.format);
        if (!typed || *typed < sale_.total()) {
            ws_.prompter->inform({0, t.translate(QStringLiteral("Der bezahlte Betrag reicht nicht.")), {},
                                  base::Icon::Error});
            return;
        }
        paid = *typed;
    }
    const sales::TillResult result = finish(sales::PaymentKind::Cash, paid);
    if (!result.numberTaken && result.receipt.isEmpty()) {
        ws_.prompter->inform({0, result.problems.join(u'\n'), {}, base::Icon::Error});
        return;
    }
    QString text = result.receipt.join(u'\n');
    if (!result.problems.isEmpty())
        text += QStringLiteral("\n\n") + result.problems.join(u'\n');
    ws_.prompter->inform({0, text, t.translate(QStringLiteral("Kassenbon drucken")),
                          result.problems.isEmpty() ? base::Icon::Information : base::Icon::Warning});
}

sales::TillResult TKasseForm::finish(sales::PaymentKind payment, base::Decimal paid)
{
    sales::TillCheckout checkout;
    checkout.payment = payment;
    checkout.paid = paid;
    checkout.receipt = sales::receiptSettingsOf(ws_.options);
    checkout.saveReceipt = ws_.options.saveReceiptAsText;
    if (hooks_.bookingRequest)
        checkout.booking = hooks_.bookingRequest();
    static const settings::Session none;
    const sales::TillResult result =
        sales::completeSale(ws_, hooks_.session ? *hooks_.session : none, sale_, checkout);
    if (result.numberTaken) {
        sale_.clear();
        showSale();
        if (hooks_.afterBooking)
            hooks_.afterBooking();
    }
    return result;
}

void TKasseForm::showSale()
{
    const QChar sep = ws_.format.decimalSeparator;
    const auto &rows = sale_.rows();
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const sales::TillRow &r = rows[std::size_t(i)];
        const QStringList cells{r.quantity.toFixed(2, sep), r.name, r.vatRate.toString(sep),
                                r.unitPrice.toString(sep), r.lineTotal().toString(sep), r.articleNumber, r.barcode};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    if (!rows.empty())
        grid_->selectRow(int(rows.size()) - 1);
    i18n::Translator &t = ws_.translator;
    endbetragLabel->setText(t.translate(QStringLiteral("Summe:")) + u' ' + sale_.subtotal().toFixed(2, sep));
    RabattLabel->setText(t.translate(QStringLiteral("Rabatt:")) + u' '
                         + sale_.discountPercent().roundedHalfEven(2).toString(sep) + u'%');
    SummeLabel->setText(t.translate(QStringLiteral("Endbetrag:")) + u' ' + sale_.total().toFixed(2, sep));
}

TKasseForm *installTillWindow(TMainForm &form)
{
    TKasseForm::Hooks hooks;
    hooks.session = &form.userActions()->session();
    hooks.bookingRequest = [&form] {
        booking::BookingRequest request;
        request.options = form.bookingActions()->bookingOptions();
        request.switches = form.bookingActions()->promptSwitches();
        request.memory = &form.bookingActions()->promptMemory();
        if (const auto *user = form.findChild<QComboBox *>(QStringLiteral("BenutzerCombo")))
            request.userName = user->currentText();
        return request;
    };
    hooks.afterBooking = [&form] {
        if (form.bookingActions()->reloadList)
            form.bookingActions()->reloadList();
    };
    auto *window = new TKasseForm(form.workspace(), std::move(hooks), &form);
    const QAction *onTop =
        form.findChild<QAction *>(menuItemName(QStringLiteral("Kassenfenster soll immer im Vordergrund bleiben")));
    const auto open = [window, onTop] {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop && onTop->isChecked());
        window->show();
        window->raise();
        window->activateWindow();
    };
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Verkauf/Kasse..."))))
        QObject::connect(item, &QAction::triggered, window, open);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("KasseBtn")))
        QObject::connect(b, &QPushButton::clicked, window, open);
    return window;
}

}  // namespace morvane::ui
