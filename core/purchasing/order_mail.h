#pragma once

#include "core/articles/shared_access.h"
#include "core/purchasing/mailer.h"
#include "core/purchasing/order_text.h"

#include <functional>

namespace morvane::purchasing {

// What the user chose in the mail window.
enum class Review { Send, SendAll, Cancel };

// Everything an order run needs besides the workspace.
struct OrderRun {
    OrderMailSettings settings;
    OrderTextOptions options;
    Mailer *mailer = nullptr;
    QString userName;
    bool lagerneutral = false;   // order without changing "Bestellte Menge"
    bool onePiece = false;       // the scan field orders one piece
    bool automatic = false;      // started by a booking or a scan
    // Shows the mail for checking and editing; none = send as composed. It
    // runs before the write phase, so nobody waits while the user reads.
    std::function<Review(OrderMailDraft &)> review;
    // Set once the user chose "Alle Emails ohne Nachfrage senden" in a run
    // over several suppliers: the remaining mails are not shown.
    bool sendAllWithoutAsking = false;
};

// Sends one order mail and books it: the mail is checked, then (SMTP) in one
// write phase sent and booked, or (desktop mail program) the composer is
// opened and the user is asked whether the mail went out before anything is
// booked. A failed send shows message 52 with the reason and books nothing.
// After a successful SMTP send the copy goes out (its result unchecked) and
// message 53 is shown unless switched off.
OrderOutcome sendOrderMail(app::Workspace &ws, const OrderMailDraft &draft, OrderRun &run);

// "Bestell-Email an den Lieferanten...": one order for one article (also the
// automatic order after a booking and the scan field's order mode).
OrderOutcome orderArticle(app::Workspace &ws, const articles::ArticleIdentity &article, OrderRun &run);

// One order to a supplier with every article that needs ordering, or with
// the marked ones of that supplier when `marked` is given.
OrderOutcome orderFromSupplier(app::Workspace &ws, const QString &supplier, OrderRun &run,
                               const std::vector<articles::ArticleIdentity> *marked = nullptr);

// One order per supplier (first appearance in the list first); suppliers
// with nothing to order are left out. The run stops after a refusal of the
// write phase; a cancelled mail only skips its supplier.
struct SupplierOutcome {
    QString supplier;
    OrderOutcome outcome;
};
std::vector<SupplierOutcome> orderFromAllSuppliers(app::Workspace &ws, OrderRun &run,
                                                   const std::vector<articles::ArticleIdentity> *marked = nullptr);

// "Email Einstellungen" and "Text für Bestell-Email": the settings travel
// with the article file, so they are stored in a write phase like any
// change of it.
articles::SharedAccess::Change storeOrderMailSettings(app::Workspace &ws, const OrderMailSettings &settings);

// The mail of a draft as it is sent.
MailMessage mailOf(const OrderMailDraft &draft, const OrderMailSettings &settings);

}  // namespace morvane::purchasing
