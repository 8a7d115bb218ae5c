#pragma once

#include "core/articles/article.h"

#include <QHash>
#include <QString>

#include <vector>

namespace morvane::articles {

// What tells one row of the article list from every other, taken when the
// user chooses the row. A row index is only good until the list is re-read
// (another workstation saved, a timer, a dialog in between); the identity
// finds the same article again afterwards.
//
// Batch rows of one article share name, numbers and barcode, so the batch
// number and the expiry date belong to the identity. Rows that are equal in
// all of these are told apart by their position among each other.
struct ArticleIdentity {
    QString name;
    QString number;  // "Artikel Nr." with all its lines
    QString barcode;
    QString batch;   // "Chargennr."
    QString expiry;  // "Haltbarkeitsdatum"
    int occurrence = 0;  // among the rows equal in all of the above, in list order
    bool valid = false;  // false: nothing was chosen

    // The identity of row `row`; an invalid identity when there is no such row.
    static ArticleIdentity of(const ArticleList &list, int row);

    // The same fields, the occurrence left aside.
    bool describes(const Article &article) const;

    // The row that holds this article now; -1 when it is gone. When equal
    // rows were removed, the last of the remaining ones stands for it: they
    // cannot be told apart.
    int find(const ArticleList &list) const;

    friend bool operator==(const ArticleIdentity &, const ArticleIdentity &) = default;
};

// The identities of every row, and their rows found again in another list,
// for operations that keep many of them: one pass each, not one per row.
std::vector<ArticleIdentity> identitiesOf(const ArticleList &list);
// The identities of the given rows (ascending, each in the list), in one pass
// up to the last of them.
std::vector<ArticleIdentity> identitiesOf(const ArticleList &list, const std::vector<int> &rows);

class ArticleIdentityIndex {
public:
    explicit ArticleIdentityIndex(const ArticleList &list);
    // As ArticleIdentity::find in the list the index was built on.
    int find(const ArticleIdentity &id) const;

private:
    QHash<QString, std::vector<int>> rows_;
};

}  // namespace morvane::articles
