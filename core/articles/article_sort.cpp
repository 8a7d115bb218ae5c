/*
 * Reorders the article list by one list column. The name column, or any column number out of
 * range, sorts by name with the barcode as tie-break. Quantity, stock and price fields sort by
 * parsed number, and the two date fields by parsed date, with unparsable values placed after the
 * parsed ones. Every other field sorts by collated text. Keys are computed once per row, a stable
 * sort orders row indexes, and the articles are then moved into that order. columnClicked keeps
 * the sort column and direction that the next sort call is given.
 */
#include "core/articles/article_sort.h"

#include "core/base/decimal.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>

namespace morvane::articles {

namespace {

QStringView upToFirstBlank(QStringView text)
{
    // Only the text before the first blank is parsed, so "12 Stk" sorts as 12.
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

// Numbers and dates: convertible values by value, the rest after them.
template <typename Value>
void sortByValue(ArticleList &articles, bool sortdir, const std::vector<std::optional<Value>> &keys)
{
    std::vector<std::size_t> order(articles.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto &ka = keys[a];
        const auto &kb = keys[b];
        // A missing key always sorts after a present one, in either direction; two missing keys
        // compare equal, so the stable sort keeps their order.
        if (!ka || !kb)
            return ka.has_value() && !kb.has_value();
        // For values, sortdir true sorts ascending.
        return sortdir ? *ka < *kb : *kb < *ka;
    });
    ArticleList sorted;
    sorted.reserve(articles.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(articles[i]));
    articles = std::move(sorted);
}

void sortByText(ArticleList &articles, bool sortdir, int field, int tieField, const QLocale &locale)
{
    QCollator collator(locale);
    // A field index of -1 stands for the name, which is stored outside the fields.
    auto textOf = [](const Article &a, int k) { return k < 0 ? QStringView(a.name) : a.view(k); };
    std::vector<QCollatorSortKey> primary;
    std::vector<QCollatorSortKey> tie;
    primary.reserve(articles.size());
    tie.reserve(articles.size());
    for (const Article &a : articles) {
        // Sort keys are built once per row from the uppercased text, so the comparator does no
        // collation work of its own.
        primary.push_back(collator.sortKey(textOf(a, field).toString().toUpper()));
        tie.push_back(collator.sortKey(textOf(a, tieField).toString().toUpper()));
    }
    std::vector<std::size_t> order(articles.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Only rows that tie on the primary text are ordered by the tie field.
        int c = primary[a].compare(primary[b]);
        if (c == 0)
            c = tie[a].compare(tie[b]);
        // For text, sortdir true sorts descending, the reverse of the value sorts.
        return sortdir ? c > 0 : c < 0;
    });
    ArticleList sorted;
    sorted.reserve(articles.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(articles[i]));
    articles = std::move(sorted);
}

}  // namespace

ArticleSort::Kind ArticleSort::kindOfField(int field)
{
    switch (field) {
    case Haltbarkeitsdatum:
    case Erstellungsdatum:
        return Kind::Date;
    case Menge:
    case Mindestbestand:
    case EkPreis:
    case VkPreis:
        return Kind::Number;
    default:
        return Kind::Text;
    }
}

void ArticleSort::sort(ArticleList &articles, int column, bool sortdir, const ColumnMap &spalte,
                       const base::FormatSettings &format)
{
    // Column 0 is the name; it and any column beyond the list sort by name, then by barcode.
    if (column <= 0 || column >= kListColumnCount) {
        sortByText(articles, sortdir, -1, Barcode, format.collationLocale);
        return;
    }
    const int field = spalte.at(column - 1);
    switch (kindOfField(field)) {
    case Kind::Number: {
        std::vector<std::optional<base::Decimal>> keys;
        keys.reserve(articles.size());
        for (const Article &a : articles)
            keys.push_back(base::Decimal::parse(upToFirstBlank(a.view(field)), format.decimalSeparator));
        sortByValue(articles, sortdir, keys);
        return;
    }
    case Kind::Date: {
        std::vector<std::optional<QDate>> keys;
        keys.reserve(articles.size());
        for (const Article &a : articles)
            keys.push_back(format.parseDate(upToFirstBlank(a.view(field))));
        sortByValue(articles, sortdir, keys);
        return;
    }
    case Kind::Text:
        sortByText(articles, sortdir, field, -1, format.collationLocale);
        return;
    }
}

// Clicking the current sort column flips the direction; a new column starts with sortdir false,
// which sorts text ascending and numbers and dates descending.
void ArticleSort::columnClicked(int column, int &sortspalte, bool &sortdir)
{
    if (column == sortspalte) {
        sortdir = !sortdir;
    } else {
        sortspalte = column;
        sortdir = false;
    }
}

}  // namespace morvane::articles
