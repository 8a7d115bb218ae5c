#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// The program's own caption of a standard dialog button ("Abbrechen" for
// Cancel ...); empty for a button the program never shows.
QString standardButtonCaption(QDialogButtonBox::StandardButton button);

// Makes every standard button of the program (button boxes, message boxes,
// input dialogs) carry its German caption from the moment it is made, instead
// of Qt's English one. Windows that go through TranslateComponents get these
// captions translated with the rest of their texts. A later call puts these
// captions back in front of Qt's own translations installed since.
void installStandardButtonCaptions();

// From now on standard buttons are made with their caption in the
// translator's language, also in Qt's own dialogs (the file dialog); with
// none, in German. The main window sets its translator once the language is
// known and takes it back before the translator goes.
void setStandardButtonLanguage(i18n::Translator *translator);

// For boxes that no TranslateComponents reaches: every standard button of
// the box gets its caption in the chosen language.
void translateStandardButtons(QDialogButtonBox *box, i18n::Translator &translator);
void translateStandardButtons(QMessageBox *box, i18n::Translator &translator);

}  // namespace morvane::ui
