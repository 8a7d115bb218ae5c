#pragma once

#include "core/articles/article_identity.h"
#include "core/booking/booking.h"
#include "core/booking/set_links.h"

#include <functional>
#include <vector>

namespace morvane::booking {

// Books one component: the article as identified, the quantity, and the
// direction of the set's booking. Answers the component's outcome.
using ComponentBooking = std::function<BookingOutcome(const articles::ArticleIdentity &, base::Decimal quantity)>;

struct SetComponentsResult {
    int booked = 0;   // components whose booking went through
    int refused = 0;  // components whose booking did not (its own message was shown)
    QString linksError;  // the links table could not be read to its end
};

// The components of the set just booked, and theirs in turn. Every key of
// the set (number lines and barcode) is looked up in the links; each
// component is booked once per booking, on the first row that carries it,
// with the set's quantity times the ratio of the record that reaches it (a
// ratio that is no number counts as 1; one of 0 or less books nothing).
// Keys of booked components join the walk, so nested sets book their own
// components and a cycle never books anything twice.
SetComponentsResult bookSetComponents(const articles::ArticleList &articles, const articles::Article &set,
                                      const std::vector<SetLink> &links, base::Decimal quantity, Direction direction,
                                      const BookingOptions &options, const base::FormatSettings &format,
                                      const ComponentBooking &book);

// The stock every set can be made of from its components in stock: for each
// article whose number is a set in the links, the smallest whole number of
// sets each component row allows. Ratios of 0 or less and ratios that are
// no numbers are left out. Passes repeat while anything changes, at most
// once per set and once more, so a cycle of sets ends. Answers the rows
// changed.
std::vector<int> computeSetQuantities(articles::ArticleList &articles, const std::vector<SetLink> &links,
                                      bool wholePieces, const base::FormatSettings &format);

enum class SetQuantitiesResult { Changed, Cancelled, AccessRefused, IoError };

// "Mögliche Mengen der Sets (verknüpfte Artikel) aus vorhandenen
// Bestandteilen errechnen...": asks message 124 first, then in one write
// phase computes and saves.
SetQuantitiesResult possibleSetQuantities(app::Workspace &ws, bool wholePieces);

}  // namespace morvane::booking
