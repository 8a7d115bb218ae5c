/*
 * A settings dialog for reading a barcode scanner export file: the separator character, the column
 * numbers of barcode and quantity, and whether to skip the quantity or sum bookings of the same
 * article. setFormat fills the controls from a ScannerFileFormat and format reads them back into a
 * new one. The dialog itself neither loads nor stores the format.
 */
#include "ui/booking/barcode_format_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace morvane::ui {

TBarcodeFormatForm::TBarcodeFormatForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TBarcodeFormatForm", "Format der Barcode Scanner Datei einstellen", translator, parent),
      TrennzeichenEd(new QLineEdit(this)), SpalteBarcodeEd(new QSpinBox(this)), SpalteMengeEd(new QSpinBox(this)),
      MengeNichtCheck(new QCheckBox(QStringLiteral("Menge nicht einlesen"), this)),
      ZusammenfassenCheck(
          new QCheckBox(QString::fromUtf8("Mengen für gleichen Artikel zu einer Buchung zusammenfassen"), this))
{
    TrennzeichenEd->setObjectName(QStringLiteral("TrennzeichenEd"));
    // At most one character; an empty field gives an empty separator from format().
    TrennzeichenEd->setMaxLength(1);
    SpalteBarcodeEd->setObjectName(QStringLiteral("SpalteBarcodeEd"));
    SpalteMengeEd->setObjectName(QStringLiteral("SpalteMengeEd"));
    // The range is set before setFormat, so column numbers from 1 to 256 are kept and others are
    // clamped.
    for (QSpinBox *s : {SpalteBarcodeEd, SpalteMengeEd})
        s->setRange(1, 256);
    MengeNichtCheck->setObjectName(QStringLiteral("MengeNichtCheck"));
    ZusammenfassenCheck->setObjectName(QStringLiteral("ZusammenfassenCheck"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Trennzeichen:"), TrennzeichenEd);
    form->addRow(QStringLiteral("Spalte mit Barcode:"), SpalteBarcodeEd);
    form->addRow(QStringLiteral("Spalte mit Menge:"), SpalteMengeEd);
    form->addRow(MengeNichtCheck);
    form->addRow(ZusammenfassenCheck);
    // finish must come after every control exists, so the translation covers them along with the
    // buttons.
    finish(form);
}

void TBarcodeFormatForm::setFormat(const booking::ScannerFileFormat &f)
{
    // A longer separator string is cut to its first character by the maximum length.
    TrennzeichenEd->setText(f.separator);
    SpalteBarcodeEd->setValue(f.barcodeColumn);
    SpalteMengeEd->setValue(f.quantityColumn);
    MengeNichtCheck->setChecked(f.noQuantity);
    ZusammenfassenCheck->setChecked(f.summing);
}

booking::ScannerFileFormat TBarcodeFormatForm::format() const
{
    // Built fresh from the controls on each call, so it reflects unconfirmed edits as well.
    booking::ScannerFileFormat f;
    f.separator = TrennzeichenEd->text();
    f.barcodeColumn = SpalteBarcodeEd->value();
    f.quantityColumn = SpalteMengeEd->value();
    f.noQuantity = MengeNichtCheck->isChecked();
    f.summing = ZusammenfassenCheck->isChecked();
    return f;
}

}  // namespace morvane::ui
