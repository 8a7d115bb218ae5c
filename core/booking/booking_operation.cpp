/*
 * Books one chosen article the way the booking button does. bookChosenArticle first checks the
 * quantity, the direction's right and the article's identity. bookWithPrompts then runs the prompt
 * dialogs and passes the answers to bookAskingFirst for the write phase. After a successful
 * booking, a set's components book through bookWithPrompts one at a time, and the menu's quantity
 * reset decides what the quantity field shows next. noteSkippedWishes logs a booked outcome's
 * label and order-mail wishes to the protocol.
 */
#include "core/booking/booking_operation.h"

#include "core/booking/set_booking.h"

namespace morvane::booking {

namespace {

// The booking of the chosen article alone: its prompts, then buche. The set
// components book through here too, each with prompts of its own.
BookingOutcome bookWithPrompts(app::Workspace &ws, const settings::Session &session, const BookingRequest &request)
{
    // out starts with the request's direction and quantity, so every early return still tells the
    // caller what to show in the fields.
    BookingOutcome out;
    out.direction = out.fieldDirection = request.direction;
    out.fieldQuantity = request.quantity;
    // The article is looked up again by its identity; if its row is gone, informArticleGone
    // reports it and nothing is booked.
    const int row = request.article.find(ws.articles);
    if (row < 0) {
        informArticleGone(ws, request.article);
        return out;
    }

    // The prompts are answered before the write phase opens, so no other
    // workstation waits while somebody types. They see the article as it
    // was chosen; the list may be re-read while a dialog is open.
    PromptRequest prompt;
    prompt.article = ws.articles[std::size_t(row)];
    prompt.quantity = request.quantity;
    prompt.direction = request.direction;
    prompt.autobooking = request.autobooking;
    prompt.autobookingneedstellplatz = request.autobookingneedstellplatz;
    prompt.autostellplatz = request.autostellplatz;
    prompt.lieferscheineerfassen = request.lieferscheineerfassen;
    prompt.cashRegisterVisible = request.tillSale;
    // At a till sale, a customer or cost centre that is already given keeps applies() from asking
    // for it.
    prompt.cashRegisterAsksCustomer = request.tillSale && !request.autoValues.customer.isEmpty();
    prompt.cashRegisterAsksCostCentre = request.tillSale && !request.autoValues.costCentre.isEmpty();
    PromptMemory scratch;
    // Without memory from the caller, a local scratch memory is used, so the answers are lost when
    // this call returns.
    PromptMemory &memory = request.memory ? *request.memory : scratch;
    const PromptAnswers answers = BookingPrompts(ws, request.options, request.switches, memory).run(prompt);
    if (answers.status != PromptStatus::Answered) {
        // Cancelled maps to Cancelled; any other unanswered status, such as an unreadable journal,
        // maps to IoError.
        out.result = answers.status == PromptStatus::Cancelled ? BookingResult::Cancelled : BookingResult::IoError;
        return out;
    }

    BookingContext context;
    context.article = request.article;
    // The quantity prompt may change both quantity and direction, so the answered values are
    // booked, not the request's.
    context.quantity = answers.quantity;
    context.direction = answers.direction;
    context.userName = request.userName;
    context.prompts = &answers;
    context.launcher = request.launcher;
    context.autobooking = request.autobooking;
    context.customer = request.autoValues.customer;
    context.costCentre = request.autoValues.costCentre;
    context.serialNo = request.autoValues.serialNo;
    context.lieferdate = request.autoValues.lieferdate;
    context.supplier = request.autoValues.supplier;
    context.lieferscheineerfassen = request.lieferscheineerfassen;
    context.batch = request.autoValues.batch;
    context.barcodefilename = request.barcodefilename;
    context.alsverkauf = request.alsverkauf;
    context.cashRegisterVisible = request.tillSale;
    context.paymentKind = request.paymentKind;
    context.unitPrice = request.unitPrice;
    context.lineAmount = request.lineAmount;
    // bookAskingFirst's outcome replaces out entirely, so the field values are set again from the
    // answers afterwards.
    out = bookAskingFirst(ws, session, request.options, context);
    out.fieldQuantity = answers.quantity;
    out.fieldDirection = answers.direction;
    return out;
}

}  // namespace

BookingOutcome bookChosenArticle(app::Workspace &ws, const settings::Session &session, const BookingRequest &request)
{
    BookingOutcome out;
    out.direction = out.fieldDirection = request.direction;
    out.fieldQuantity = request.quantity;
    // Example: a quantity of 0 or -2 shows message 123 before any right is checked.
    if (request.quantity.isZero() || request.quantity.isNegative()) {
        ws.inform(123, base::Icon::Error);
        return out;
    }
    // An issue needs the right to lower quantities, and a receipt needs the right to raise them.
    const int right = request.direction == Direction::Issue ? settings::RightMengeVerringern
                                                            : settings::RightMengeErhoehen;
    if (!settings::Rights(ws.options, session).mayChange(right)) {
        ws.inform(50, base::Icon::Error);
        out.result = BookingResult::Refused;
        return out;
    }
    // An invalid identity is reported only through noArticle, with no message here.
    if (!request.article.valid) {
        out.noArticle = true;
        return out;
    }
    out = bookWithPrompts(ws, session, request);
    // Components and the quantity reset follow only once the set itself is booked.
    if (out.result != BookingResult::Booked)
        return out;

    if (request.withSetComponents) {
        const int row = request.article.find(ws.articles);
        if (row >= 0) {
            const articles::Article set = ws.articles[std::size_t(row)];
            const articles::ArticleList list = ws.articles;
            // Components take the answered quantity and direction. Each part is a copy of the
            // request, with the same user, options and prompt memory, and runs prompts of its own.
            bookSetComponents(list, set, readSetLinks(ws), out.fieldQuantity, out.direction, request.options,
                              ws.format, [&](const articles::ArticleIdentity &component, base::Decimal quantity) {
                                  BookingRequest part = request;
                                  part.article = component;
                                  part.quantity = quantity;
                                  part.direction = out.direction;
                                  return bookWithPrompts(ws, session, part);
                              });
            // The components' bookings may have re-read the list.
            out.row = request.article.find(ws.articles);
        }
    }

    // Example: with OneAndIssue, a receipt of 5 leaves the field showing 1 and the direction
    // switched to Issue.
    switch (request.options.quantityReset) {
    case QuantityReset::Keep: break;
    case QuantityReset::Zero: out.fieldQuantity = base::Decimal(); break;
    case QuantityReset::One: out.fieldQuantity = base::Decimal::fromInt(1); break;
    case QuantityReset::OneAndIssue:
        out.fieldQuantity = base::Decimal::fromInt(1);
        out.fieldDirection = Direction::Issue;
        break;
    }
    return out;
}

void noteSkippedWishes(app::Workspace &ws, const BookingOutcome &outcome)
{
    // Outcomes that were not booked log nothing.
    if (outcome.result != BookingResult::Booked)
        return;
    i18n::Translator &t = ws.translator;
    const QString article = outcome.record[JArticle];
    if (outcome.labelWanted)
        ws.addProtocolLine(t.translate(QStringLiteral("Kein automatischer Etikettendruck möglich für:")) + u' '
                           + article);
    if (outcome.orderMailWanted)
        ws.addProtocolLine(t.translate(QStringLiteral("Keine automatische Bestell Email möglich für:")) + u' '
                           + article);
}

}  // namespace morvane::booking
