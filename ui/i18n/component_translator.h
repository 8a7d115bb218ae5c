#pragma once

#include "core/i18n/translator.h"

class QObject;

namespace morvane::ui {

// Puts every visible text of a window tree through the translator: window
// titles, labels, buttons and their tool tips, group boxes, menus and their
// actions, tab captions, combo box entries (keeping the selection), table
// and tree headers, spin box hints, file dialog filters, and labels, line edits and
// text boxes (unless their "tag" property is 99, which marks user data or
// names). Texts are taken
// as German sources, so each object is translated once, right after it was
// built: objects of a tree that were translated before are left as they are,
// so a window built later under a translated one can be passed again.
// Before the translator knows its language nothing is done.
void TranslateComponents(QObject *root, i18n::Translator &translator);

}  // namespace morvane::ui
