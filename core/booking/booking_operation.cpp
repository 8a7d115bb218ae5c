#include "core/booking/booking_operation.h"

namespace morvane::booking {

BookingOutcome bookChosenArticle(app::Workspace &ws, const settings::Session &session, const BookingRequest &request)
{
    BookingOutcome out;
    out.direction = out.fieldDirection = request.direction;
    out.fieldQuantity = request.quantity;
    if (request.quantity.isZero() || request.quantity.isNegative()) {
        ws.inform(123, base::Icon::Error);
        return out;
    }
    const int right = request.direction == Direction::Issue ? settings::RightMengeVerringern
                                                            : settings::RightMengeErhoehen;
    if (!settings::Rights(ws.options, session).mayChange(right)) {
        ws.inform(50, base::Icon::Error);
        out.result = BookingResult::Refused;
        return out;
    }
    if (!request.article.valid) {
        out.noArticle = true;
        return out;
    }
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
    prompt.autostellplatz = request.autostellplatz;
    PromptMemory scratch;
    PromptMemory &memory = request.memory ? *request.memory : scratch;
    const PromptAnswers answers = BookingPrompts(ws, request.options, request.switches, memory).run(prompt);
    if (answers.status == PromptStatus::Cancelled) {
        out.result = BookingResult::Cancelled;
        return out;
    }

    BookingContext context;
    context.article = request.article;
    context.quantity = answers.quantity;
    context.direction = answers.direction;
    context.userName = request.userName;
    context.prompts = &answers;
    context.launcher = request.launcher;
    context.barcodefilename = request.barcodefilename;
    context.alsverkauf = request.alsverkauf;
    out = bookAskingFirst(ws, session, request.options, context);
    out.fieldQuantity = answers.quantity;
    out.fieldDirection = answers.direction;
    if (out.result != BookingResult::Booked)
        return out;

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
