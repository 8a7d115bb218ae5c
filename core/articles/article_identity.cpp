#include "core/articles/article_identity.h"

namespace morvane::articles {

ArticleIdentity ArticleIdentity::of(const ArticleList &list, int row)
{
    ArticleIdentity id;
    if (row < 0 || row >= int(list.size()))
        return id;
    const Article &a = list[std::size_t(row)];
    id.name = a.name;
    id.number = a.field(ArtikelNr);
    id.barcode = a.field(Barcode);
    id.batch = a.field(Chargennr);
    id.expiry = a.field(Haltbarkeitsdatum);
    id.valid = true;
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

}  // namespace morvane::articles
