#pragma once

#include "core/app/workspace.h"
#include "core/printing/article_list_print.h"

#include <QStringList>

#include <optional>

namespace morvane::printing {

// What the article list printout reads from the workspace: the list, the
// print column order, the current column titles, today, pictures named
// relative to the data folder and, when the settings ask for it, the stock
// of the chosen day traced through the journal. `marked` are the chosen
// rows of the list; the list's own selection is never touched.
ArticleListInput articleListInput(app::Workspace &ws, const ArticleListSettings &settings, std::vector<bool> marked);

// The print columns whose current titles are given (compared without regard
// to case); nullopt and the unknown title in `unknown` when one is not a
// column title.
std::optional<std::array<bool, kPrintColumnCount>> columnsByTitle(app::Workspace &ws, const QStringList &titles,
                                                                 QString *unknown = nullptr);

}  // namespace morvane::printing
