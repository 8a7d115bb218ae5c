/*
 * Builds a dialog with one labelled spin box and OK/Abbrechen buttons from a Setting record; the
 * two concrete windows differ only in that record. The window's objectName and the field name tie
 * it to WindowStateStorage: restoreState reads the value stored under the field name and saveState
 * writes the current value back. Neither is called here, so the caller decides when state is
 * loaded and kept.
 */
#include "ui/base/number_setting_form.h"

#include "ui/app/window_state.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

NumberSettingForm::NumberSettingForm(const Setting &setting, QWidget *parent)
    : QDialog(parent), setting_(setting), field_(new QSpinBox(this))
{
    setObjectName(QLatin1String(setting.windowName));
    setWindowTitle(QString::fromUtf8(setting.title));
    field_->setObjectName(QLatin1String(setting.fieldName));
    // Range before value, so the preset is checked against the intended range rather than
    // QSpinBox's default 0 to 99.
    field_->setRange(setting.minimum, setting.maximum);
    field_->setValue(setting.preset);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8(setting.label), field_);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OKBtn"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("AbbrechenBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int NumberSettingForm::value() const
{
    return field_->value();
}

void NumberSettingForm::restoreState()
{
    // The spin box clamps whatever the file holds into its range.
    const QVariantMap stored = WindowStateStorage::restore(this);
    // A missing key yields the preset; a stored value that is not a number gives toInt's 0, which
    // the spin box raises to the minimum, 1 for both forms.
    field_->setValue(stored.value(QLatin1String(setting_.fieldName), setting_.preset).toInt());
}

void NumberSettingForm::saveState()
{
    WindowStateStorage::save(this, {{QLatin1String(setting_.fieldName), field_->value()}});
}

// Days from 1 to 10000, preset 30.
TAnzahlderTageForm::TAnzahlderTageForm(QWidget *parent)
    : NumberSettingForm({"AnzahlderTageForm", "Anzahl der Tage einstellen",
                         "Anzahl der Tage, bis die Zeile rot hinterlegt wird:", "TageEd", 1, 10000, 30},
                        parent)
{
}

// Minutes from 1 to 35791, preset 5.
TMinutenForm::TMinutenForm(QWidget *parent)
    : NumberSettingForm({"MinutenForm", "Minutenanzahl zum Abmelden einstellen", "Minuten bis zum Abmelden:",
                         "MinutenEd", 1, 35791, 5},
                        parent)
{
}

}  // namespace morvane::ui
