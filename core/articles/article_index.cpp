/*
 * Answers scan lookups from hash indexes that map case-folded values (barcode, each line of
 * "Artikel Nr.", "Barcode 2", supplier number, name) to chains of rows, while matchArticle checks
 * a single article directly by the same rules. The index is built in one pass over the list;
 * matches() gathers hits from every map, then keeps one hit per row, the one with the lowest rank.
 * ArticleIndexCache holds one index and rebuilds it when the list's storage, size or file stamp
 * changes. After each lookup it checks every hit against the live row and rebuilds once if any hit
 * disagrees.
 */
#include "core/articles/article_index.h"

#include "core/articles/article_numbers.h"

#include <algorithm>

namespace morvane::articles {

namespace {

// Both add and matches build keys through this, so lookups ignore case as long as the two sides
// fold alike.
QString key(QStringView text) { return text.toString().toCaseFolded(); }

bool sameText(QStringView a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One rule pass (barcode, number line, barcode 2, supplier number) for one code.
std::optional<MatchBy> directMatch(const Article &a, const QString &code, bool supplierNumber)
{
    // The order of these checks decides which rule is reported when several fields of one article
    // equal the code.
    if (sameText(a.view(Barcode), code))
        return MatchBy::Barcode;
    const QStringView numbers = a.view(ArtikelNr);
    for (const QString &line : numberLines(numbers.toString())) {
        if (sameText(line, code))
            return MatchBy::Number;
    }
    if (sameText(a.view(Barcode2), code))
        return MatchBy::Barcode2;
    if (supplierNumber && sameText(a.view(LieferantenArtikelNr), code))
        return MatchBy::SupplierNumber;
    return std::nullopt;
}

// Plain matches rank 0 to 3 in enum order and leading-zero matches 4 to 7, so a plain "Barcode 2"
// hit (2) beats a leading-zero barcode hit (4).
int rank(const ArticleMatch &m) { return (m.leadingZero ? 4 : 0) + int(m.by); }

}  // namespace

std::optional<ArticleMatch> matchArticle(const Article &article, const QString &code, bool supplierNumber)
{
    // The row stays -1 here; only the caller knows where the article sits.
    if (const auto by = directMatch(article, code, supplierNumber))
        return ArticleMatch{-1, *by, false};
    // A 12-character code is tried again with a "0" in front, e.g. "123456789012" as
    // "0123456789012", and only when no plain rule matched.
    if (code.size() == 12) {
        if (const auto by = directMatch(article, u'0' + code, supplierNumber))
            return ArticleMatch{-1, *by, true};
    }
    return std::nullopt;
}

void ArticleIndex::add(Map &map, QStringView text, int row)
{
    // Empty values are never indexed, so an empty field cannot be found by any code.
    if (text.isEmpty())
        return;
    Chain &chain = map[key(text)];
    // Rows are added in ascending order, so a repeat for the same row can only be the chain's
    // tail; checking the tail alone is enough.
    if (chain.tail >= 0 && nodes_[std::size_t(chain.tail)].row == row)
        return;  // two equal number lines of one row
    // Each new node goes at the end of the chain, which keeps every chain in list order.
    const int node = int(nodes_.size());
    nodes_.push_back({row, -1});
    if (chain.tail >= 0)
        nodes_[std::size_t(chain.tail)].next = node;
    else
        chain.head = node;
    chain.tail = node;
}

ArticleIndex::ArticleIndex(const ArticleList &list) : rowCount_(list.size())
{
    const auto reserve = qsizetype(list.size());
    barcode_.reserve(reserve);
    number_.reserve(reserve);
    name_.reserve(reserve);
    // Three nodes per row is only a starting size; push_back grows the vector beyond it.
    nodes_.reserve(list.size() * 3);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &a = list[i];
        const int row = int(i);
        add(barcode_, a.view(Barcode), row);
        const QStringView numbers = a.view(ArtikelNr);
        // The field is split only when it holds a line break; otherwise it is indexed whole,
        // without the copy that numberLines makes.
        if (numbers.contains(u'\n') || numbers.contains(u'\r')) {
            for (const QString &line : numberLines(numbers.toString()))
                add(number_, line, row);
        } else {
            add(number_, numbers, row);
        }
        add(barcode2_, a.view(Barcode2), row);
        add(supplier_, a.view(LieferantenArtikelNr), row);
        add(name_, a.name, row);
    }
}

void ArticleIndex::collect(const Map &map, const QString &k, MatchBy by, bool leadingZero,
                           std::vector<ArticleMatch> &found) const
{
    const auto it = map.constFind(k);
    if (it == map.cend())
        return;
    // Follows next links from head until -1, appending one hit per node in list order.
    for (int node = it->head; node >= 0; node = nodes_[std::size_t(node)].next)
        found.push_back({nodes_[std::size_t(node)].row, by, leadingZero});
}

std::vector<ArticleMatch> ArticleIndex::matches(const QString &code, bool supplierNumber) const
{
    std::vector<ArticleMatch> found;
    if (code.isEmpty())
        return found;
    auto collectAll = [&](const QString &text, bool leadingZero) {
        const QString k = key(text);
        collect(barcode_, k, MatchBy::Barcode, leadingZero, found);
        collect(number_, k, MatchBy::Number, leadingZero, found);
        collect(barcode2_, k, MatchBy::Barcode2, leadingZero, found);
        if (supplierNumber)
            collect(supplier_, k, MatchBy::SupplierNumber, leadingZero, found);
    };
    // All plain hits come first, then the leading-zero ones, so hits from several maps arrive
    // unordered by row.
    collectAll(code, false);
    if (code.size() == 12)
        collectAll(u'0' + code, true);
    // Each row once, by the first rule it matches, in list order.
    std::stable_sort(found.begin(), found.end(), [](const ArticleMatch &a, const ArticleMatch &b) {
        return a.row != b.row ? a.row < b.row : rank(a) < rank(b);
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const ArticleMatch &a, const ArticleMatch &b) { return a.row == b.row; }),
                found.end());
    return found;
}

std::vector<int> ArticleIndex::rowsNamed(const QString &name) const
{
    std::vector<ArticleMatch> found;
    // Only the rows of the collected hits are used; their rule and zero flag are dropped.
    collect(name_, key(name), MatchBy::Barcode, false, found);
    std::vector<int> rows;
    for (const ArticleMatch &m : found)
        rows.push_back(m.row);
    return rows;
}

const ArticleIndex &ArticleIndexCache::index(const ArticleList &list, const base::FileStamp &stamp)
{
    // A different data pointer or size means the list was replaced or reallocated, and a different
    // stamp means the file changed; any of these, or no build yet, causes a rebuild.
    if (!built_ || data_ != list.data() || size_ != list.size() || !(stamp_ == stamp)) {
        index_ = ArticleIndex(list);
        data_ = list.data();
        size_ = list.size();
        stamp_ = stamp;
        built_ = true;
        ++builds_;
    }
    return index_;
}

void ArticleIndexCache::adopt(const ArticleList &list, const base::FileStamp &stamp)
{
    // Only the stamp moves forward, and only while the same storage and size are held; any other
    // list is rebuilt by the next index() call.
    if (built_ && data_ == list.data() && size_ == list.size())
        stamp_ = stamp;
}

std::vector<ArticleMatch> ArticleIndexCache::matches(const ArticleList &list, const base::FileStamp &stamp,
                                                     const QString &code, bool supplierNumber)
{
    std::vector<ArticleMatch> found = index(list, stamp).matches(code, supplierNumber);
    // Each hit is checked again against the row as it is now, with the same rule and zero flag, to
    // catch values edited since the build.
    const bool stale = std::any_of(found.begin(), found.end(), [&](const ArticleMatch &m) {
        const auto now = matchArticle(list[std::size_t(m.row)], code, supplierNumber);
        return !now || now->by != m.by || now->leadingZero != m.leadingZero;
    });
    if (stale) {
        // Clearing built_ forces the rebuild even though pointer, size and stamp still agree.
        built_ = false;
        found = index(list, stamp).matches(code, supplierNumber);
    }
    return found;
}

}  // namespace morvane::articles
