/*
 * Finds rows by case-insensitive text, as a substring or as a prefix, either in one displayed
 * column or in the name and every field. searchAll collects every hit, searchNext returns the
 * first hit below a row, and ScanSearch uses searchNext for scanned texts, starting over at the
 * top whenever the text changes.
 */
#include "core/articles/article_search.h"

namespace morvane::articles {

namespace {

bool fieldMatches(QStringView field, const SearchQuery &query)
{
    return query.mustStart ? field.startsWith(query.text, Qt::CaseInsensitive)
                           : field.contains(query.text, Qt::CaseInsensitive);
}

}  // namespace

bool rowMatches(const Article &a, const SearchQuery &query, const ColumnMap &spalte)
{
    // Every text contains the empty text; a search for nothing finds nothing.
    if (query.text.isEmpty())
        return false;
    if (query.column == SearchQuery::kAllColumns) {
        if (fieldMatches(a.name, query))
            return true;
        // All stored fields are tried by field index, without going through the column map.
        for (int k = 0; k < kFieldCount; ++k)
            if (fieldMatches(a.view(k), query))
                return true;
        return false;
    }
    if (query.column == 0)
        return fieldMatches(a.name, query);
    // Column c reads the field at display position c - 1; a position or map entry outside the
    // field range matches nothing.
    if (query.column < 1 || query.column > kFieldCount)
        return false;
    const int field = spalte.at(query.column - 1);
    return field >= 0 && field < kFieldCount && fieldMatches(a.view(field), query);
}

std::vector<int> searchAll(const ArticleList &list, const SearchQuery &query, const ColumnMap &spalte)
{
    std::vector<int> hits;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (rowMatches(list[i], query, spalte))
            hits.push_back(int(i));
    return hits;
}

int searchNext(const ArticleList &list, const SearchQuery &query, const ColumnMap &spalte, int selectedRow)
{
    // With no selection (-1) the search starts at row 0, otherwise just below the selected row.
    const std::size_t start = selectedRow < 0 ? 0 : std::size_t(selectedRow) + 1;
    for (std::size_t i = start; i < list.size(); ++i)
        if (rowMatches(list[i], query, spalte))
            return int(i);
    return -1;
}

int ScanSearch::next(const ArticleList &list, const ColumnMap &spalte, const QString &text, int currentRow)
{
    // A new text discards the given row, so the search runs from the top.
    if (text != last_)
        currentRow = -1;
    last_ = text;
    SearchQuery query;
    query.text = text;
    return searchNext(list, query, spalte, currentRow);
}

}  // namespace morvane::articles
