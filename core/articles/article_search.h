#pragma once

#include "core/articles/article.h"
#include "core/articles/column_map.h"

#include <QString>

#include <vector>

namespace morvane::articles {

// What the search window asks for. The column is a list column as the user
// sees it: 0 the name, c >= 1 the field shown at display position c - 1;
// kAllColumns searches every column.
struct SearchQuery {
    static constexpr int kAllColumns = -1;
    QString text;
    int column = kAllColumns;
    bool mustStart = false;  // "Feld muss mit dem Suchbegriff beginnen"
};

// Upper and lower case are the same to the search.
bool rowMatches(const Article &article, const SearchQuery &query, const ColumnMap &spalte);

// Every matching row, in list order.
std::vector<int> searchAll(const ArticleList &list, const SearchQuery &query, const ColumnMap &spalte);

// "Weitersuchen": the first match after `selectedRow` (from the top when
// nothing is selected); -1 when no row below matches. It does not wrap, so
// after the last hit nothing is selected.
int searchNext(const ArticleList &list, const SearchQuery &query, const ColumnMap &spalte, int selectedRow);

// The scan field used as a search field: every scanned text is searched in
// all columns from the row after the current one. A text other than the last
// one starts again at the top.
class ScanSearch {
public:
    // The row to select, -1 for none.
    int next(const ArticleList &list, const ColumnMap &spalte, const QString &text, int currentRow);
    const QString &lastText() const { return last_; }

private:
    QString last_;
};

}  // namespace morvane::articles
