#pragma once

#include "core/app/workspace.h"
#include "core/articles/article_file.h"
#include "core/i18n/dictionary.h"

namespace morvane::articles {

// Column titles chosen by the user are the dictionary's texts for the German
// source titles. The article file carries a copy so that every workstation on
// a data folder shows the same titles.
class ColumnRenaming {
public:
    // The titles of one slot as the file stores them.
    static RenameGroup collect(const i18n::Dictionary &dictionary, int slot);
    // Groups for slots 1..18.
    static std::vector<RenameGroup> collectSlots(const i18n::Dictionary &dictionary);

    // Puts renamings read from a file back into the dictionary. The group of
    // the writer's language also renames the matching dialog labels (the
    // title followed by ":"), and an empty title there reverts to German; in
    // the other languages an empty title leaves our text as it is. Returns
    // whether the dictionary changed.
    static bool apply(const ArticleFileContent &content, i18n::Dictionary &dictionary);

    // Renames one grid row in a slot, the list title and its dialog label.
    // A title the dictionary has no entry for yet gets one, so that the
    // renaming is written on with the next save of the article file.
    static bool rename(i18n::Dictionary &dictionary, int row, int slot, const QString &title);
};

enum class ColumnRenameResult {
    Renamed,        // the article file and the dictionary hold the new titles
    Unchanged,      // no title differs from what the dialog showed
    AccessRefused,  // another workstation holds the write phase
    IoError,        // the article file could not be written; nothing changed
};

// "Spalten umbennen...": `shown` are the titles of the rename grid in the
// current language as the dialog showed them, `titles` what the user left
// there. Only the rows the user changed are renamed, on top of what another
// workstation renamed while the dialog was open. The article file is saved
// in the same write phase: its copy of the titles is put back into the
// dictionary by every later read, here and on the other workstations, so
// a renaming that is not in the file is undone at the next start.
ColumnRenameResult renameColumns(app::Workspace &ws, const QStringList &shown, const QStringList &titles);

}  // namespace morvane::articles
