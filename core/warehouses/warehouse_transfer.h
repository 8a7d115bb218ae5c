#pragma once

#include "core/booking/booking_operation.h"

#include <functional>
#include <vector>

namespace morvane::warehouses {

// The row of `list` that holds `article` in another warehouse: the row with
// the same identity (batch and expiry included) if there is one, else the
// first row with the same name, a shared line of "Artikel Nr." and the same
// barcode. -1 when there is none.
int findSameArticle(const articles::ArticleList &list, const articles::Article &article);

// "Artikel umbuchen zwischen diesem Didur und Didur": the chosen article of
// the current warehouse is booked as the request says, and the opposite
// movement is booked for the same article in warehouse `target`.
struct TransferRequest {
    booking::BookingRequest booking;  // the chosen article, quantity and direction in this warehouse
    int target = 0;
    // Asked instead of message 265 when the article is missing in the target
    // (Yes: copy it there with stock 0); none: message 265 is asked.
    std::optional<base::Answer> createMissing;
    // Called when a warehouse was busy after the first half was booked;
    // true = try that half again. None: the half counts as failed at once.
    std::function<bool()> retryWhenBusy;
};

enum class TransferResult {
    Transferred,     // both halves booked
    SameWarehouse,   // message 251
    NotCreated,      // missing in the target and not copied there: nothing booked
    Refused,         // the first half was not booked (its outcome says why): nothing booked
    TakenBack,       // the second half failed; the first was booked back
    TakeBackFailed,  // the second half failed and the first could not be booked back
};

struct TransferOutcome {
    TransferResult result = TransferResult::Refused;
    booking::BookingOutcome source;    // the first half
    booking::BookingOutcome target;    // the second half, when it was tried
    articles::ArticleIdentity targetArticle;  // the article in the target warehouse, once found or copied
};

// Looks the article up in the target's article file before anything is
// booked, asks message 265 there, books here, copies the article to the
// target when the user wanted it, then books there. Every booking goes
// through the booking operation with its rights, rules and prompts; no
// question is asked while a warehouse's write phase is held. `ws` stays on
// its warehouse; the caller may switch to the target afterwards.
TransferOutcome transferStock(app::Workspace &ws, const settings::Session &session, const TransferRequest &request);

enum class CopyResult { Copied, SameWarehouse, NothingChosen, Refused, IoError };

// "Kopie der markierten Artikels in einem anderen Didur erstellen...": every
// article is appended to warehouse `target` with all its fields, stock
// included, without looking for duplicates.
CopyResult copyArticles(app::Workspace &ws, const articles::ArticleList &chosen, int target);

}  // namespace morvane::warehouses
