/*
 * Builds the till's small dialogs: opening cash, discount, paid amount and payment kind, change,
 * row price, receipt settings, and the receipt preview that prints and saves. Most are
 * SettingsDialog subclasses whose constructors lay out their widgets and end with finish. The
 * caller fills them through setters such as setBalance, setPaid or setRow and reads Decimal
 * results back after the dialog closes. Money boxes are read by centsOf, rounded half to even to
 * cents, while the price form parses text with the given format. addScanInputRow and onScanKeys
 * build the scan field with its quantity and two direction radios.
 */
#include "ui/sales/till_dialogs.h"

#include "core/app/process_launcher.h"
#include "core/i18n/translator.h"
#include "core/printing/plain_text_printer.h"
#include "core/sales/till_checkout.h"
#include "ui/app/window_state.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/print_output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morvane::ui {

using base::Decimal;

namespace {

// A spin box for amounts with two decimals. The caller sets the range; for example, -1e12 to 1e12
// lets a cash balance go negative.
QDoubleSpinBox *moneyBox(QWidget *parent, const char *name, double minimum, double maximum)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setRange(minimum, maximum);
    return box;
}

// Reads a money box as a Decimal rounded half to even to two places, so a value of 2.125 reads as
// 2.12.
Decimal centsOf(const QDoubleSpinBox *box) { return Decimal::fromDouble(box->value()).roundedHalfEven(2); }

QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *pushButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // With autoDefault off, a focused button does not take Enter. Dialogs call setDefault
    // themselves where they want a default button.
    b->setAutoDefault(false);
    return b;
}

class ScanKeys final : public QObject {
public:
    ScanKeys(QObject *parent, std::function<void()> onScan) : QObject(parent), onScan_(std::move(onScan)) {}
    // Return, keypad Enter and Space call onScan and are swallowed, so the line edit never inserts
    // the space. Every other event passes on unchanged.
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

void onScanKeys(QLineEdit *box, std::function<void()> onScan)
{
    // The filter is a child of the box, so it is deleted with the box and onScan_ lives exactly as
    // long.
    box->installEventFilter(new ScanKeys(box, std::move(onScan)));
}

ScanInputRow addScanInputRow(QWidget *owner, QBoxLayout *layout, i18n::Translator &translator, NamedCaption first,
                             NamedCaption second, std::function<void()> onScan)
{
    const auto tr_ = [&translator](const char *text) { return translator.translate(QString::fromUtf8(text)); };
    layout->addWidget(new QLabel(tr_("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:"), owner));
    auto *scanRow = new QHBoxLayout;
    ScanInputRow row;
    row.code = new QLineEdit(owner);
    row.code->setObjectName(QStringLiteral("ArtNrEd"));
    onScanKeys(row.code, std::move(onScan));
    scanRow->addWidget(row.code, 1);
    scanRow->addWidget(new QLabel(tr_("Menge:"), owner));
    row.quantity = new QDoubleSpinBox(owner);
    row.quantity->setObjectName(QStringLiteral("MengeEd"));
    // The range 0.01 to 1e9 keeps the quantity above zero; the radios give the direction instead
    // of a sign.
    row.quantity->setRange(0.01, 1000000000);
    row.quantity->setValue(1);
    scanRow->addWidget(row.quantity);
    const auto radio = [&](NamedCaption named) {
        auto *button = new QRadioButton(tr_(named.caption), owner);
        button->setObjectName(QString::fromLatin1(named.objectName));
        scanRow->addWidget(button);
        return button;
    };
    // The first radio starts checked, and radios sharing the owner exclude each other, so one
    // direction is chosen from the start.
    row.first = radio(first);
    row.second = radio(second);
    row.first->setChecked(true);
    layout->addLayout(scanRow);
    return row;
}

TKassenbestandForm::TKassenbestandForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("KassenbestandForm", "Kassenbestand", translator, parent)
{
    auto *form = new QFormLayout;
    KassenbestandEd = moneyBox(this, "KassenbestandEd", -1e12, 1e12);
    form->addRow(QStringLiteral("Aktueller Kassenbestand:"), KassenbestandEd);
    finish(form);
}

// The value passes through double; balance() rounds it back to cents.
void TKassenbestandForm::setBalance(Decimal balance) { KassenbestandEd->setValue(balance.toDouble()); }
Decimal TKassenbestandForm::balance() const { return centsOf(KassenbestandEd); }

TRabattForm::TRabattForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("RabattForm", "Rabatt", translator, parent)
{
    auto *grid = new QFormLayout;
    ProzentRadio = new QRadioButton(QStringLiteral("Rabatt auf den Gesamtpreis in %:"), this);
    ProzentRadio->setObjectName(QStringLiteral("ProzentRadio"));
    BetragRadio = new QRadioButton(QStringLiteral("Rabatt als Betrag:"), this);
    BetragRadio->setObjectName(QStringLiteral("BetragRadio"));
    // A percentage is limited to 0 to 100, and an amount to 0 to 1e12.
    ProzentEd = moneyBox(this, "ProzentEd", 0, 100);
    BetragEd = moneyBox(this, "BetragEd", 0, 1e12);
    grid->addRow(ProzentRadio, ProzentEd);
    grid->addRow(BetragRadio, BetragEd);
    // Changing a value checks its radio, so the discount kind follows whichever box the user
    // touched last.
    connect(ProzentEd, &QDoubleSpinBox::valueChanged, ProzentRadio, [this] { ProzentRadio->setChecked(true); });
    connect(BetragEd, &QDoubleSpinBox::valueChanged, BetragRadio, [this] { BetragRadio->setChecked(true); });
    reset();
    finish(grid);
}

void TRabattForm::reset()
{
    // The values are zeroed before the percentage radio is checked: if BetragEd was nonzero,
    // zeroing it checks BetragRadio, and the last line undoes that.
    ProzentEd->setValue(0);
    BetragEd->setValue(0);
    ProzentRadio->setChecked(true);
}

bool TRabattForm::isAmount() const { return BetragRadio->isChecked(); }
// Reads only the box of the checked kind. For example, with BetragRadio checked and 5.00 in
// BetragEd, value is 5.00 and isAmount is true, whatever ProzentEd holds.
Decimal TRabattForm::value() const { return centsOf(isAmount() ? BetragEd : ProzentEd); }

TBezahlterBetragEd::TBezahlterBetragEd(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("BezahlterBetragEd", "Bezahlter Betrag", translator, parent)
{
    auto *form = new QFormLayout;
    BetragEd = moneyBox(this, "BetragEd", -1e12, 1e12);
    ZahlungsartCombo = new QComboBox(this);
    ZahlungsartCombo->setObjectName(QStringLiteral("ZahlungsartCombo"));
    // The order of these items is the index order that payment() casts back to PaymentKind.
    for (auto kind : {sales::PaymentKind::Cash, sales::PaymentKind::EcCard, sales::PaymentKind::CreditCard,
                      sales::PaymentKind::Cheque})
        ZahlungsartCombo->addItem(sales::paymentKindText(kind));
    form->addRow(QStringLiteral("Bezahlter Betrag:"), BetragEd);
    form->addRow(QStringLiteral("Zahlungsart:"), ZahlungsartCombo);
    finish(form);
}

void TBezahlterBetragEd::setPaid(Decimal paid)
{
    BetragEd->setValue(paid.toDouble());
    // Each new payment starts with the first item, Cash.
    ZahlungsartCombo->setCurrentIndex(0);
}

Decimal TBezahlterBetragEd::paid() const { return centsOf(BetragEd); }
sales::PaymentKind TBezahlterBetragEd::payment() const
{
    // The combo index is cast straight to PaymentKind, relying on the order above. An index of -1
    // for an empty selection clamps to 0.
    return sales::PaymentKind(std::clamp(ZahlungsartCombo->currentIndex(), 0, 3));
}

TWechselGeldForm::TWechselGeldForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WechselGeldForm"));
    setWindowTitle(QStringLiteral("Wechselgeld"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Wechselgeld:"), this));
    WechselgeldLabel = new QLabel(this);
    WechselgeldLabel->setObjectName(QStringLiteral("WechselgeldLabel"));
    QFont big = WechselgeldLabel->font();
    // The change label is drawn at twice the label font's point size and in bold.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    WechselgeldLabel->setFont(big);
    row->addWidget(WechselgeldLabel, 1);
    layout->addLayout(row);
    KundeCheck = checkBox(this, "KundeCheck", "Kunde eingeben");
    KostenstelleCheck = checkBox(this, "KostenstelleCheck", "Kostenstelle eingeben");
    WindowStateStorage::keep(KundeCheck);
    WindowStateStorage::keep(KostenstelleCheck);
    layout->addWidget(KundeCheck);
    layout->addWidget(KostenstelleCheck);
    auto *buttons = new QHBoxLayout;
    BonBtn = pushButton(this, "BonBtn", "OK, Bon drucken");
    BonBtn->setDefault(true);
    OkBtn = pushButton(this, "OkBtn", "Ok");
    QPushButton *cancel = pushButton(this, "AbbrechenBtn", "Abbrechen");
    // Each button ends exec with one of the Result values, which tells the caller whether to print
    // a receipt or to cancel.
    connect(BonBtn, &QPushButton::clicked, this, [this] { done(PrintReceipt); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(WithoutReceipt); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    for (QPushButton *b : {BonBtn, OkBtn, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    TranslateComponents(this, translator);
}

void TWechselGeldForm::setChange(const QString &text)
{
    WechselgeldLabel->setText(text);
    // Focus goes to the print button, so a key press at once confirms with a receipt.
    BonBtn->setFocus();
}

TPreisaendernForm::TPreisaendernForm(i18n::Translator &translator, const base::FormatSettings &format,
                                     QWidget *parent)
    : SettingsDialog("PreisaendernForm", "Preis ändern", translator, parent), format_(format)
{
    auto *form = new QFormLayout;
    PreisEd = new QLineEdit(this);
    PreisEd->setObjectName(QStringLiteral("PreisEd"));
    MengeEd = new QLineEdit(this);
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
    SummeEd = new QLineEdit(this);
    SummeEd->setObjectName(QStringLiteral("SummeEd"));
    form->addRow(QStringLiteral("Preis/Stück:"), PreisEd);
    form->addRow(QStringLiteral("Menge:"), MengeEd);
    form->addRow(QStringLiteral("Summe:"), SummeEd);
    // textEdited fires only for typing, not for setText, so the fields update each other without
    // looping.
    connect(PreisEd, &QLineEdit::textEdited, this, &TPreisaendernForm::priceOrQuantityEdited);
    connect(MengeEd, &QLineEdit::textEdited, this, &TPreisaendernForm::priceOrQuantityEdited);
    connect(SummeEd, &QLineEdit::textEdited, this, &TPreisaendernForm::sumEdited);
    finish(form);
}

void TPreisaendernForm::setRow(const sales::TillRow &row)
{
    const QChar sep = format_.decimalSeparator;
    PreisEd->setText(row.unitPrice.toString(sep));
    MengeEd->setText(row.quantity.toString(sep));
    SummeEd->setText(row.lineTotal().toString(sep));
    // A freshly loaded row counts as having its price typed, not its sum.
    sumTyped_ = false;
}

// Each getter is empty when its text does not parse under format_.
std::optional<Decimal> TPreisaendernForm::unitPrice() const { return Decimal::parse(PreisEd->text(), format_); }
std::optional<Decimal> TPreisaendernForm::quantity() const { return Decimal::parse(MengeEd->text(), format_); }
std::optional<Decimal> TPreisaendernForm::sum() const { return Decimal::parse(SummeEd->text(), format_); }

void TPreisaendernForm::priceOrQuantityEdited()
{
    // When the price or quantity is typed, the sum follows from them, so the sum no longer counts
    // as typed.
    sumTyped_ = false;
    const auto price = unitPrice();
    const auto q = quantity();
    // If either field does not parse, the sum is left as it stands.
    if (price && q)
        SummeEd->setText(sales::rowSumOf(*price, *q).toString(format_.decimalSeparator));
}

void TPreisaendernForm::sumEdited()
{
    sumTyped_ = true;
    const auto s = sum();
    const auto q = quantity();
    if (!s || !q)
        return;
    // The quantity stays and the price follows from the sum. When unitPriceOf yields no value, the
    // price field is left unchanged.
    if (const auto price = sales::unitPriceOf(*s, *q))
        PreisEd->setText(price->toString(format_.decimalSeparator));
}

TKassenbonForm::TKassenbonForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("KassenbonForm", "Kassenbon Einstellungen", translator, parent)
{
    auto *layout = new QVBoxLayout;
    auto *form = new QFormLayout;
    // A counter shown in a money box with no decimals, ranging from 1 to 1e20.
    NummerEd = moneyBox(this, "NummerEd", 1, 1e20);
    NummerEd->setDecimals(0);
    form->addRow(QStringLiteral("Aktuelle laufende Rechnungsnummer:"), NummerEd);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Text am Anfang des Kassenbons (Firmenanschrift usw.):"), this));
    KopfMemo = new QPlainTextEdit(this);
    KopfMemo->setObjectName(QStringLiteral("KopfMemo"));
    layout->addWidget(KopfMemo);
    layout->addWidget(new QLabel(QStringLiteral("Text am Ende des Kassenbons:"), this));
    FussMemo = new QPlainTextEdit(this);
    FussMemo->setObjectName(QStringLiteral("FussMemo"));
    layout->addWidget(FussMemo);
    auto *currency = new QFormLayout;
    WaehrungEd = new QLineEdit(this);
    WaehrungEd->setObjectName(QStringLiteral("WaehrungEd"));
    currency->addRow(QStringLiteral("Währung:"), WaehrungEd);
    layout->addLayout(currency);
    ZahlungsartCheck = checkBox(this, "ZahlungsartCheck", "Zahlungsart nicht drucken");
    BenutzerCheck = checkBox(this, "BenutzerCheck", "Aktuellen Benutzer drucken");
    NichtAbfragenCheck = checkBox(this, "NichtAbfragenCheck", "Zahlungsart und bezahlten Betrag nicht abfragen");
    BezahltCheck = checkBox(this, "BezahltCheck", "Bezahlten Betrag nicht drucken");
    MwstCheck = checkBox(this, "MwstCheck", "MwSt. Schlüssel nicht drucken");
    SpaltenCheck = checkBox(this, "SpaltenCheck", "Spalten mit fester Breite, damit Preise genau untereinander stehen");
    for (QCheckBox *c : {ZahlungsartCheck, BenutzerCheck, NichtAbfragenCheck, BezahltCheck, MwstCheck, SpaltenCheck})
        layout->addWidget(c);
    finish(layout);
}

void TKassenbonForm::load(const settings::Options &o, quint32 number)
{
    // number is a quint32, so every value converts to double exactly.
    NummerEd->setValue(double(number));
    KopfMemo->setPlainText(o.receiptHeader);
    FussMemo->setPlainText(o.receiptFooter);
    WaehrungEd->setText(o.currency);
    ZahlungsartCheck->setChecked(o.receiptNoPaymentKind);
    BenutzerCheck->setChecked(o.receiptPrintUser);
    NichtAbfragenCheck->setChecked(o.receiptNoPaymentPrompt);
    BezahltCheck->setChecked(o.receiptNoPaidAmount);
    MwstCheck->setChecked(o.receiptNoVatKey);
    SpaltenCheck->setChecked(o.receiptFixedWidthColumns);
}

void TKassenbonForm::store(settings::Options &o) const
{
    // Capped at the largest int: a box value of 1e20 stores 2147483647. No fraction can occur,
    // since the box has no decimals.
    o.receiptNumber = int(std::min(NummerEd->value(), 2147483647.0));
    o.receiptHeader = KopfMemo->toPlainText();
    o.receiptFooter = FussMemo->toPlainText();
    o.currency = WaehrungEd->text();
    o.receiptNoPaymentKind = ZahlungsartCheck->isChecked();
    o.receiptPrintUser = BenutzerCheck->isChecked();
    o.receiptNoPaymentPrompt = NichtAbfragenCheck->isChecked();
    o.receiptNoPaidAmount = BezahltCheck->isChecked();
    o.receiptNoVatKey = MwstCheck->isChecked();
    o.receiptFixedWidthColumns = SpaltenCheck->isChecked();
}

// Returned as the raw double, without the cap that store applies.
double TKassenbonForm::number() const { return NummerEd->value(); }

TPrintBonForm::TPrintBonForm(i18n::Translator &translator, QPrinter &printer, QWidget *parent)
    : QDialog(parent), translator_(translator), printer_(printer),
      defaultLauncher_(std::make_unique<app::ProcessLauncher>()), font_(printing::PlainTextPrinter::defaultFont())
{
    // launcher starts out pointing at the owned default. defaultLauncher_ keeps that default alive
    // even after launcher is pointed elsewhere.
    launcher = defaultLauncher_.get();
    setObjectName(QStringLiteral("PrintBonForm"));
    setWindowTitle(QStringLiteral("Kassenbon drucken"));
    auto *layout = new QHBoxLayout(this);
    BonMemo = new QPlainTextEdit(this);
    BonMemo->setObjectName(QStringLiteral("BonMemo"));
    BonMemo->setReadOnly(true);
    BonMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(BonMemo, 1);
    auto *side = new QVBoxLayout;
    const auto add = [&](const char *name, const char *caption, void (TPrintBonForm::*slot)()) {
        QPushButton *b = pushButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        side->addWidget(b);
        return b;
    };
    // The print-and-next button is the dialog's default, so Enter prints and closes.
    add("DruckenNaechsterBtn", "Bon drucken und nächster Kunde", &TPrintBonForm::DruckenNaechsterBtnClick)
        ->setDefault(true);
    add("DruckenBtn", "Drucken", &TPrintBonForm::DruckenBtnClick);
    add("SpeichernBtn", "Bon speichern...", &TPrintBonForm::SpeichernBtnClick);
    add("NaechsterBtn", "Nächster Kunde", &TPrintBonForm::NaechsterBtnClick);
    QPushButton *setup = pushButton(this, "DruckerBtn", "Drucker einrichten...");
    // The setup dialog edits the shared printer_ in place; its result is not looked at.
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(&printer_, this);
        dialog.exec();
    });
    side->addWidget(setup);
    QPushButton *fontButton = pushButton(this, "SchriftBtn", "Schriftart...");
    connect(fontButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // The font dialog starts from the current receipt font, with its size truncated to whole
        // points.
        QFont f(font_.family, int(font_.pointSize));
        f.setBold(font_.bold);
        f.setItalic(font_.italic);
        f = QFontDialog::getFont(&ok, f, this);
        if (!ok)
            return;
        printing::Font chosen;
        chosen.family = f.family();
        // pointSizeF is -1 when a font carries a pixel size instead; 8 points are used then.
        chosen.pointSize = f.pointSizeF() > 0 ? f.pointSizeF() : 8;
        chosen.bold = f.bold();
        chosen.italic = f.italic();
        setReceiptFont(chosen);
    });
    side->addWidget(fontButton);
    BreiteCheck = checkBox(this, "BreiteCheck",
                           "Breite des Bons beim Drucken nicht begrenzen, nutze komplette Papierbreite");
    RandCheck = checkBox(this, "RandCheck", "Breiter Rand für große Papiergrößen");
    SpeichernCheck = checkBox(this, "SpeichernCheck", "Bon automatisch als Textdatei speichern nach dem Buchen");
    // Autosave starts switched on; setAutoSave can change it.
    SpeichernCheck->setChecked(true);
    side->addWidget(BreiteCheck);
    side->addWidget(RandCheck);
    side->addWidget(SpeichernCheck);
    side->addWidget(new QLabel(
        QStringLiteral("Dieses Kommandozeilenprogramm beim Drucken des Bon ausführen (z.B. zum Öffnen der Kassenschublade):"),
        this));
    KommandoEd = new QLineEdit(this);
    KommandoEd->setObjectName(QStringLiteral("KommandoEd"));
    side->addWidget(KommandoEd);
    side->addStretch(1);
    layout->addLayout(side);
    for (QWidget *w : std::initializer_list<QWidget *>{BreiteCheck, RandCheck, KommandoEd})
        WindowStateStorage::keep(w);
    TranslateComponents(this, translator_);

    // Reads back the font keys that done saves. A missing family or size keeps the default, and
    // missing bold or italic becomes false.
    const QVariantMap values = WindowStateStorage::restore(this);
    printing::Font stored = font_;
    stored.family = values.value(QStringLiteral("FontName"), stored.family).toString();
    stored.pointSize = values.value(QStringLiteral("FontSize"), stored.pointSize).toDouble();
    stored.bold = values.value(QStringLiteral("FontBold"), false).toBool();
    stored.italic = values.value(QStringLiteral("FontItalic"), false).toBool();
    // An empty family or a non-positive size replaces the whole stored font with the default.
    if (stored.family.isEmpty() || stored.pointSize <= 0)
        stored = printing::PlainTextPrinter::defaultFont();
    setReceiptFont(stored);

    // The default print and file prompts are set last, after everything they use exists.
    print = [this](const QString &title, const printing::PageDrawing &draw) {
        return printOn(printer_, title, draw, translator_, this);
    };
    askFileName = [this](const QString &proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed,
                                            translator_.translate(QStringLiteral("Textdateien (*.txt)")));
    };
}

void TPrintBonForm::setReceipt(const QStringList &lines, const QString &proposedPath)
{
    // lines_ is what printing and saving use; BonMemo only shows those lines joined by newlines.
    lines_ = lines;
    proposedPath_ = proposedPath;
    BonMemo->setPlainText(lines.join(u'\n'));
}

void TPrintBonForm::setReceiptFont(const printing::Font &font)
{
    font_ = font;
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // The TypeWriter hint asks for a fixed-pitch fallback when the family is not available.
    f.setStyleHint(QFont::TypeWriter);
    // After the font, the minimum width is set from the logical DPI: at 96 dpi, 96 × 57 / 25.39995
    // gives 215 pixels.
    BonMemo->setFont(f);
    // The text box shows the width of the 57 mm roll.
    BonMemo->setMinimumWidth(int(logicalDpiX() * 57 / 25.39995));
}

// The first flag is full paper width and the second is the wide margin, in that order.
sales::ReceiptPaper TPrintBonForm::paper() const { return {BreiteCheck->isChecked(), RandCheck->isChecked()}; }
bool TPrintBonForm::autoSave() const { return SpeichernCheck->isChecked(); }
void TPrintBonForm::setAutoSave(bool on) { SpeichernCheck->setChecked(on); }

void TPrintBonForm::DruckenBtnClick()
{
    // Prints lines_ in font_, laid out for the printer's paper and the two check box flags, under
    // the title of message 250.
    print(translator_.message(250), sales::receiptPrintout(lines_, font_, paperOf(printer_), paper()));
    // The command (a cash drawer, say) is a program on its own: no shell,
    // no arguments from the receipt.
    const QString command = KommandoEd->text().trimmed();
    // An empty command runs nothing. A failed start shows a warning that names the command.
    if (!command.isEmpty() && !launcher->start(command, {}))
        QMessageBox::warning(this, windowTitle(), translator_.translate(QStringLiteral("Konnte nicht starten:"))
                                                      + u' ' + command);
}

void TPrintBonForm::SpeichernBtnClick()
{
    QString path = askFileName(proposedPath_);
    if (path.isEmpty())
        return;
    // ".txt" is appended unless the name already ends with it in any case: "bon" becomes
    // "bon.txt", while "bon.TXT" stays.
    if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        path += QStringLiteral(".txt");
    QString error;
    // The error text from saveReceiptAs is shown as it is.
    if (!sales::saveReceiptAs(path, lines_, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

// accept ends exec with Accepted through done, which saves the font.
void TPrintBonForm::NaechsterBtnClick() { accept(); }

void TPrintBonForm::DruckenNaechsterBtnClick()
{
    // The dialog closes whatever the print returned.
    DruckenBtnClick();
    accept();
}

void TPrintBonForm::done(int result)
{
    // accept, reject and the close button all reach done, so the chosen font is saved on every way
    // out, under the keys the constructor restores.
    WindowStateStorage::save(this, {{QStringLiteral("FontName"), font_.family},
                                    {QStringLiteral("FontSize"), font_.pointSize},
                                    {QStringLiteral("FontBold"), font_.bold},
                                    {QStringLiteral("FontItalic"), font_.italic}});
    QDialog::done(result);
}

}  // namespace morvane::ui
