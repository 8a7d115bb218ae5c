/*
 * A settings dialog with one row: a check box and an amount. setSettings copies a
 * booking::SecondBarcodeSettings into the two editors, and settings() builds a new value from
 * them, so the caller reads the result only after the dialog ran.
 */
#include "ui/booking/zweiter_barcode_form.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>

namespace morvane::ui {

TZweiterBarcodeForm::TZweiterBarcodeForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TZweiterBarcodeForm", "Einstellungen zum 2. Barcode", translator, parent),
      MengeFixedCheck(new QCheckBox(QString::fromUtf8("Zweiter Barcode erhöht die Menge immer um diesen Betrag:"), this)),
      MengePlusEd(new QDoubleSpinBox(this))
{
    MengeFixedCheck->setObjectName(QStringLiteral("MengeFixedCheck"));
    MengePlusEd->setObjectName(QStringLiteral("MengePlusEd"));
    // The upper bound is the spin box's own limit; values outside 0 to 1000000000 are clamped by
    // QDoubleSpinBox, and a stored amount above it is shown at the bound.
    MengePlusEd->setRange(0, 1000000000);
    MengePlusEd->setDecimals(2);
    auto *row = new QHBoxLayout;
    row->addWidget(MengeFixedCheck);
    row->addWidget(MengePlusEd);
    finish(row);
}

void TZweiterBarcodeForm::setSettings(const booking::SecondBarcodeSettings &s)
{
    MengeFixedCheck->setChecked(s.fixedAmount);
    MengePlusEd->setValue(s.amount.toDouble());
}

booking::SecondBarcodeSettings TZweiterBarcodeForm::settings() const
{
    // The spin box works in double, so the value is turned back into a Decimal and rounded
    // half-even to two places, matching setDecimals(2); the amount never carries more digits than
    // the editor showed.
    return {MengeFixedCheck->isChecked(), base::Decimal::fromDouble(MengePlusEd->value()).roundedHalfEven(2)};
}

}  // namespace morvane::ui
