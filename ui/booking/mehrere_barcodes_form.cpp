/*
 * Builds a settings dialog with a multi-line field into which a barcode scanner types codes, plus
 * three options for booking them. setSettings() and settings() move the options to and from
 * booking::MultiCodeSettings, and codes() returns the typed text split into lines.
 */
#include "ui/booking/mehrere_barcodes_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace morvane::ui {

TMehrereBarcodesForm::TMehrereBarcodesForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TMehrereBarcodesForm",
                     "Mehrere Barcodes vom Barcode Scanner per Tastatureingabe übertragen", translator, parent),
      Memo1(new QPlainTextEdit(this)),
      KundeCheck(new QCheckBox(QString::fromUtf8("Kunde nur einmal eingeben für alle Buchungen"), this)),
      KostenCheck(new QCheckBox(QString::fromUtf8("Kostenstelle nur einmal eingeben für alle Buchungen"), this)),
      AbfragenCheck(new QCheckBox(QStringLiteral("Abfragen ob abgebucht oder zugebucht werden soll"), this))
{
    Memo1->setObjectName(QStringLiteral("Memo1"));
    KundeCheck->setObjectName(QStringLiteral("KundeCheck"));
    KostenCheck->setObjectName(QStringLiteral("KostenCheck"));
    AbfragenCheck->setObjectName(QStringLiteral("AbfragenCheck"));
    auto *layout = new QVBoxLayout;
    layout->addWidget(new QLabel(QStringLiteral("Feld zum Einscannen mehrerer Barcodes:"), this));
    layout->addWidget(Memo1, 1);
    layout->addWidget(KundeCheck);
    layout->addWidget(KostenCheck);
    layout->addWidget(AbfragenCheck);
    finish(layout);
    resize(420, 360);
}

void TMehrereBarcodesForm::showEvent(QShowEvent *event)
{
    // Cleared on every show, so codes from an earlier batch never carry over; the focus goes to
    // the field so the scanner's keystrokes land there.
    Memo1->clear();
    Memo1->setFocus();
    SettingsDialog::showEvent(event);
}

void TMehrereBarcodesForm::setSettings(const booking::MultiCodeSettings &s)
{
    KundeCheck->setChecked(s.customerOnce);
    KostenCheck->setChecked(s.costCentreOnce);
    AbfragenCheck->setChecked(s.askDirection);
}

booking::MultiCodeSettings TMehrereBarcodesForm::settings() const
{
    // The member order must match MultiCodeSettings: customer once, cost centre once, ask
    // direction, as in setSettings().
    return {KundeCheck->isChecked(), KostenCheck->isChecked(), AbfragenCheck->isChecked()};
}

QStringList TMehrereBarcodesForm::codes() const
{
    // Splits on newlines only and keeps empty parts: "A\n\nB\n" gives A, empty, B, empty; a
    // carriage return stays part of its code.
    return Memo1->toPlainText().split(u'\n');
}

}  // namespace morvane::ui
