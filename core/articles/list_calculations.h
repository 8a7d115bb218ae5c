#pragma once

#include "core/articles/article.h"
#include "core/base/format_settings.h"

#include <vector>

namespace morvane::settings {
struct Options;
}

namespace morvane::articles {

// "Werte addieren": the sum of one field over all articles that share a key,
// written into a target field of each of them. Fields by internal number.
struct GroupSumRule {
    bool enabled = false;       // "Werte addieren"
    int keyField = ArtikelNr;   // "Bei gleichen Wert in dieser Spalte:"
    int valueField = Menge;     // "Diese Spalte all dieser Artikel addieren:"
    int targetField = FreieSpalte1;  // "Und in dieser Spalte ablegen:"
    bool skipEmptyKey = false;  // "Nicht addieren, wenn die Spalte leer ist"
};

// "Produkt aus zwei Spalten bilden": the enabled products of the options
// applied to one article; a factor that is not a number gives "0".
void applyProducts(const settings::Options &options, Article &article, const base::FormatSettings &format);

// A field one of the calculations changed, with what it held before, so that
// a failed save can put it back.
struct FieldChange {
    std::size_t row;
    int field;
    QString before;
};

// "Werte addieren" for the group of one row: every row whose key equals that
// row's key gets the sum of the value field (values that are not numbers
// count nothing), in the shortest number form. For an empty key with
// "Nicht addieren, wenn die Spalte leer ist" only that row's target is
// emptied. Answers what changed.
std::vector<FieldChange> applyGroupSum(ArticleList &list, const GroupSumRule &rule, std::size_t row,
                                       const base::FormatSettings &format);

// Puts back what a calculation changed, newest change first.
void undoChanges(ArticleList &list, const std::vector<FieldChange> &changes);

}  // namespace morvane::articles
