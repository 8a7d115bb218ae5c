/*
 * Builds a modal dialog with a single spin box for a day count, limited to 1..10000 and preset to
 * 30, plus OK and Abbrechen buttons wired to accept and reject. days() reads the spin box.
 * restoreState and saveState move its value to and from the window-state storage under the key
 * TageEd, so a caller restores before showing the dialog and saves after it is accepted.
 */
#include "ui/app/anzahl_der_tage_form.h"

#include "ui/app/window_state.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {
constexpr int kDefaultDays = 30;
}

TAnzahlderTageForm::TAnzahlderTageForm(QWidget *parent) : QDialog(parent), TageEd(new QSpinBox(this))
{
    setObjectName(QStringLiteral("AnzahlderTageForm"));
    setWindowTitle(QStringLiteral("Anzahl der Tage einstellen"));
    TageEd->setObjectName(QStringLiteral("TageEd"));
    // Any typed or restored value outside 1..10000 ends up clamped into this range.
    TageEd->setRange(1, 10000);
    TageEd->setValue(kDefaultDays);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Anzahl der Tage, bis die Zeile rot hinterlegt wird:"), TageEd);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OKBtn"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("AbbrechenBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int TAnzahlderTageForm::days() const
{
    return TageEd->value();
}

void TAnzahlderTageForm::restoreState()
{
    // The spin box clamps whatever the file holds into 1..10000.
    TageEd->setValue(WindowStateStorage::restore(this).value(QStringLiteral("TageEd"), kDefaultDays).toInt());
}

void TAnzahlderTageForm::saveState()
{
    // Writes under the same key that restoreState reads, so the next restore brings this value
    // back instead of the default.
    WindowStateStorage::save(this, {{QStringLiteral("TageEd"), TageEd->value()}});
}

}  // namespace morvane::ui
