#pragma once

#include "core/app/workspace.h"
#include "core/printing/article_list_print.h"

#include <QSet>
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

// Rows chosen in the list, kept by what tells an article from every other
// (name, number lines, barcode, batch number and expiry date), so the
// choice still holds after the list was read again in between.
class ChosenArticles {
public:
    ChosenArticles() = default;
    ChosenArticles(const articles::ArticleList &articles, const std::vector<bool> &rows);
    std::vector<bool> rowsIn(const articles::ArticleList &articles) const;
    bool isEmpty() const { return keys_.isEmpty(); }

private:
    QSet<QString> keys_;
};

// The categories and storage places the print filters offer: each text
// once, in the order the list first shows it.
struct PrintFilterLists {
    QStringList categories;
    QStringList places;
};
PrintFilterLists printFilterLists(const articles::ArticleList &articles);

// "Artikel auswählen und drucken...": one line per row for a fixed-pitch
// check list, the name and every field padded to the longest of its kind
// and closed by "|"; with `numberFirst` the first article number column
// comes before the name.
QStringList pickListLines(const articles::ArticleList &articles, bool numberFirst);

}  // namespace morvane::printing
