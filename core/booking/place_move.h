#pragma once

#include "core/booking/booking_operation.h"

namespace morvane::booking {

// "Artikel auf anderen Stellplatz buchen": the quantity of the chosen
// article leaves one bin and arrives on another, as two bookings that each
// ask for their bin. The second booking runs only when the first was booked;
// when the second does not go through, the first is booked back onto its
// bin and the user is told.
struct PlaceMoveOutcome {
    BookingOutcome first;
    BookingOutcome second;
    bool bookedBack = false;  // the first booking was taken back
    // The direction the main window shows afterwards: the opposite one when
    // the move went through.
    Direction fieldDirection = Direction::Issue;
    bool moved() const { return second.result == BookingResult::Booked; }
};

PlaceMoveOutcome moveToOtherPlace(app::Workspace &ws, const settings::Session &session, BookingRequest request);

}  // namespace morvane::booking
