/*
 * Sends order mails and books the orders behind them. The entry points build a draft from order
 * lines and let the run's review callback check it unless told not to. sendOrderMail then
 * validates the message and takes one of two paths. Over SMTP it sends from inside the booking
 * step. With the desktop mail program it opens the composer and books only after the user
 * confirms. OrderRun carries state across calls: sendAllWithoutAsking, once set by a review,
 * suppresses later reviews until orderFromAllSuppliers resets it.
 */
#include "core/purchasing/order_mail.h"

namespace morvane::purchasing {

MailMessage mailOf(const OrderMailDraft &draft, const OrderMailSettings &settings)
{
    MailMessage m;
    // The sender is the settings' address, trimmed. Recipient, subject and body come from the
    // draft.
    m.from = settings.senderAddress.trimmed();
    m.to = draft.recipient;
    m.subject = draft.finalSubject();
    m.body = draft.text;
    return m;
}

articles::SharedAccess::Change storeOrderMailSettings(app::Workspace &ws, const OrderMailSettings &settings)
{
    return articles::SharedAccess::inWritePhase(ws, [&] {
        ws.articleSettings.orderMail = settings;
        return true;
    });
}

OrderOutcome sendOrderMail(app::Workspace &ws, const OrderMailDraft &draft, OrderRun &run)
{
    // With no mailer or nothing to order there is nothing to send, and no message is shown.
    if (!run.mailer || draft.lines.empty())
        return {OrderResult::Invalid, {}};
    Mailer &mailer = *run.mailer;
    // knowsWhenSent picks the path. True is treated as SMTP, where the send result is known. False
    // is treated as the desktop program, where only the user can say whether the mail went out.
    const bool smtp = mailer.knowsWhenSent();
    MailMessage message = mailOf(draft, run.settings);
    // The desktop mail program takes the copy address along; over SMTP the
    // copy is a mail of its own, sent once the order went out.
    if (!smtp)
        message.cc = draft.copyTo;
    auto failed = [&](OrderResult result, const QString &why) {
        // Message 52 gets the reason after a blank line, or no extra text when the reason is
        // empty.
        ws.inform(52, base::Icon::Error, {}, why.isEmpty() ? QString() : QStringLiteral("\n\n") + why);
        return OrderOutcome{result, why};
    };
    // The message is checked before anything is opened or sent. A problem is reported like a
    // failed send, but with the result Invalid.
    if (const auto problem = mailProblem(message))
        return failed(OrderResult::Invalid, *problem);

    OrderOutcome outcome;
    if (!smtp) {
        const MailReport opened = mailer.send(message);
        if (!opened.sent)
            return failed(OrderResult::SendFailed, opened.error);
        i18n::Translator &t = ws.translator;
        const base::Message question{0, t.translate(QStringLiteral("Wurde die Bestell-Email gesendet?")),
                                     t.message(54), base::Icon::Question};
        // Any answer but Yes counts as a cancel and books nothing, even though the mail program
        // was already opened.
        if (ws.prompter->ask(question, base::Buttons::YesNo) != base::Answer::Yes)
            return {OrderResult::Cancelled, {}};
        outcome = bookOrder(ws, draft.lines, run.userName, run.lagerneutral);
    } else {
        // bookOrder calls this to send. Its SendReport decides whether the booking goes ahead, and
        // a failed send comes back as SendFailed.
        outcome = bookOrder(ws, draft.lines, run.userName, run.lagerneutral, [&] {
            const MailReport report = mailer.send(message);
            return SendReport{report.sent, report.error};
        });
    }

    // Booked goes on to the copy and the confirmation. Other results not listed here, such as
    // Cancelled or AccessRefused, return without a message.
    switch (outcome.result) {
    case OrderResult::SendFailed:
        return failed(OrderResult::SendFailed, outcome.error);
    case OrderResult::ArticleGone:
        ws.prompter->inform({0, ws.translator.translate(QStringLiteral(
                                    "Ein Artikel der Bestellung wurde inzwischen gelöscht. Es wurde nichts bestellt.")),
                             {}, base::Icon::Error});
        return outcome;
    case OrderResult::IoError:
        ws.prompter->inform({0,
                             ws.translator.translate(QStringLiteral(
                                 "Die Bestellung konnte nicht gespeichert werden:")) + u' ' + outcome.error,
                             {}, base::Icon::Error});
        return outcome;
    case OrderResult::Booked: break;
    default: return outcome;
    }
    if (smtp) {
        // A blank copy address sends no copy. The copy is the order message with only the
        // recipient changed, and its subject may end with the supplier's address.
        if (!draft.copyTo.trimmed().isEmpty()) {
            MailMessage copy = message;
            copy.to = draft.copyTo;
            if (draft.supplierInCopySubject)
                copy.subject += u' ' + draft.recipient;
            mailer.send(copy);
        }
        // Message 53 is shown with the text of message 54.
        if (!run.settings.noSentConfirmation)
            ws.inform(53, base::Icon::Information, ws.translator.message(54));
    }
    return outcome;
}

namespace {

OrderOutcome reviewAndSend(app::Workspace &ws, OrderMailDraft draft, OrderRun &run, bool mayShow)
{
    // Review is skipped when there is no callback, when the caller forbids showing, or after
    // SendAll. Cancel returns before anything is sent.
    if (run.review && mayShow && !run.sendAllWithoutAsking) {
        switch (run.review(draft)) {
        case Review::Cancel: return {OrderResult::Cancelled, {}};
        // SendAll sends this mail and marks the run, so later drafts in the same run go out
        // unreviewed.
        case Review::SendAll: run.sendAllWithoutAsking = true; break;
        case Review::Send: break;
        }
    }
    return sendOrderMail(ws, draft, run);
}

}  // namespace

OrderOutcome orderArticle(app::Workspace &ws, const articles::ArticleIdentity &article, OrderRun &run)
{
    const int row = article.find(ws.articles);
    // An identity that is invalid or no longer found in the list shows message 28.
    if (!article.valid || row < 0) {
        ws.inform(28, base::Icon::Error);
        return {OrderResult::Invalid, {}};
    }
    // One piece is ordered only when both onePiece and automatic are set.
    const std::vector<OrderLine> lines = orderLines(ws, {row}, run.onePiece && run.automatic);
    const QString supplier = ws.articles[std::size_t(row)].field(articles::LieferantenEmail);
    const OrderMailDraft draft = orderMailDraft(ws, supplier, lines, run.settings, run.options);
    // An automatic order skips the review when the settings allow sending below minimum without
    // asking. A manual order is always offered for review.
    return reviewAndSend(ws, draft, run, !(run.automatic && run.settings.sendWithoutAskingBelowMinimum));
}

OrderOutcome orderFromSupplier(app::Workspace &ws, const QString &supplier, OrderRun &run,
                               const std::vector<articles::ArticleIdentity> *marked)
{
    const std::vector<int> rows = supplierRows(ws, supplier, marked);
    // A supplier with nothing to order gives Invalid, without a message.
    if (rows.empty())
        return {OrderResult::Invalid, {}};
    const OrderMailDraft draft = orderMailDraft(ws, supplier, orderLines(ws, rows), run.settings, run.options);
    return reviewAndSend(ws, draft, run, true);
}

std::vector<SupplierOutcome> orderFromAllSuppliers(app::Workspace &ws, OrderRun &run, const std::vector<articles::ArticleIdentity> *marked)
{
    std::vector<SupplierOutcome> out;
    for (const QString &supplier : supplierAddresses(ws.articles)) {
        // Suppliers with nothing to order are checked here first, so they leave no entry in the
        // result.
        if (supplierRows(ws, supplier, marked).empty())
            continue;
        const OrderOutcome outcome = orderFromSupplier(ws, supplier, run, marked);
        out.push_back({supplier, outcome});
        // A refused write phase ends the run. Cancelled or failed mails let it go on with the next
        // supplier.
        if (outcome.result == OrderResult::AccessRefused)
            break;
    }
    // Reset so that the next run starts with reviews on again.
    run.sendAllWithoutAsking = false;
    return out;
}

}  // namespace morvane::purchasing
