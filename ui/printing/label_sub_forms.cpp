/*
 * Builds the sub-windows of the label settings and moves values between their controls and a
 * LabelSettings. edit() drives each window: showSettings fills the controls from s, exec runs the
 * window modally, and only on OK does takeSettings write back, so Cancel leaves s untouched. Both
 * text windows share LabelTextsForm. Its addText creates one row of controls per label text and
 * records it with that text's index in texts_, and the show and take loops walk those records.
 * Subclasses call the base first and then handle their own extra controls.
 */
#include "ui/printing/label_sub_forms.h"

#include "core/barcode/barcode_type_info.h"
#include "core/printing/picture.h"
#include "ui/i18n/component_translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

using printing::LabelSettings;
using printing::LabelText;

namespace {

QCheckBox *check(QWidget *parent, const char *caption, const QString &name)
{
    // Captions arrive as UTF-8 byte strings, so umlauts in captions such as "Größer drucken"
    // survive the conversion.
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    return c;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setProperty("tag", 99);  // user data, never translated
    return e;
}

// A file name edit with a button that chooses a picture.
QWidget *pictureFileRow(QWidget *parent, QLineEdit *edit)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto *browse = new QPushButton(QStringLiteral("..."), row);
    // The lambda's context is the row widget, so the connection ends when the row is destroyed.
    QObject::connect(browse, &QPushButton::clicked, row, [parent, edit] {
        // The dialog starts from the current text, and the filter comes from Picture. A cancelled
        // dialog returns an empty name, which leaves the edit unchanged.
        const QString file = QFileDialog::getOpenFileName(parent, {}, edit->text(), printing::Picture::openFilter());
        if (!file.isEmpty())
            edit->setText(file);
    });
    layout->addWidget(browse);
    return row;
}

}  // namespace

void fillLabelTypeList(QComboBox *box)
{
    // Types run from 1 to kLabelTypeCount, so combo index i holds type i + 1; index 0 is type 1.
    for (int type = 1; type <= printing::kLabelTypeCount; ++type)
        box->addItem(barcode::BarcodeTypeInfo(barcode::typBarCodeFromInt(type)).Name);
}

QDoubleSpinBox *labelLength(QWidget *parent, const char *name, printing::LabelRange range)
{
    auto *e = new QDoubleSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    // One decimal means steps of a tenth of a millimetre. setValue clamps to the range, so a
    // stored value above range.high shows as range.high and is written back that way on OK.
    e->setDecimals(1);
    e->setRange(range.low, range.high);
    return e;
}

bool LabelSubForm::edit(LabelSettings &s)
{
    // The controls are filled on every opening, so values typed in a cancelled earlier run do not
    // reappear.
    showSettings(s);
    if (exec() != QDialog::Accepted)
        return false;
    takeSettings(s);
    return true;
}

LabelTextsForm::LabelTextsForm(const char *name, const char *caption, i18n::Translator &translator, QWidget *parent)
    : LabelSubForm(name, caption, translator, parent)
{
}

void LabelTextsForm::addText(QLayout *layout, int nr, const char *caption, const char *prefixCaption)
{
    // Object names count from 1 while nr is the zero-based index into s.texts; nr 0 gives
    // "Text1Check", "Text1FreeCheck", "Text1LeftEd" and "Text1TopEd".
    const QString n = QString::number(nr + 1);
    LabelTextControls c;
    c.nr = nr;
    c.on = check(this, caption, QStringLiteral("Text%1Check").arg(n));
    c.free = check(this, "An freie Position drucken", QStringLiteral("Text%1FreeCheck").arg(n));
    // The spin box is made with an empty name and renamed on the next line, because its name
    // depends on nr.
    c.left = labelLength(this, "", printing::kOffsetRange);
    c.left->setObjectName(QStringLiteral("Text%1LeftEd").arg(n));
    c.top = labelLength(this, "", printing::kOffsetRange);
    c.top->setObjectName(QStringLiteral("Text%1TopEd").arg(n));
    // Row 0 holds the switch; row 1 holds the free-position check and the two labelled offsets in
    // columns 1 to 4; row 2 holds the optional prefix.
    auto *grid = new QGridLayout;
    grid->addWidget(c.on, 0, 0, 1, 4);
    grid->addWidget(c.free, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Linker Rand in mm:"), this), 1, 1);
    grid->addWidget(c.left, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Oberer Rand in mm:"), this), 1, 3);
    grid->addWidget(c.top, 1, 4);
    // Only texts with a prefix caption get a prefix edit. The others keep prefix null, which
    // showSettings and takeSettings check before use.
    if (prefixCaption) {
        c.prefix = lineEdit(this, QStringLiteral("Text%1PrefixEd").arg(n));
        grid->addWidget(new QLabel(QString::fromUtf8(prefixCaption), this), 2, 0);
        grid->addWidget(c.prefix, 2, 1, 1, 4);
    }
    // The cast requires a QBoxLayout; both constructors here pass a QVBoxLayout.
    static_cast<QBoxLayout *>(layout)->addLayout(grid);
    // texts_ keeps the order of the addText calls, and the show and take loops follow that order.
    texts_.push_back(c);
}

void LabelTextsForm::showSettings(const LabelSettings &s)
{
    for (const LabelTextControls &c : texts_) {
        // c.nr selects the entry; for example, the row added for ltFreeText reads only
        // s.texts[ltFreeText].
        const LabelText &t = s.texts[std::size_t(c.nr)];
        c.on->setChecked(t.on);
        c.free->setChecked(t.freePosition);
        c.left->setValue(t.left);
        c.top->setValue(t.top);
        if (c.prefix)
            c.prefix->setText(t.prefix);
    }
}

void LabelTextsForm::takeSettings(LabelSettings &s) const
{
    for (const LabelTextControls &c : texts_) {
        // Only entries that have a row are written, so each text window changes just its own
        // subset of s.texts, and OK in one window does not reset texts set in the other.
        LabelText &t = s.texts[std::size_t(c.nr)];
        t.on = c.on->isChecked();
        t.freePosition = c.free->isChecked();
        t.left = c.left->value();
        t.top = c.top->value();
        if (c.prefix)
            t.prefix = c.prefix->text();
    }
}

// The two "Größer drucken" and the two "Invertiert drucken" boxes share captions but have distinct
// object names, which keeps them apart.
TZusatzTexteForm::TZusatzTexteForm(i18n::Translator &translator, QWidget *parent)
    : LabelTextsForm("ZusatzTexteForm", "Zusätzliche Beschriftungen", translator, parent),
      NameLargerCheck(check(this, "Größer drucken", QStringLiteral("NameLargerCheck"))),
      NameInvertedCheck(check(this, "Invertiert drucken", QStringLiteral("NameInvertedCheck"))),
      NumberLargerCheck(check(this, "Größer drucken", QStringLiteral("NumberLargerCheck"))),
      NumberInvertedCheck(check(this, "Invertiert drucken", QStringLiteral("NumberInvertedCheck"))),
      FreeTextEd(lineEdit(this, QStringLiteral("FreeTextEd")))
{
    auto *layout = new QVBoxLayout;
    auto options = [&](QCheckBox *a, QCheckBox *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch();
        layout->addLayout(row);
    };
    // Each text row is added first, and then its options. Only the name and number rows get the
    // larger and inverted pair.
    addText(layout, printing::ltName, "Artikelbezeichnung  drucken", nullptr);
    options(NameLargerCheck, NameInvertedCheck);
    addText(layout, printing::ltNumber, "Artikelnummer drucken", nullptr);
    options(NumberLargerCheck, NumberInvertedCheck);
    addText(layout, printing::ltManufacturer, "Hersteller drucken", nullptr);
    addText(layout, printing::ltFreeText, "Freien Text drucken", nullptr);
    // The free-text edit sits directly under the "Freien Text drucken" row it belongs to.
    layout->addWidget(FreeTextEd);
    addText(layout, printing::ltSupplierNumber, "Lieferanten Artikelnummer drucken", nullptr);
    finish(layout);
}

void TZusatzTexteForm::showSettings(const LabelSettings &s)
{
    LabelTextsForm::showSettings(s);
    // The base call has filled the text rows; these are the controls that exist only in this
    // window.
    NameLargerCheck->setChecked(s.nameLarger);
    NameInvertedCheck->setChecked(s.nameInverted);
    NumberLargerCheck->setChecked(s.numberLarger);
    NumberInvertedCheck->setChecked(s.numberInverted);
    FreeTextEd->setText(s.freeText);
}

void TZusatzTexteForm::takeSettings(LabelSettings &s) const
{
    LabelTextsForm::takeSettings(s);
    s.nameLarger = NameLargerCheck->isChecked();
    s.nameInverted = NameInvertedCheck->isChecked();
    s.numberLarger = NumberLargerCheck->isChecked();
    s.numberInverted = NumberInvertedCheck->isChecked();
    s.freeText = FreeTextEd->text();
}

TZusatzTexte2Form::TZusatzTexte2Form(i18n::Translator &translator, QWidget *parent)
    : LabelTextsForm("ZusatzTexte2Form", "Zusätzliche Beschriftungen 2", translator, parent),
      VKPreisCheck(check(this, "VK Preis statt EK Preis drucken", QStringLiteral("VKPreisCheck")))
{
    auto *layout = new QVBoxLayout;
    // Texts ltFree1 through ltBookedQuantity all get this prefix caption, and so a prefix edit;
    // the price row gets none and is followed by the sales-price switch.
    const char *freeColumn = "Text vor der freien Spalte:";
    addText(layout, printing::ltFree1, "1. Freie Spalte drucken", freeColumn);
    addText(layout, printing::ltFree2, "2. Freie Spalte drucken", freeColumn);
    addText(layout, printing::ltFree3, "3. Freie Spalte drucken", freeColumn);
    addText(layout, printing::ltFree4, "4. Freie Spalte drucken", freeColumn);
    addText(layout, printing::ltFree5, "5. Freie Spalte drucken", freeColumn);
    addText(layout, printing::ltStoragePlace, "Lagerplatz drucken", freeColumn);
    addText(layout, printing::ltDate, "Aktuelles Datum drucken", freeColumn);
    addText(layout, printing::ltPackingNote, "Verpackungshinweis drucken", freeColumn);
    addText(layout, printing::ltBookedQuantity, "Gebuchte Menge drucken (nur innerhalb Buchungsliste)", freeColumn);
    addText(layout, printing::ltPrice, "Preis drucken", nullptr);
    layout->addWidget(VKPreisCheck);
    finish(layout);
}

void TZusatzTexte2Form::showSettings(const LabelSettings &s)
{
    LabelTextsForm::showSettings(s);
    VKPreisCheck->setChecked(s.salesPrice);
}

void TZusatzTexte2Form::takeSettings(LabelSettings &s) const
{
    LabelTextsForm::takeSettings(s);
    s.salesPrice = VKPreisCheck->isChecked();
}

TZusatzBilderForm::TZusatzBilderForm(i18n::Translator &translator, QWidget *parent)
    : LabelSubForm("ZusatzBilderForm", "Zusätzliche Bilder", translator, parent),
      ArtikelbildCheck(check(this, "Artikelbild drucken", QStringLiteral("ArtikelbildCheck"))),
      BildEd(lineEdit(this, QStringLiteral("BildEd"))),
      BildBreiteEd(new QSpinBox(this)),
      UnterBarcodeRadio(new QRadioButton(QStringLiteral("Unter den Barcode und die Texte drucken"), this)),
      FreiePositionRadio(new QRadioButton(QStringLiteral("An freie Position drucken:"), this)),
      BildLinksEd(labelLength(this, "BildLinksEd", printing::kOffsetRange)),
      BildObenEd(labelLength(this, "BildObenEd", printing::kOffsetRange)),
      HintergrundCheck(check(this, "Hintergrundbild drucken", QStringLiteral("HintergrundCheck"))),
      HintergrundEd(lineEdit(this, QStringLiteral("HintergrundEd"))),
      HintergrundBreiteEd(labelLength(this, "HintergrundBreiteEd", printing::kSizeRange))
{
    BildBreiteEd->setObjectName(QStringLiteral("BildBreiteEd"));
    // The range is converted to int for the integer spin box. showSettings also truncates: a
    // stored 55.7 percent shows as 55 and is saved back as 55 on OK.
    BildBreiteEd->setRange(int(printing::kPercentRange.low), int(printing::kPercentRange.high));
    UnterBarcodeRadio->setObjectName(QStringLiteral("UnterBarcodeRadio"));
    FreiePositionRadio->setObjectName(QStringLiteral("FreiePositionRadio"));
    auto *form = new QFormLayout;
    form->addRow(ArtikelbildCheck);
    // The picture file rows wrap the edits with a browse button.
    form->addRow(QStringLiteral("Statt Artikelbild dieses Bild drucken:"), pictureFileRow(this, BildEd));
    form->addRow(QStringLiteral("Bild Breite in % der Breite des Barcodes"), BildBreiteEd);
    form->addRow(UnterBarcodeRadio);
    form->addRow(FreiePositionRadio);
    form->addRow(QStringLiteral("Linker Rand in mm:"), BildLinksEd);
    form->addRow(QStringLiteral("Oberer Rand in mm:"), BildObenEd);
    form->addRow(HintergrundCheck);
    form->addRow(QStringLiteral("Dateiname für Hintergrundbild:"), pictureFileRow(this, HintergrundEd));
    form->addRow(QStringLiteral("Breite in mm:"), HintergrundBreiteEd);
    finish(form);
}

void TZusatzBilderForm::showSettings(const LabelSettings &s)
{
    ArtikelbildCheck->setChecked(s.articlePicture);
    BildEd->setText(s.replacementPicture);
    BildBreiteEd->setValue(int(s.pictureWidthPercent));
    (s.pictureFree ? FreiePositionRadio : UnterBarcodeRadio)->setChecked(true);
    BildLinksEd->setValue(s.pictureLeft);
    BildObenEd->setValue(s.pictureTop);
    HintergrundCheck->setChecked(s.background);
    HintergrundEd->setText(s.backgroundFile);
    HintergrundBreiteEd->setValue(s.backgroundWidth);
}

void TZusatzBilderForm::takeSettings(LabelSettings &s) const
{
    s.articlePicture = ArtikelbildCheck->isChecked();
    s.replacementPicture = BildEd->text();
    s.pictureWidthPercent = BildBreiteEd->value();
    // Only the free-position radio is read; "Unter den Barcode" is simply its opposite.
    s.pictureFree = FreiePositionRadio->isChecked();
    s.pictureLeft = BildLinksEd->value();
    s.pictureTop = BildObenEd->value();
    s.background = HintergrundCheck->isChecked();
    s.backgroundFile = HintergrundEd->text();
    // The widths and the offsets use different ranges: kSizeRange for widths and heights,
    // kOffsetRange for offsets.
    s.backgroundWidth = HintergrundBreiteEd->value();
}

TZusatzBarcodeForm::TZusatzBarcodeForm(i18n::Translator &translator, QWidget *parent)
    : LabelSubForm("ZusatzBarcodeForm", "Zusätzlicher Barcode...", translator, parent),
      ZusatzBarcodeCheck(check(this, "Zusätzlichen Barcode drucken", QStringLiteral("ZusatzBarcodeCheck"))),
      BarCodeType(new QComboBox(this)),
      BarcodeEd(lineEdit(this, QStringLiteral("BarcodeEd"))),
      BreiteEd(labelLength(this, "BreiteEd", printing::kSizeRange)),
      HoeheEd(labelLength(this, "HoeheEd", printing::kSizeRange)),
      LinksEd(labelLength(this, "LinksEd", printing::kOffsetRange)),
      ObenEd(labelLength(this, "ObenEd", printing::kOffsetRange)),
      KlartextCheck(check(this, "Zeige Barcode auch als Klartext", QStringLiteral("KlartextCheck")))
{
    BarCodeType->setObjectName(QStringLiteral("BarCodeType"));
    // The list is filled before showSettings sets the index, so secondTypeIndex is a list
    // position: index 0 is label type 1.
    fillLabelTypeList(BarCodeType);
    auto *form = new QFormLayout;
    form->addRow(ZusatzBarcodeCheck);
    form->addRow(QStringLiteral("Barcode Typ:"), BarCodeType);
    form->addRow(QStringLiteral("Barcode:"), BarcodeEd);
    form->addRow(QStringLiteral("Breite in mm:"), BreiteEd);
    form->addRow(QStringLiteral("Höhe in mm:"), HoeheEd);
    form->addRow(QStringLiteral("Start von Links in mm:"), LinksEd);
    form->addRow(QStringLiteral("Start von Oben in mm:"), ObenEd);
    form->addRow(KlartextCheck);
    finish(form);
}

void TZusatzBarcodeForm::showSettings(const LabelSettings &s)
{
    ZusatzBarcodeCheck->setChecked(s.second);
    BarCodeType->setCurrentIndex(s.secondTypeIndex);
    BarcodeEd->setText(s.secondText);
    BreiteEd->setValue(s.secondWidth);
    HoeheEd->setValue(s.secondHeight);
    LinksEd->setValue(s.secondLeft);
    ObenEd->setValue(s.secondTop);
    KlartextCheck->setChecked(s.secondShowLabels);
}

void TZusatzBarcodeForm::takeSettings(LabelSettings &s) const
{
    s.second = ZusatzBarcodeCheck->isChecked();
    // The list position is stored, not the type number, so it stays tied to the order
    // fillLabelTypeList uses.
    s.secondTypeIndex = BarCodeType->currentIndex();
    s.secondText = BarcodeEd->text();
    s.secondWidth = BreiteEd->value();
    s.secondHeight = HoeheEd->value();
    s.secondLeft = LinksEd->value();
    s.secondTop = ObenEd->value();
    s.secondShowLabels = KlartextCheck->isChecked();
}

}  // namespace morvane::ui
