#pragma once

#include "core/articles/article.h"
#include "core/base/file_stamp.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace morvane::articles {

// Which value of a row a scanned code matched, in the order the scan tries
// them. A code of 12 characters also matches a stored 13-character code that
// is "0" followed by it (a 12-digit reading of an EAN-13 with a leading zero).
enum class MatchBy { Barcode, Number, Barcode2, SupplierNumber };

struct ArticleMatch {
    int row = -1;
    MatchBy by = MatchBy::Barcode;
    bool leadingZero = false;  // matched as "0" + code
    friend bool operator==(const ArticleMatch &, const ArticleMatch &) = default;
};

// How a code matches one article, compared case-insensitively: "Barcode", a
// line of "Artikel Nr.", "Barcode 2" and, when asked for, the supplier's
// article number; then the same with a leading "0" for a 12-character code.
std::optional<ArticleMatch> matchArticle(const Article &article, const QString &code, bool supplierNumber);

// Hash indexes over the article list, built in one pass whenever the list is
// read, so a scan finds its article without walking 100,000 rows.
class ArticleIndex {
public:
    ArticleIndex() = default;
    explicit ArticleIndex(const ArticleList &list);

    // Every row that matches the code, in list order, each row once with the
    // first rule it matches by. An empty code matches nothing.
    std::vector<ArticleMatch> matches(const QString &code, bool supplierNumber) const;
    // Rows whose name equals the text (case-insensitively), in list order.
    std::vector<int> rowsNamed(const QString &name) const;
    std::size_t rowCount() const { return rowCount_; }

private:
    // Rows of one key as a chain through nodes_, in list order: one hash
    // entry per distinct key and no allocation per row.
    struct Chain {
        int head = -1;
        int tail = -1;
    };
    struct Node {
        int row;
        int next;
    };
    using Map = QHash<QString, Chain>;
    void add(Map &map, QStringView text, int row);
    void collect(const Map &map, const QString &key, MatchBy by, bool leadingZero,
                 std::vector<ArticleMatch> &found) const;

    Map barcode_, number_, barcode2_, supplier_, name_;
    std::vector<Node> nodes_;
    std::size_t rowCount_ = 0;
};

// The index of the list the workspace holds now. It is rebuilt when the list
// was read again or saved (the file's stamp changed) or replaced; a row that
// was edited in place without a save is caught when its entry no longer
// matches, and the index is then built afresh.
class ArticleIndexCache {
public:
    std::vector<ArticleMatch> matches(const ArticleList &list, const base::FileStamp &stamp, const QString &code,
                                      bool supplierNumber);
    const ArticleIndex &index(const ArticleList &list, const base::FileStamp &stamp);
    // Our own booking saved the list without touching any looked-up value
    // (stock, dates, batch): the index stays good for the new file stamp,
    // unless the list was read anew meanwhile.
    void adopt(const ArticleList &list, const base::FileStamp &stamp);
    int builds() const { return builds_; }

private:
    ArticleIndex index_;
    const Article *data_ = nullptr;
    std::size_t size_ = 0;
    base::FileStamp stamp_ = base::FileStamp::unknown();
    bool built_ = false;
    int builds_ = 0;
};

}  // namespace morvane::articles
