#pragma once

#include "core/base/prompter.h"
#include "core/i18n/dictionary.h"

#include <QString>
#include <QStringList>

namespace morvane::i18n {

// Translates German source texts into the current language slot through the
// dictionary. Unknown texts are added with empty translations; the caller
// saves the dictionary once after a batch (see isDirty / markSaved).
class Translator {
public:
    explicit Translator(Dictionary &dictionary) : dictionary_(dictionary) {}

    int language() const { return language_; }
    // Slots outside 0..29 are treated as 0.
    void setLanguage(int slot);
    // The main window builds its windows before it knows the data folder,
    // whose options name the language. Until setLanguage is called, windows
    // are left in their German sources, to be translated in one pass then.
    void awaitLanguage() { languageKnown_ = false; }
    bool languageKnown() const { return languageKnown_; }

    QString translate(const QString &text);
    // Message N (1..266) translated; empty for an unused number.
    QString message(int number);
    base::Message makeMessage(int number, base::Icon icon, const QString &title = {},
                              const QString &suffix = {});

    Dictionary &dictionary() { return dictionary_; }
    bool isDirty() const { return dirty_; }
    void markDirty() { dirty_ = true; }
    void markSaved() { dirty_ = false; }

private:
    Dictionary &dictionary_;
    int language_ = Dictionary::kGermanDisplaySlot;
    bool languageKnown_ = true;
    bool dirty_ = false;
};

}  // namespace morvane::i18n
