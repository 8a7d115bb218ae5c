/*
 * Looks a text up with its leading and trailing spaces removed and puts the same spaces back
 * around the translation. An unknown key is appended to the dictionary and marks the translator
 * dirty, so the caller's next save keeps it for translating. message and makeMessage send the
 * German text of a numbered message through the same path.
 */
#include "core/i18n/translator.h"

#include "core/i18n/message_table.h"

namespace morvane::i18n {

void Translator::setLanguage(int slot)
{
    // An out-of-range slot falls back to 0, the German key slot, not to the display slot the
    // member starts with.
    language_ = (slot < 0 || slot >= Dictionary::kSlots) ? 0 : slot;
    languageKnown_ = true;
}

QString Translator::translate(const QString &text)
{
    if (text.isEmpty())
        return text;
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    // A text of spaces only comes back unchanged and is never added.
    if (lead == text.size())
        return text;
    qsizetype trail = 0;
    // Cannot run past the start, since a non-space character was found above.
    while (text[text.size() - 1 - trail] == u' ')
        ++trail;
    const QString key = text.sliced(lead, text.size() - lead - trail);
    const int index = dictionary_.find(key);
    if (index < 0) {
        // A text that is already a translation in this language (a caption
        // passed through twice) is no new German source.
        if (!dictionary_.isTextOf(key, language_)) {
            dictionary_.add(key);
            dirty_ = true;
        }
        return text;
    }
    // Example: "  End " with slot text "Ende" gives "  Ende ". An empty slot falls back to the
    // key.
    QString result = dictionary_.entry(index).texts[std::size_t(language_)];
    if (result.isEmpty())
        result = key;
    result = result.trimmed();
    // A translation of spaces only trims to empty, and the text then comes back as it was passed
    // in.
    if (result.isEmpty())
        return text;
    return QString(lead, u' ') + result + QString(trail, u' ');
}

QString Translator::message(int number)
{
    // Unused numbers give an empty text and never reach the dictionary.
    if (!MessageTable::exists(number))
        return {};
    return translate(MessageTable::german(number));
}

base::Message Translator::makeMessage(int number, base::Icon icon, const QString &title, const QString &suffix)
{
    return base::Message{number, message(number) + suffix, title, icon};
}

}  // namespace morvane::i18n
