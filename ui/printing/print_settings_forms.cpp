/*
 * Reads and writes the shared print settings in the window-state INI file, and implements the four
 * dialogs that each edit part of them. Each value lives under "section/Value/key", where the
 * section is named after the dialog that edits it. load falls back to the PrintSettings defaults
 * key by key and passes the result through bounded(), and save does the same before writing. Each
 * dialog's edit() shows the stored values; on OK it loads them again, overwrites only its own
 * fields and saves, so values other windows stored are kept. FontForPrinting changes only the body
 * font in the same way.
 */
#include "ui/printing/print_settings_forms.h"

#include "core/barcode/barcode_type_info.h"
#include "ui/app/window_state.h"
#include "ui/i18n/component_translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace morvane::ui {

using printing::Font;
using printing::PrintSettings;

namespace {

// Sections and keys as the windows store them.
const QString kRand = QStringLiteral("DruckRandForm");
const QString kBreite = QStringLiteral("SpaltenBreiteForm");
const QString kBild = QStringLiteral("PicSizeForm");
const QString kBarcode = QStringLiteral("BarcodeSettingsForm");
const QString kFonts = QStringLiteral("DruckSchriften");

// Example: the margin is read from "DruckRandForm/Value/DruckRandEd". A missing key returns the
// fallback, and the caller's QVariant conversion decides what a malformed value becomes.
QVariant stored(QSettings &ini, const QString &section, const QString &key, const QVariant &fallback)
{
    return ini.value(section + QStringLiteral("/Value/") + key, fallback);
}

void put(QSettings &ini, const QString &section, const QString &key, const QVariant &value)
{
    ini.setValue(section + QStringLiteral("/Value/") + key, value);
}

// A font is stored as four keys, the prefix followed by Name, Size, Bold and Italic. Example:
// "DruckSchriften/Value/BodyName". Each missing key keeps the fallback's value for that part
// alone.
Font storedFont(QSettings &ini, const QString &section, const QString &prefix, const Font &fallback)
{
    Font f = fallback;
    f.family = stored(ini, section, prefix + QStringLiteral("Name"), f.family).toString();
    f.pointSize = stored(ini, section, prefix + QStringLiteral("Size"), f.pointSize).toDouble();
    f.bold = stored(ini, section, prefix + QStringLiteral("Bold"), f.bold).toBool();
    f.italic = stored(ini, section, prefix + QStringLiteral("Italic"), f.italic).toBool();
    return f;
}

void putFont(QSettings &ini, const QString &section, const QString &prefix, const Font &f)
{
    put(ini, section, prefix + QStringLiteral("Name"), f.family);
    put(ini, section, prefix + QStringLiteral("Size"), f.pointSize);
    put(ini, section, prefix + QStringLiteral("Bold"), f.bold);
    put(ini, section, prefix + QStringLiteral("Italic"), f.italic);
}

// The fields are integer spin boxes, so a stored fractional value is shown rounded by whole() and
// saved back as a whole number on OK.
QSpinBox *millimetres(QWidget *parent, const char *name, int low, int high)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setRange(low, high);
    return e;
}

QCheckBox *check(QWidget *parent, const char *caption, const char *name)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// lround rounds halves away from zero, so 2.5 mm becomes 3 and 2.4 mm becomes 2.
int whole(double mm)
{
    return int(std::lround(mm));
}

}  // namespace

// The font is changed only when the dialog returns OK. Family, bold and italic are then always
// taken from the choice.
bool choosePrintFont(QWidget *parent, Font &font)
{
    bool ok = false;
    QFont initial(font.family);
    initial.setPointSizeF(font.pointSize);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return false;
    font.family = chosen.family();
    // A chosen font without a point size reports a value of zero or less, and the old size is
    // kept.
    if (chosen.pointSizeF() > 0)
        font.pointSize = chosen.pointSizeF();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    return true;
}

PrintSettings PrintSettingsStore::load()
{
    // The file is opened afresh on each call, so the values read are always those last stored by
    // any window.
    QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
    PrintSettings s;
    s.margin = stored(ini, kRand, QStringLiteral("DruckRandEd"), s.margin).toDouble();
    s.maxColumnWidthOn = stored(ini, kBreite, QStringLiteral("SetMaxColWidthEd"), s.maxColumnWidthOn).toBool();
    s.maxColumnWidth = stored(ini, kBreite, QStringLiteral("MaxColWidthEd"), s.maxColumnWidth).toDouble();
    s.limitTableWidth = stored(ini, kBreite, QStringLiteral("LimitTableWidthCheck"), s.limitTableWidth).toBool();
    s.pictureWidth = stored(ini, kBild, QStringLiteral("MaxWidthEd"), s.pictureWidth).toDouble();
    s.pictureHeight = stored(ini, kBild, QStringLiteral("MaxHeightEd"), s.pictureHeight).toDouble();
    s.barcodeWidth = stored(ini, kBarcode, QStringLiteral("MaxWidthEd"), s.barcodeWidth).toDouble();
    s.barcodeHeight = stored(ini, kBarcode, QStringLiteral("MaxHeightEd"), s.barcodeHeight).toDouble();
    s.barcodeType = stored(ini, kBarcode, QStringLiteral("BarCodeType"), s.barcodeType).toInt();
    s.barcodeAsPicture = stored(ini, kBarcode, QStringLiteral("PrintBarcodeAsPic"), s.barcodeAsPicture).toBool();
    s.barcodeAutoFontSize = stored(ini, kBarcode, QStringLiteral("AutoSizeCheck"), s.barcodeAutoFontSize).toBool();
    s.barcodeFont = storedFont(ini, kBarcode, QStringLiteral("Font"), s.barcodeFont);
    s.bodyFont = storedFont(ini, kFonts, QStringLiteral("Body"), s.bodyFont);
    s.labelFont = storedFont(ini, kFonts, QStringLiteral("Label"), s.labelFont);
    // Loaded values pass through bounded() just as saved ones do, so edited and hand-written file
    // values go through the same step.
    return s.bounded();
}

void PrintSettingsStore::save(const PrintSettings &settings)
{
    // The copy, not the caller's settings, is bounded and written.
    const PrintSettings s = settings.bounded();
    QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
    put(ini, kRand, QStringLiteral("DruckRandEd"), s.margin);
    put(ini, kBreite, QStringLiteral("SetMaxColWidthEd"), s.maxColumnWidthOn);
    put(ini, kBreite, QStringLiteral("MaxColWidthEd"), s.maxColumnWidth);
    put(ini, kBreite, QStringLiteral("LimitTableWidthCheck"), s.limitTableWidth);
    put(ini, kBild, QStringLiteral("MaxWidthEd"), s.pictureWidth);
    put(ini, kBild, QStringLiteral("MaxHeightEd"), s.pictureHeight);
    put(ini, kBarcode, QStringLiteral("MaxWidthEd"), s.barcodeWidth);
    put(ini, kBarcode, QStringLiteral("MaxHeightEd"), s.barcodeHeight);
    put(ini, kBarcode, QStringLiteral("BarCodeType"), s.barcodeType);
    put(ini, kBarcode, QStringLiteral("PrintBarcodeAsPic"), s.barcodeAsPicture);
    put(ini, kBarcode, QStringLiteral("AutoSizeCheck"), s.barcodeAutoFontSize);
    putFont(ini, kBarcode, QStringLiteral("Font"), s.barcodeFont);
    putFont(ini, kFonts, QStringLiteral("Body"), s.bodyFont);
    putFont(ini, kFonts, QStringLiteral("Label"), s.labelFont);
    // Writes the values to the file before save returns, not only when ini is destroyed.
    ini.sync();
}

bool PrintSettingsForm::edit()
{
    showSettings(PrintSettingsStore::load());
    if (exec() != QDialog::Accepted)
        return false;
    // Loads again rather than reusing the values shown, so a setting another window stored while
    // this one was open survives. Only the fields takeSettings assigns are replaced.
    PrintSettings s = PrintSettingsStore::load();
    takeSettings(s);
    PrintSettingsStore::save(s);
    return true;
}

TDruckRandForm::TDruckRandForm(i18n::Translator &translator, QWidget *parent)
    : PrintSettingsForm("DruckRandForm", "Druckrand einstellen...", translator, parent),
      DruckRandEd(millimetres(this, "DruckRandEd", 0, 100))
{
    DruckRandEd->setSuffix(QStringLiteral(" mm"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Druckrand:"), DruckRandEd);
    finish(form);
}

void TDruckRandForm::showSettings(const PrintSettings &s)
{
    // Example: a stored margin of 12.6 mm is shown as 13, and saving with OK stores 13.
    DruckRandEd->setValue(whole(s.margin));
}

void TDruckRandForm::takeSettings(PrintSettings &s) const
{
    s.margin = DruckRandEd->value();
}

bool editMargin(QWidget *from, i18n::Translator &translator)
{
    // Climbs to the top-level window. findChild searches all descendants, so any margin window
    // already under it is used. Otherwise a temporary dialog with `from` as parent is shown and
    // destroyed on return.
    QWidget *top = from;
    while (top->parentWidget())
        top = top->parentWidget();
    if (auto *kept = top->findChild<TDruckRandForm *>())
        return kept->edit();
    return TDruckRandForm(translator, from).edit();
}

TSpaltenBreiteForm::TSpaltenBreiteForm(i18n::Translator &translator, QWidget *parent)
    : PrintSettingsForm("SpaltenBreiteForm", "Spaltenbreite...", translator, parent),
      SetMaxColWidthEd(check(this, "Eine maximale Breite für die Spalten festlegen", "SetMaxColWidthEd")),
      MaxColWidthEd(millimetres(this, "MaxColWidthEd", 1, 10000)),
      LimitTableWidthCheck(check(this, "Gleiche Breiten, so dass die Tabelle nicht breiter als die Seite wird",
                                 "LimitTableWidthCheck"))
{
    auto *form = new QFormLayout;
    // The check box is the label of the width field's row. Both are stored on their own, so a
    // width is kept while the check box is off.
    form->addRow(SetMaxColWidthEd, MaxColWidthEd);
    form->addRow(LimitTableWidthCheck);
    finish(form);
}

void TSpaltenBreiteForm::showSettings(const PrintSettings &s)
{
    SetMaxColWidthEd->setChecked(s.maxColumnWidthOn);
    MaxColWidthEd->setValue(whole(s.maxColumnWidth));
    LimitTableWidthCheck->setChecked(s.limitTableWidth);
}

void TSpaltenBreiteForm::takeSettings(PrintSettings &s) const
{
    s.maxColumnWidthOn = SetMaxColWidthEd->isChecked();
    s.maxColumnWidth = MaxColWidthEd->value();
    s.limitTableWidth = LimitTableWidthCheck->isChecked();
}

TPicSizeForm::TPicSizeForm(i18n::Translator &translator, QWidget *parent)
    : PrintSettingsForm("PicSizeForm", "Größe der Bilder", translator, parent),
      MaxWidthEd(millimetres(this, "MaxWidthEd", 1, 1000)), MaxHeightEd(millimetres(this, "MaxHeightEd", 1, 1000))
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Maximale Breite in mm:"), MaxWidthEd);
    form->addRow(QStringLiteral("Maximale Höhe in mm:"), MaxHeightEd);
    finish(form);
}

void TPicSizeForm::showSettings(const PrintSettings &s)
{
    MaxWidthEd->setValue(whole(s.pictureWidth));
    MaxHeightEd->setValue(whole(s.pictureHeight));
}

void TPicSizeForm::takeSettings(PrintSettings &s) const
{
    s.pictureWidth = MaxWidthEd->value();
    s.pictureHeight = MaxHeightEd->value();
}

// Delegates with the stored section "BarcodeSettingsForm" and with the symbology choice shown.
TBarcodeSettingsForm::TBarcodeSettingsForm(i18n::Translator &translator, QWidget *parent)
    : TBarcodeSettingsForm("BarcodeSettingsForm", true, translator, parent)
{
}

TBarcodeSettingsForm::TBarcodeSettingsForm(const char *name, bool chooseType, i18n::Translator &translator,
                                           QWidget *parent)
    : PrintSettingsForm(name, "Barcode Einstellungen", translator, parent), chooseType_(chooseType),
      MaxWidthEd(millimetres(this, "MaxWidthEd", 1, 1000)), MaxHeightEd(millimetres(this, "MaxHeightEd", 1, 1000)),
      BarCodeType(new QComboBox(this)),
      PrintBarcodeAsPic(check(this, "Barcode als Bild drucken, nicht nur als Text", "PrintBarcodeAsPic")),
      AutoSizeCheck(check(this, "Schriftgröße für Barcode automatisch festlegen", "AutoSizeCheck"))
{
    BarCodeType->setObjectName(QStringLiteral("BarCodeType"));
    // The list holds types 1 to 40 under their names. Each item's data is its type number, which
    // is what the settings store.
    for (int type = 1; type <= 40; ++type)
        BarCodeType->addItem(barcode::BarcodeTypeInfo(barcode::TTypBarCode(type)).Name, type);
    auto *fontBtn = new QPushButton(QStringLiteral("Schriftart für Barcode..."), this);
    fontBtn->setObjectName(QStringLiteral("SchriftartBtn"));
    connect(fontBtn, &QPushButton::clicked, this, &TBarcodeSettingsForm::SchriftartBtnClick);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Maximale Breite in mm:"), MaxWidthEd);
    form->addRow(QStringLiteral("Maximale Höhe in mm:"), MaxHeightEd);
    // Without the choice the combo box is still filled and set on show, but it is hidden and
    // takeSettings never reads it.
    if (chooseType_)
        form->addRow(QStringLiteral("Barcode Typ:"), BarCodeType);
    else
        BarCodeType->hide();
    form->addRow(PrintBarcodeAsPic);
    form->addRow(AutoSizeCheck);
    form->addRow(fontBtn);
    finish(form);
}

void TBarcodeSettingsForm::showSettings(const PrintSettings &s)
{
    MaxWidthEd->setValue(whole(s.barcodeWidth));
    MaxHeightEd->setValue(whole(s.barcodeHeight));
    // findData gives -1 for a stored type outside 1 to 40, and max turns that into the first
    // entry. Example: a stored 0 shows type 1, and OK then stores 1 when the choice is shown.
    BarCodeType->setCurrentIndex(std::max(0, BarCodeType->findData(s.barcodeType)));
    PrintBarcodeAsPic->setChecked(s.barcodeAsPicture);
    AutoSizeCheck->setChecked(s.barcodeAutoFontSize);
    // No field shows the font, so it is kept in font_ from show to take. A Cancel of the whole
    // window drops a font picked meanwhile, because the next edit() loads font_ again.
    font_ = s.barcodeFont;
}

void TBarcodeSettingsForm::takeSettings(PrintSettings &s) const
{
    s.barcodeWidth = MaxWidthEd->value();
    s.barcodeHeight = MaxHeightEd->value();
    if (chooseType_)
        s.barcodeType = BarCodeType->currentData().toInt();
    s.barcodeAsPicture = PrintBarcodeAsPic->isChecked();
    s.barcodeAutoFontSize = AutoSizeCheck->isChecked();
    s.barcodeFont = font_;
}

void TBarcodeSettingsForm::SchriftartBtnClick()
{
    // A cancelled font dialog leaves font_ as it was.
    choosePrintFont(this, font_);
}

bool FontForPrinting(QWidget *parent)
{
    // Loads all the settings, changes only the body font and saves them all. A cancelled font
    // dialog stores nothing.
    PrintSettings s = PrintSettingsStore::load();
    if (!choosePrintFont(parent, s.bodyFont))
        return false;
    PrintSettingsStore::save(s);
    return true;
}

}  // namespace morvane::ui
