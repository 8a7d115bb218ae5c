/*
 * Moves an article between places as two automatic bookings, each needing a bin: first in the
 * requested direction, then the opposite one, with set components and the stock-based choice of
 * direction switched off. If the second booking fails, the first is undone and the user is told
 * whether that worked. fieldDirection ends as the request's direction, or as the second booking's
 * after success.
 */
#include "core/booking/place_move.h"

namespace morvane::booking {

PlaceMoveOutcome moveToOtherPlace(app::Workspace &ws, const settings::Session &session, BookingRequest request)
{
    PlaceMoveOutcome out;
    out.fieldDirection = request.direction;
    request.autobooking = true;
    request.autobookingneedstellplatz = true;
    // A move changes no stock: the components of a set stay where they are.
    request.withSetComponents = false;
    request.options.autoDirectionByStock = false;
    request.options.quantityReset = QuantityReset::Keep;

    out.first = bookChosenArticle(ws, session, request);
    // A first booking that did not go through needs no undo; second keeps its default.
    if (out.first.result != BookingResult::Booked)
        return out;

    BookingRequest second = request;
    // Opposite to the direction the first booking reports, not to the request's.
    second.direction = out.first.direction == Direction::Issue ? Direction::Receipt : Direction::Issue;
    out.second = bookChosenArticle(ws, session, second);
    if (out.second.result == BookingResult::Booked) {
        out.fieldDirection = second.direction;
        return out;
    }
    // Undoes the first booking from its record; bookedBack picks the message and its icon.
    const BookingOutcome back = UndoBooking(ws, session, request.options, out.first.record, request.userName,
                                            request.launcher);
    out.bookedBack = back.result == BookingResult::Booked;
    i18n::Translator &t = ws.translator;
    const QString text =
        out.bookedBack
            ? t.translate(QStringLiteral("Die Umbuchung wurde nicht abgeschlossen. Die erste Buchung wurde zurückgebucht."))
            : t.translate(QStringLiteral("Die Umbuchung wurde nicht abgeschlossen, und die erste Buchung konnte nicht "
                                         "zurückgebucht werden. Bitte prüfen Sie den Bestand."));
    ws.prompter->inform({0, text, {}, out.bookedBack ? base::Icon::Information : base::Icon::Error});
    return out;
}

}  // namespace morvane::booking
