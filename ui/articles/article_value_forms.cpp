/*
 * Builds three small modal dialogs used around articles: choosing EAN 13 or EAN 8 for a free
 * barcode, giving the leading digits of a barcode, and setting the default VAT rate. Each stacks
 * its controls in a vertical layout and ends with OK and "Abbrechen" from `addButtons`. Callers
 * run `exec` and then read the answer through `ean8`, `prefix` or `rate`.
 */
#include "ui/articles/article_value_forms.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// OK and "Abbrechen" under the window's controls.
void addButtons(QDialog *dialog, QVBoxLayout *layout)
{
    // The AcceptRole and RejectRole buttons drive the box's `accepted` and `rejected` signals,
    // which end the dialog with Accepted or Rejected.
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OKBtn"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("AbbrechenBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace

TFreierBarcodeForm::TFreierBarcodeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FreierBarcodeForm"));
    setWindowTitle(QStringLiteral("Freien Barcode eintragen"));
    auto *layout = new QVBoxLayout(this);
    EAN13Radio = new QRadioButton(QStringLiteral("EAN 13"), this);
    EAN13Radio->setObjectName(QStringLiteral("EAN13Radio"));
    EAN8Radio = new QRadioButton(QStringLiteral("EAN 8"), this);
    EAN8Radio->setObjectName(QStringLiteral("EAN8Radio"));
    layout->addWidget(EAN13Radio);
    layout->addWidget(EAN8Radio);
    addButtons(this, layout);
}

bool TFreierBarcodeForm::ean8() const
{
    return EAN8Radio->isChecked();
}

int TFreierBarcodeForm::exec()
{
    // Reset before each run, so an EAN 8 choice from an earlier opening is not carried over.
    EAN13Radio->setChecked(true);
    return QDialog::exec();
}

TBarcodeErsteStellenForm::TBarcodeErsteStellenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BarcodeErsteStellenForm"));
    setWindowTitle(QStringLiteral("Freien Barcode eintragen, erste Stellen vorgeben"));
    auto *layout = new QVBoxLayout(this);
    ErsteStellenEd = new QLineEdit(this);
    ErsteStellenEd->setObjectName(QStringLiteral("ErsteStellenEd"));
    // The digits typed are data: the translator leaves them alone.
    ErsteStellenEd->setProperty("tag", 99);
    auto *label = new QLabel(QStringLiteral("Der Bacode soll beginnen mit:"), this);
    label->setBuddy(ErsteStellenEd);
    layout->addWidget(label);
    layout->addWidget(ErsteStellenEd);
    addButtons(this, layout);
}

QString TBarcodeErsteStellenForm::prefix() const
{
    // Surrounding spaces are dropped; an untouched field gives an empty string.
    return ErsteStellenEd->text().trimmed();
}

TMwstDefaultForm::TMwstDefaultForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MwstDefaultForm"));
    setWindowTitle(QStringLiteral("MwSt. Satz voreinstellen"));
    auto *layout = new QVBoxLayout(this);
    MwstEd = new QDoubleSpinBox(this);
    MwstEd->setObjectName(QStringLiteral("MwstEd"));
    // Limited to 0–100 with two decimals; the spin box clamps values outside this range, including
    // those passed to `setRate`. It shows 19 until `setRate` is called.
    MwstEd->setRange(0, 100);
    MwstEd->setDecimals(2);
    MwstEd->setValue(19);
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("MwSt. Satz in %:"), this), MwstEd);
    layout->addLayout(form);
    addButtons(this, layout);
}

void TMwstDefaultForm::setRate(double percent)
{
    MwstEd->setValue(percent);
}

double TMwstDefaultForm::rate() const
{
    return MwstEd->value();
}

}  // namespace morvane::ui
