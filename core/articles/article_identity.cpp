#include "core/articles/article_identity.h"

#include <QSet>

namespace morvane::articles {

namespace {

// Every field of the identity but the occurrence.
ArticleIdentity describing(const Article &a)
{
    ArticleIdentity id;
    id.name = a.name;
    id.number = a.field(ArtikelNr);
    id.barcode = a.field(Barcode);
    id.batch = a.field(Chargennr);
    id.expiry = a.field(Haltbarkeitsdatum);
    id.valid = true;
    return id;
}

}  // namespace

ArticleIdentity ArticleIdentity::of(const ArticleList &list, int row)
{
    if (row < 0 || row >= int(list.size()))
        return {};
    ArticleIdentity id = describing(list[std::size_t(row)]);
    for (int i = 0; i < row; ++i)
        if (id.describes(list[std::size_t(i)]))
            ++id.occurrence;
    return id;
}

bool ArticleIdentity::describes(const Article &a) const
{
    return valid && a.name == name && a.field(ArtikelNr) == number && a.field(Barcode) == barcode
        && a.field(Chargennr) == batch && a.field(Haltbarkeitsdatum) == expiry;
}

int ArticleIdentity::find(const ArticleList &list) const
{
    int last = -1;
    int seen = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!describes(list[i]))
            continue;
        if (seen++ == occurrence)
            return int(i);
        last = int(i);
    }
    return last;
}

namespace {

// The fields of an identity as one hash key, made in one allocation; each
// is preceded by its length (two code units) so no content can imitate
// another split.
QString keyOf(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView part : parts)
        size += 2 + part.size();
    QString key;
    key.reserve(size);
    for (QStringView part : parts) {
        key += QChar(char16_t(part.size() >> 16));
        key += QChar(char16_t(part.size() & 0xFFFF));
        key += part;
    }
    return key;
}

QString keyOf(const Article &a)
{
    return keyOf({a.name, a.view(ArtikelNr), a.view(Barcode), a.view(Chargennr), a.view(Haltbarkeitsdatum)});
}

}  // namespace

std::vector<ArticleIdentity> identitiesOf(const ArticleList &list)
{
    std::vector<ArticleIdentity> out;
    out.reserve(list.size());
    QHash<QString, int> seen;
    for (const Article &a : list) {
        ArticleIdentity id = describing(a);
        id.occurrence = seen[keyOf(a)]++;
        out.push_back(std::move(id));
    }
    return out;
}

std::vector<ArticleIdentity> identitiesOf(const ArticleList &list, const std::vector<int> &rows)
{
    std::vector<ArticleIdentity> out;
    out.reserve(rows.size());
    if (rows.empty())
        return out;
    // Only rows whose name is among the chosen ones can count towards an
    // occurrence; the others are passed over without building their key.
    QSet<QString> names;
    QHash<QString, int> seen;  // per key of a chosen row: equal rows so far
    for (int row : rows) {
        names.insert(list[std::size_t(row)].name);
        seen.insert(keyOf(list[std::size_t(row)]), 0);
    }
    auto chosen = rows.begin();
    for (int i = 0; i <= rows.back(); ++i) {
        const Article &a = list[std::size_t(i)];
        if (!names.contains(a.name))
            continue;
        const auto it = seen.find(keyOf(a));
        if (it == seen.end())
            continue;
        if (i == *chosen) {
            ArticleIdentity id = describing(a);
            id.occurrence = it.value();
            out.push_back(std::move(id));
            ++chosen;
        }
        ++it.value();
    }
    return out;
}

ArticleIdentityIndex::ArticleIdentityIndex(const ArticleList &list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        rows_[keyOf(list[i])].push_back(int(i));
}

int ArticleIdentityIndex::find(const ArticleIdentity &id) const
{
    if (!id.valid)
        return -1;
    const auto it = rows_.constFind(keyOf({id.name, id.number, id.barcode, id.batch, id.expiry}));
    if (it == rows_.constEnd() || it->empty())
        return -1;
    return id.occurrence < int(it->size()) ? (*it)[std::size_t(id.occurrence)] : it->back();
}

}  // namespace morvane::articles
