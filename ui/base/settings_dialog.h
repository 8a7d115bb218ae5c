#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLayout;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// OK (object name "OKBtn") and "Abbrechen", accepting and rejecting the dialog.
QDialogButtonBox *okCancelButtons(QDialog *dialog);

// A small settings window: its controls above OK and "Abbrechen",
// translated once it is built.
class SettingsDialog : public QDialog {
    Q_OBJECT
protected:
    SettingsDialog(const char *name, const char *caption, i18n::Translator &translator, QWidget *parent);
    // Adds the buttons under the controls and translates the window.
    void finish(QLayout *controls);

    i18n::Translator &translator_;
};

}  // namespace morvane::ui
