#include "core/articles/article_index.h"

#include "core/articles/article_numbers.h"

#include <algorithm>

namespace morvane::articles {

namespace {

QString key(QStringView text) { return text.toString().toCaseFolded(); }

bool sameText(QStringView a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One rule pass (barcode, number line, barcode 2, supplier number) for one code.
std::optional<MatchBy> directMatch(const Article &a, const QString &code, bool supplierNumber)
{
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

int rank(const ArticleMatch &m) { return (m.leadingZero ? 4 : 0) + int(m.by); }

}  // namespace

std::optional<ArticleMatch> matchArticle(const Article &article, const QString &code, bool supplierNumber)
{
    if (const auto by = directMatch(article, code, supplierNumber))
        return ArticleMatch{-1, *by, false};
    if (code.size() == 12) {
        if (const auto by = directMatch(article, u'0' + code, supplierNumber))
            return ArticleMatch{-1, *by, true};
    }
    return std::nullopt;
}

ArticleIndex::ArticleIndex(const ArticleList &list) : rowCount_(list.size())
{
    const auto reserve = qsizetype(list.size());
    barcode_.reserve(reserve);
    number_.reserve(reserve);
    name_.reserve(reserve);
    auto add = [](Map &map, QStringView text, int row) {
        if (text.isEmpty())
            return;
        std::vector<int> &rows = map[key(text)];
        if (rows.empty() || rows.back() != row)
            rows.push_back(row);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &a = list[i];
        const int row = int(i);
        add(barcode_, a.view(Barcode), row);
        const QStringView numbers = a.view(ArtikelNr);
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

std::vector<ArticleMatch> ArticleIndex::matches(const QString &code, bool supplierNumber) const
{
    std::vector<ArticleMatch> found;
    if (code.isEmpty())
        return found;
    auto collect = [&](const QString &text, bool leadingZero) {
        const QString k = key(text);
        auto from = [&](const Map &map, MatchBy by) {
            const auto it = map.constFind(k);
            if (it == map.cend())
                return;
            for (int row : *it)
                found.push_back({row, by, leadingZero});
        };
        from(barcode_, MatchBy::Barcode);
        from(number_, MatchBy::Number);
        from(barcode2_, MatchBy::Barcode2);
        if (supplierNumber)
            from(supplier_, MatchBy::SupplierNumber);
    };
    collect(code, false);
    if (code.size() == 12)
        collect(u'0' + code, true);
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
    const auto it = name_.constFind(key(name));
    return it == name_.cend() ? std::vector<int>{} : *it;
}

const ArticleIndex &ArticleIndexCache::index(const ArticleList &list, const base::FileStamp &stamp)
{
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

std::vector<ArticleMatch> ArticleIndexCache::matches(const ArticleList &list, const base::FileStamp &stamp,
                                                     const QString &code, bool supplierNumber)
{
    std::vector<ArticleMatch> found = index(list, stamp).matches(code, supplierNumber);
    const bool stale = std::any_of(found.begin(), found.end(), [&](const ArticleMatch &m) {
        const auto now = matchArticle(list[std::size_t(m.row)], code, supplierNumber);
        return !now || now->by != m.by || now->leadingZero != m.leadingZero;
    });
    if (stale) {
        built_ = false;
        found = index(list, stamp).matches(code, supplierNumber);
    }
    return found;
}

}  // namespace morvane::articles
