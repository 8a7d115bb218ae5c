#pragma once

#include "core/booking/booking.h"
#include "core/booking/booking_prompts.h"

namespace morvane::booking {

// Everything the booking button needs besides the workspace: the article as
// it was chosen, the quantity field, the direction, the user, the menu
// options and prompt switches, and the prompt dialogs' memory.
struct BookingRequest {
    articles::ArticleIdentity article;
    base::Decimal quantity;
    Direction direction = Direction::Issue;
    QString userName;
    BookingOptions options;
    PromptSwitches switches;
    PromptMemory *memory = nullptr;  // none: the dialogs start empty and forget
    app::ProcessLauncher *launcher = nullptr;
    QString barcodefilename;      // the scanner file being read, for the journal
    bool autostellplatz = false;  // the storage place was scanned: memory's place, not asked
    bool alsverkauf = false;  // booked out from an invoice as a sale
    // A sale at the till: recorded as "V"/"S" with its payment kind and the
    // till's own price; the article's "VK Preis" stays as it is.
    bool tillSale = false;
    QString paymentKind;
    std::optional<base::Decimal> unitPrice;   // gross price per piece as sold
    std::optional<base::Decimal> lineAmount;  // what the row cost after the discount
    // A set books its components after itself (the links table).
    bool withSetComponents = true;
    // A booking by a program function: the prompts are skipped, but for the
    // storage place when it is needed.
    bool autobooking = false;
    bool autobookingneedstellplatz = false;
    // The journal values an automatic booking takes as given (an import
    // line's columns, the inventory's customer).
    struct AutoValues {
        QString customer, costCentre, serialNo, lieferdate, supplier;
        QString batch;  // with lieferscheineerfassen only
    } autoValues;
    // A receipt from "Lieferscheine erfassen": no batch or delivery-date
    // prompt; date, supplier and batch are the window's (autoValues).
    bool lieferscheineerfassen = false;
};

// "Abgang/Zugang buchen": quantity and rights, the prompts through the
// workspace's prompter (all of them before the write phase), buche with the
// article found again by its identity, message 39 between phases, the
// components of a set (each a booking of its own), and the quantity reset.
// The outcome carries what the caller acts on: the label and order-mail
// wishes, and the quantity field and direction to show.
// The main window, the article dialog, batch inputs and morvane-cli all
// book through it.
BookingOutcome bookChosenArticle(app::Workspace &ws, const settings::Session &session, const BookingRequest &request);

// A wish the caller could not act on (a label where nothing prints labels,
// an order mail until mails exist) is noted in the protocol instead of
// being dropped silently.
void noteSkippedWishes(app::Workspace &ws, const BookingOutcome &outcome);

}  // namespace morvane::booking
