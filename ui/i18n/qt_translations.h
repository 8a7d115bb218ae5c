#pragma once

namespace morvane::ui {

// Qt's own dialogs (choosing a file, a folder or a printer) speak the
// language of the given dictionary slot, as far as Qt ships texts for it;
// otherwise they stay English. Once per run, after the language is known.
// Returns whether Qt's texts for the language were found.
bool loadQtTranslations(int slot);

}  // namespace morvane::ui
