/*
 * Builds the settings window for the special barcodes as one captioned line edit per code, and
 * copies codes between those edits and a booking::SpecialCodes value by index. The constructor
 * fills the array Edit, which setCodes and codes() then index directly, so both run only after
 * construction. An event filter on every edit turns Return or Enter into a move to the next field.
 */
#include "ui/booking/spezielle_barcodes_form.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace morvane::ui {

namespace {

// Caption i labels Edit[i], and so code i of SpecialCodes; reordering these lines changes which
// code each edit stands for.
const char *const kLabels[booking::kSpecialCodeCount] = {
    "Barcode zum Umschalten auf Menge verringern:",
    "Barcode zum Umschalten auf Menge erhöhen:",
    "Barcode um Menge 10 fach zu erhöhen:",
    "Barcode um Menge 10 fach zu verringern:",
    "Barcode um Menge um 10 zu erhöhen (runden auf den nächsten 10 er):",
    "Barcode um Menge um 10 zu verringern:",
    "Barcode um Menge um 20 zu erhöhen (runden auf den nächsten 10 er):",
    "Barcode um Menge um 20 zu verringern:",
    "Barcode um Menge um 50 zu erhöhen (runden auf den nächsten 10 er):",
    "Barcode um Menge um 50 zu verringern:",
    "Barcode um Menge um 1 zu erhöhen:",
    "Barcode um Menge um 1 zu verringern:",
    "Barcode um Menge um 2 zu erhöhen:",
    "Barcode um Menge um 2 zu verringern:",
    "Barcode um Menge um 5 zu erhöhen:",
    "Barcode um Menge um 5 zu verringern:",
    "Barcode um Menge auf 1 zu setzen:",
    "Barcode um Menge auf 10 zu setzen:",
    "Barcode um Menge auf 20 zu setzen:",
    "Barcode um Menge auf 50 zu setzen:",
    "Barcode um Menge auf 100 zu setzen:",
};

}  // namespace

TSpezielleBarcodesForm::TSpezielleBarcodesForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TSpezielleBarcodesForm", "Spezielle Barcodes einstellen", translator, parent)
{
    auto *form = new QFormLayout;
    for (int i = 0; i < booking::kSpecialCodeCount; ++i) {
        QLineEdit *edit = Edit[std::size_t(i)] = new QLineEdit(this);
        // Object names count from 1, so Edit[0] is "Edit1" and Edit[20] is "Edit21".
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // The form filters its own edits, so eventFilter sees each key before the line edit does.
        edit->installEventFilter(this);
        form->addRow(QString::fromUtf8(kLabels[i]), edit);
    }
    finish(form);
}

bool TSpezielleBarcodesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The loop stops before the last edit, which has no next field, so Enter there moves
            // nowhere.
            for (std::size_t i = 0; i + 1 < Edit.size(); ++i) {
                if (Edit[i] == watched)
                    Edit[i + 1]->setFocus();
            }
            // Returning true consumes Return and Enter on every watched object, so the key is
            // never passed on to the edit or the dialog.
            return true;
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

void TSpezielleBarcodesForm::setCodes(const booking::SpecialCodes &codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        Edit[i]->setText(codes[i]);
}

booking::SpecialCodes TSpezielleBarcodesForm::codes() const
{
    booking::SpecialCodes codes;
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = Edit[i]->text();
    return codes;
}

}  // namespace morvane::ui
