/*
 * Builds the print-settings dialogs for delivery notes and goods receipts, for packing lists, and
 * the logo dialog they use. DeliveryPrintDialog gives both print dialogs the barcode and
 * printer-setup buttons and relabels OK as "Drucken". It also gathers the column check boxes in
 * columns_ in creation order, and each settings() reads them back by that same index into a
 * sales::DeliveryPrintSettings. Controls made through named() or columnCheck() are registered with
 * WindowStateStorage so their values persist between runs; the start and end memos go through
 * keepMemos instead. TLieferDruckForm::prepare() is meant to run before each showing, since it
 * resets the customer, date and number controls that are not stored.
 */
#include "ui/sales/delivery_print_forms.h"

#include "core/sales/customer_takeover.h"
#include "core/sales/delivery_print.h"
#include "ui/app/printer_slots.h"
#include "ui/app/window_state.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace morvane::ui {

namespace {

// Sets the object name, which is also the key the window state stores the value under; passing
// stored = false leaves the widget out of the window state, as done for the date, prefix and
// number that prepare() fills in anew each time.
template <typename W>
W *named(W *widget, const char *name, bool stored = true)
{
    widget->setObjectName(QLatin1String(name));
    if (stored)
        WindowStateStorage::keep(widget);
    return widget;
}

// Tab moves on to the next control instead of inserting a tab character, and the height is capped
// at 80 so three memos fit in one form.
QPlainTextEdit *memo(const char *name)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QLatin1String(name));
    m->setTabChangesFocus(true);
    m->setMaximumHeight(80);
    return m;
}

// With autoDefault off, pressing Enter in a field does not click this button but falls through to
// the dialog's default button.
QPushButton *pushButton(QWidget *parent, const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The window's stored controls now and whenever it closes; the memos,
// which the window state does not know, go in as its named values.
void keepMemos(QDialog *dialog, std::vector<QPlainTextEdit *> memos)
{
    // Only memos with an entry in the stored values are overwritten; the rest keep whatever text
    // they were created with.
    const QVariantMap stored = WindowStateStorage::restore(dialog);
    for (QPlainTextEdit *m : memos)
        if (stored.contains(m->objectName()))
            m->setPlainText(stored.value(m->objectName()).toString());
    // Saved on finished, so the memo texts are kept whether the dialog was accepted or cancelled;
    // the dialog is the connection context, so the lambda and its copy of the memo pointers go
    // away with it.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, memos] {
        QVariantMap values;
        for (QPlainTextEdit *m : memos)
            values.insert(m->objectName(), m->toPlainText());
        WindowStateStorage::save(dialog, values);
    });
}

}  // namespace

// The width has two decimals, a range of 0.01 to 10000 and a default of 70 until a stored value
// replaces it.
TLogoForm::TLogoForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("LogoForm", "Logo", translator, parent),
      DateinameEd(named(new QLineEdit, "DateinameEd")), BreiteEd(named(new QDoubleSpinBox, "BreiteEd"))
{
    BreiteEd->setDecimals(2);
    BreiteEd->setRange(0.01, 10000);
    BreiteEd->setValue(70);
    auto *browse = pushButton(this, "...", "DateiBtn");
    connect(browse, &QPushButton::clicked, this, [this] {
        // The file dialog starts at the current file name; a cancelled dialog returns an empty
        // string, which leaves the field as it was.
        const QString file = QFileDialog::getOpenFileName(this, windowTitle(), DateinameEd->text(),
                                                          QStringLiteral("*.bmp *.png *.jpg *.jpeg"));
        if (!file.isEmpty())
            DateinameEd->setText(file);
    });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(DateinameEd, 1);
    fileRow->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Dateiname:"), fileRow);
    form->addRow(QString::fromUtf8("Breite:"), BreiteEd);
    finish(form);
    WindowStateStorage::keepState(this);
}

// Extra buttons come first, then barcode and printer setup, and the stretch keeps them all on the
// left; the button box that finish() adds must exist before its OK button can be relabelled below.
void DeliveryPrintDialog::finishPrintDialog(QLayout *controls, QLayout *extraButtons)
{
    auto *buttons = new QHBoxLayout;
    if (extraButtons)
        buttons->addLayout(extraButtons);
    auto *barcode = pushButton(this, "Barcode Einstellungen...", "BarcodeBtn");
    // A fresh barcode settings dialog is built on the stack for each click and edited modally.
    connect(barcode, &QPushButton::clicked, this, [this] { TBarcodeSettingsForm(translator_, this).edit(); });
    buttons->addWidget(barcode);
    auto *setup = pushButton(this, "Drucker einrichten...", "DruckerBtn");
    connect(setup, &QPushButton::clicked, this, [this] {
        // printer is null until the owner sets it, and then the button does nothing; the setup is
        // written to the General printer slot only when the print dialog is accepted.
        if (!printer)
            return;
        QPrintDialog dialog(printer, this);
        if (dialog.exec() == QDialog::Accepted)
            PrinterSlots::save(PrinterSlots::General, *printer);
    });
    buttons->addWidget(setup);
    buttons->addStretch();
    auto *all = new QVBoxLayout;
    all->addLayout(controls);
    all->addLayout(buttons);
    finish(all);
    // OK prints. (The logo dialog inside has an OK button of its own.)
    if (auto *box = findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly))
        box->button(QDialogButtonBox::Ok)->setText(translator_.translate(QStringLiteral("Drucken")));
}

// Loads the stored print settings on every call, so each settings() result carries the margin,
// fonts and barcode options as they are stored at that moment.
void DeliveryPrintDialog::takePrintSettings(sales::DeliveryPrintSettings &s)
{
    const printing::PrintSettings stored = PrintSettingsStore::load();
    s.margin = stored.margin;
    s.headingFont = stored.headingFont;
    s.bodyFont = stored.bodyFont;
    s.barcodePictures = stored.barcodeAsPicture;
    s.barcodeWidth = stored.barcodeWidth;
    s.barcodeHeight = stored.barcodeHeight;
    s.barcodeType = stored.barcodeType;
    s.barcodeAutoFontSize = stored.barcodeAutoFontSize;
    s.barcodeFont = stored.barcodeFont;
}

// The object name "SpalteCheck<index>" is the storage key, and the box is appended to columns_, so
// settings() finds column i at columns_[i] only as long as the checks are created in index order
// starting at 0.
QCheckBox *DeliveryPrintDialog::columnCheck(const char *caption, int index, bool on)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QStringLiteral("SpalteCheck%1").arg(index));
    c->setChecked(on);
    WindowStateStorage::keep(c);
    columns_.push_back(c);
    return c;
}

TLieferDruckForm::TLieferDruckForm(i18n::Translator &translator, QWidget *parent)
    : DeliveryPrintDialog("LieferDruckForm", "Lieferschein drucken", translator, parent),
      UeberschriftEd(named(new QLineEdit(QStringLiteral("Lieferschein")), "UeberschriftEd")),
      DatumCheck(named(new QCheckBox(QStringLiteral("Lieferscheindatum drucken")), "DatumCheck")),
      DatumEd(named(new QDateEdit, "DatumEd", false)),
      WaehrungEd(named(new QLineEdit(QString::fromUtf8("€")), "WaehrungEd")),
      KundenLabelEd(named(new QLineEdit(QStringLiteral("Kunde:")), "KundenLabelEd")), KundeMemo(memo("KundeMemo")),
      AnfangMemo(memo("AnfangMemo")), EndeMemo(memo("EndeMemo")),
      KundeZuerstCheck(named(new QCheckBox(QStringLiteral("Kunde vor der Überschrift drucken")), "KundeZuerstCheck")),
      NummerCheck(named(new QCheckBox(QStringLiteral("Fortlaufende Nummer:")), "NummerCheck")),
      PrefixEd(named(new QLineEdit, "PrefixEd", false)), NummerEd(named(new QSpinBox, "NummerEd", false)),
      LogoForm(new TLogoForm(translator, this))
{
    DatumCheck->setChecked(true);
    DatumEd->setCalendarPopup(true);
    // The full int range lets any number shown or typed fit without clamping.
    NummerEd->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // prepare() overwrites this value with the taken number before each showing that has one.
    NummerEd->setValue(sales::DeliveryNumber().number);
    const sales::DeliveryPrintSettings defaults;
    auto *columns = new QGridLayout;
    static const char *const kCaptions[] = {"Menge",       "Artikelbezeichnung", "Artikelnummer", "Barcode",
                                            "Chargennr.",  "Haltbarkeit",        "Preis/Stück",   "MwSt. Satz",
                                            "Preis Netto", "MwSt.",              "Preis Brutto"};
    // Four checks per grid row: column i goes to row i / 4, column i % 4, so index 5
    // ("Haltbarkeit") lands in row 1, column 1; the initial checked state comes from a
    // default-constructed settings object.
    for (int i = 0; i < sales::kDeliveryColumnCount; ++i)
        columns->addWidget(columnCheck(kCaptions[i], i, defaults.columns[std::size_t(i)]), i / 4, i % 4);

    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Überschrift:"), UeberschriftEd);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(DatumCheck);
    dateRow->addWidget(DatumEd);
    form->addRow(dateRow);
    form->addRow(QString::fromUtf8("Währung:"), WaehrungEd);
    form->addRow(QString::fromUtf8("Text über Kundenfeld:"), KundenLabelEd);
    auto *customer = pushButton(this, "Kunde aus Kundenverwaltung übernehmen...", "KundeUebernehmenBtn");
    connect(customer, &QPushButton::clicked, this, &TLieferDruckForm::KundeUebernehmenBtnClick);
    form->addRow(QStringLiteral("Kunde:"), KundeMemo);
    form->addRow(QString(), customer);
    form->addRow(QString::fromUtf8("Text am Anfang des Scheins:"), AnfangMemo);
    form->addRow(QString::fromUtf8("Text am Ende des Scheins:"), EndeMemo);
    form->addRow(KundeZuerstCheck);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(NummerCheck);
    numberRow->addWidget(PrefixEd);
    numberRow->addWidget(NummerEd);
    form->addRow(numberRow);
    auto *controls = new QVBoxLayout;
    controls->addLayout(columns);
    controls->addLayout(form);

    auto *extra = new QHBoxLayout;
    auto *logo = pushButton(this, "Logo hinterlegen...", "LogoBtn");
    // The logo dialog is a child of this dialog and is shown modally on each click; its file name
    // and width are read in settings().
    connect(logo, &QPushButton::clicked, LogoForm, &QDialog::exec);
    extra->addWidget(logo);
    finishPrintDialog(controls, extra);
    // Only the start and end texts persist; the customer memo is emptied by prepare() each time.
    keepMemos(this, {AnfangMemo, EndeMemo});
}

// No taken number means a goods receipt: numbering_ turns false and the whole number row is
// hidden. With a number, the prefix and value are copied into the editors, where the user may
// still change them.
void TLieferDruckForm::prepare(const QDate &today, const std::optional<sales::DeliveryNumber> &taken)
{
    KundeMemo->clear();
    DatumEd->setDate(today);
    numbering_ = taken.has_value();
    for (QWidget *w : std::initializer_list<QWidget *>{NummerCheck, PrefixEd, NummerEd})
        w->setVisible(numbering_);
    if (taken) {
        PrefixEd->setText(taken->prefix);
        NummerEd->setValue(taken->number);
    }
    // A goods receipt has no batch or shelf-life column.
    columns_[sales::ColBatch]->setEnabled(taken.has_value());
    columns_[sales::ColShelfLife]->setEnabled(taken.has_value());
}

void TLieferDruckForm::showEvent(QShowEvent *event)
{
    // Focus goes to the customer memo after the base class has shown the dialog, so the customer
    // can be typed at once.
    DeliveryPrintDialog::showEvent(event);
    KundeMemo->setFocus();
}

sales::DeliveryNumber TLieferDruckForm::number() const
{
    return {NummerEd->value(), PrefixEd->text()};
}

// Margin and fonts come from the stored print settings; everything else is read from this dialog's
// controls.
sales::DeliveryPrintSettings TLieferDruckForm::settings() const
{
    sales::DeliveryPrintSettings s;
    takePrintSettings(s);
    // Copies by index, so s.columns must not hold more entries than the column checks created in
    // the constructor.
    for (std::size_t i = 0; i < s.columns.size(); ++i)
        s.columns[i] = columns_[i]->isChecked();
    s.heading = UeberschriftEd->text();
    s.printDate = DatumCheck->isChecked();
    s.date = DatumEd->date();
    s.currency = WaehrungEd->text();
    s.customerLabel = KundenLabelEd->text();
    s.customer = KundeMemo->toPlainText();
    s.startText = AnfangMemo->toPlainText();
    s.endText = EndeMemo->toPlainText();
    s.customerFirst = KundeZuerstCheck->isChecked();
    // For a goods receipt numbering_ is false, so the slip is never numbered even if the stored
    // "Fortlaufende Nummer" check is on.
    s.numbered = numbering_ && NummerCheck->isChecked();
    s.number = number();
    s.logoFile = LogoForm->DateinameEd->text();
    s.logoWidth = LogoForm->BreiteEd->value();
    return s;
}

// Nothing happens when no picker is set or the picker is cancelled. The picked customer is taken
// over into a scratch document, and its billing address lines are appended to whatever the memo
// already holds; scrolling back to 0 keeps the first line in view.
void TLieferDruckForm::KundeUebernehmenBtnClick()
{
    const dbase::Table *customers = pickCustomer ? pickCustomer() : nullptr;
    if (!customers)
        return;
    sales::Document taken;
    sales::takeOverCustomer(taken, *customers, translator_);
    for (const QString &line : sales::customerLines(taken.billing))
        KundeMemo->appendPlainText(line);
    KundeMemo->verticalScrollBar()->setValue(0);
}

// Six column checks in a single row, all checked until stored values replace them; their indices 0
// to 5 match packingColumns in settings().
TPrintPackliistForm::TPrintPackliistForm(i18n::Translator &translator, QWidget *parent)
    : DeliveryPrintDialog("PrintPackliistForm", "Packliste drucken...", translator, parent),
      UeberschriftEd(named(new QLineEdit(QStringLiteral("Packliste")), "UeberschriftEd")),
      AnfangMemo(memo("AnfangMemo")), EndeMemo(memo("EndeMemo"))
{
    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Überschrift:"), UeberschriftEd);
    form->addRow(QString::fromUtf8("Text am Anfang der Packliste:"), AnfangMemo);
    form->addRow(QString::fromUtf8("Text am Ende der Packliste:"), EndeMemo);
    auto *columns = new QHBoxLayout;
    static const char *const kCaptions[] = {"Menge", "Artikelbezeichnung", "Artikelnummer",
                                            "Barcode", "Lagerplatz", "Stellplatz"};
    for (int i = 0; i < 6; ++i)
        columns->addWidget(columnCheck(kCaptions[i], i, true));
    auto *controls = new QVBoxLayout;
    controls->addLayout(form);
    controls->addLayout(columns);
    finishPrintDialog(controls);
    keepMemos(this, {AnfangMemo, EndeMemo});
}

// Only the packing columns, heading and texts are set here; the other fields keep the defaults of
// DeliveryPrintSettings.
sales::DeliveryPrintSettings TPrintPackliistForm::settings() const
{
    sales::DeliveryPrintSettings s;
    takePrintSettings(s);
    for (std::size_t i = 0; i < s.packingColumns.size(); ++i)
        s.packingColumns[i] = columns_[i]->isChecked();
    s.heading = UeberschriftEd->text();
    s.startText = AnfangMemo->toPlainText();
    s.endText = EndeMemo->toPlainText();
    return s;
}

}  // namespace morvane::ui
