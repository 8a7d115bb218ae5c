#pragma once

#include "core/app/workspace.h"
#include "core/articles/article_identity.h"
#include "core/articles/list_calculations.h"
#include "core/base/decimal.h"

#include <vector>

namespace morvane::articles {

// What a change of the article list came to. Every one of them runs in a
// write phase and is saved at once, so that the next change detection
// (another workstation saved) cannot throw it away.
enum class ListChangeResult {
    Saved,
    Cancelled,  // the user said No, or there was nothing to do
    Refused,    // another workstation holds the write phase
    IoError,    // the article file could not be written; the list is as before
    NotFound,   // the chosen article is gone after the list was re-read
};

// "Produkt aus zwei Spalten bilden" over every article, with the products
// the options hold; then the options are saved.
ListChangeResult applyProductsToAll(app::Workspace &ws);

// "Werte addieren" over every article: each group of equal keys gets the sum
// of its value field. One pass to sum and one to write.
void applyGroupSumsToAll(ArticleList &list, const GroupSumRule &rule, const base::FormatSettings &format);
ListChangeResult applyGroupSumsToAll(app::Workspace &ws, const GroupSumRule &rule);

// "Preise der markierten Artikel anpassen".
struct PriceAdjustment {
    bool raiseEk = false;       // "EK Preise erhöhen um %:"
    base::Decimal ekPercent;
    bool raiseVk = false;       // "VK Preise erhöhen um %:"
    base::Decimal vkPercent;
    bool vkFromEk = false;      // "VK Preise berechnen aus EK Preis plus %:"
    base::Decimal vkFromEkPercent;
};
// The prices of one article; a price that is not a number stays as it is.
// "Wert" and "Gesamt-VK" follow the new prices, so the stock value never
// sums stale values.
void adjustPrices(Article &article, const PriceAdjustment &adjustment, const base::FormatSettings &format);
ListChangeResult adjustPrices(app::Workspace &ws, const std::vector<ArticleIdentity> &marked,
                              const PriceAdjustment &adjustment);

// "Alle Bestände auf 0 setzen": messages 30 and 189 are asked first, then
// every quantity (and on the second Yes every minimum) becomes "0" in one
// write phase. No booking and no protocol line.
ListChangeResult resetAllStock(app::Workspace &ws);

// Runs `change` on the whole list inside a write phase and saves.
ListChangeResult changeAll(app::Workspace &ws, const std::function<void()> &change);
// Runs `change` on the row of `id` inside a write phase and saves. `row`
// receives the row it changed (the identity may change with the article).
ListChangeResult changeArticle(app::Workspace &ws, const ArticleIdentity &id,
                               const std::function<void(Article &)> &change, int *row = nullptr);

}  // namespace morvane::articles
