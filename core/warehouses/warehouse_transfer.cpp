/*
 * Moves stock between the current warehouse and another one, and copies articles into another
 * warehouse. A transfer reads the target through a separate workspace and settles whether the
 * article must be created there. It then books here, adds the article to the target inside its
 * write phase, and books the opposite movement there. Any failure after the first half books that
 * half back here.
 */
#include "core/warehouses/warehouse_transfer.h"

#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"
#include "core/warehouses/warehouse_switch.h"

namespace morvane::warehouses {

using articles::Article;
using articles::ArticleIdentity;
using booking::BookingOutcome;
using booking::BookingResult;
using booking::Direction;

namespace {

Direction opposite(Direction d)
{
    return d == Direction::Issue ? Direction::Receipt : Direction::Issue;
}

// A message of our own, translated like the program's messages.
void informOwn(app::Workspace &ws, const QString &text, base::Icon icon)
{
    ws.prompter->inform({0, text, ws.translator.translate(QStringLiteral("Artikel umbuchen")), icon});
}

// Runs `attempt` again while the warehouse is busy and the caller wants to wait.
template <typename Attempt>
auto whileBusy(const std::function<bool()> &retry, Attempt attempt)
{
    // With an empty retry callback there is one attempt only; a callback answering true twice and
    // then false gives three attempts, and the last result is returned even if still busy.
    auto result = attempt();
    while (result.busy && retry && retry())
        result = attempt();
    return result;
}

struct Booked {
    BookingOutcome outcome;
    bool busy = false;
};

}  // namespace

int findSameArticle(const articles::ArticleList &list, const Article &article)
{
    // An identity built from a one-row list holding the article, so describes() can test each row
    // of the target list against it.
    const ArticleIdentity same = ArticleIdentity::of({article}, 0);
    int first = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &a = list[i];
        // An exact identity match returns at once, even when a looser match came earlier; the
        // loose match only remembers the first row that qualifies.
        if (same.describes(a))
            return int(i);
        if (first < 0 && a.name == article.name && a.field(articles::Barcode) == article.field(articles::Barcode)
            && articles::checkartnr2(a.field(articles::ArtikelNr), article.field(articles::ArtikelNr)))
            first = int(i);
    }
    return first;
}

TransferOutcome transferStock(app::Workspace &ws, const settings::Session &session, const TransferRequest &request)
{
    TransferOutcome out;
    // Checked before the article lookup, so message 251 is shown even when no article is chosen.
    if (request.target == ws.files.alagernr) {
        ws.inform(251, base::Icon::Error);
        out.result = TransferResult::SameWarehouse;
        return out;
    }
    const ArticleIdentity &chosenId = request.booking.article;
    const int row = chosenId.valid ? chosenId.find(ws.articles) : -1;
    // Out-of-range targets and articles not found return with the default Refused result and
    // nothing booked; only an article chosen but no longer in the list gets a message.
    if (!isWarehouseNumber(request.target) || row < 0) {
        if (chosenId.valid && row < 0)
            booking::informArticleGone(ws, chosenId);
        out.source.noArticle = !chosenId.valid;
        return out;
    }
    const Article chosen = ws.articles[std::size_t(row)];

    // The target is only read here: whether the article must be copied
    // there is settled before anything is booked.
    const std::unique_ptr<app::Workspace> other = otherWarehouse(ws, request.target);
    // A refused or unreadable target file ends here with the result still Refused and the reason
    // in the source outcome; a warehouse without a file goes on.
    switch (articles::OpenFile(*other)) {
    case articles::ReadResult::Refused:
        out.source.result = BookingResult::AccessRefused;
        return out;
    case articles::ReadResult::Unreadable:
        out.source.result = BookingResult::IoError;
        return out;
    case articles::ReadResult::Read:
    case articles::ReadResult::Missing:
        break;
    }
    const bool missing = findSameArticle(other->articles, chosen) < 0;
    if (missing) {
        // The question is asked through the target workspace; No and Cancel both end with nothing
        // booked.
        const base::Answer answer = request.createMissing
                                        ? *request.createMissing
                                        : other->ask(265, base::Buttons::YesNoCancel, base::Icon::Stop,
                                                     other->translator.message(266));
        if (answer != base::Answer::Yes) {
            out.source.result = BookingResult::Cancelled;
            out.result = TransferResult::NotCreated;
            return out;
        }
    }

    // The quantity reset belongs to the main window's field after the whole
    // transfer; here the quantity booked must stay known for the second half.
    booking::BookingRequest first = request.booking;
    first.options.quantityReset = booking::QuantityReset::Keep;
    out.source = booking::bookChosenArticle(ws, session, first);
    if (out.source.result != BookingResult::Booked)
        return out;
    // Both the second half and any take-back use the quantity and direction the first booking
    // actually recorded, not those of the request.
    const base::Decimal quantity = out.source.fieldQuantity;
    const Direction back = opposite(out.source.direction);

    // Books the first half in reverse in this warehouse as an automatic booking, retrying while
    // busy. It tells the user either way and returns a copy of out set to TakenBack or
    // TakeBackFailed.
    auto bookBack = [&](const QString &why) {
        booking::BookingContext context;
        context.article = chosenId;
        context.quantity = quantity;
        context.direction = back;
        context.userName = request.booking.userName;
        context.autobooking = true;
        context.launcher = request.booking.launcher;
        booking::BookingOptions options = request.booking.options;
        // Turned off so the stock level cannot pick the direction of the take-back, which must be
        // the opposite of the first half.
        options.autoDirectionByStock = false;
        const Booked undone = whileBusy(request.retryWhenBusy, [&] {
            Booked b{booking::bookAskingFirst(ws, session, options, context)};
            b.busy = b.outcome.result == BookingResult::AccessRefused;
            return b;
        });
        const QString target = warehouseName(ws.translator, request.target);
        if (undone.outcome.result == BookingResult::Booked) {
            out.result = TransferResult::TakenBack;
            informOwn(ws,
                      why + u'\n'
                          + ws.translator.translate(QStringLiteral("Die Buchung in diesem Didur wurde zurückgebucht."))
                          + u' ' + target,
                      base::Icon::Error);
        } else {
            out.result = TransferResult::TakeBackFailed;
            informOwn(ws,
                      why + u'\n'
                          + ws.translator.translate(QStringLiteral(
                              "Die Buchung in diesem Didur konnte nicht zurückgebucht werden. Bitte korrigieren Sie den Bestand von Hand:"))
                          + u' ' + chosen.name,
                      base::Icon::Error);
        }
        return out;
    };
    const QString failed = ws.translator.translate(QStringLiteral("Die Gegenbuchung ist fehlgeschlagen:")) + u' '
                           + warehouseName(ws.translator, request.target) + u' ' + chosen.name;

    if (missing) {
        // Another workstation may have copied it meanwhile: then that row is used.
        struct Copied {
            articles::SharedAccess::Change change;
            bool busy = false;
        };
        const Copied copied = whileBusy(request.retryWhenBusy, [&] {
            // The lambda answers false when a row already matches, so nothing is added; a new copy
            // enters with Menge "0", which leaves the quantity to the second booking.
            Copied c{articles::SharedAccess::inWritePhase(*other, [&] {
                if (findSameArticle(other->articles, chosen) >= 0)
                    return false;
                Article copy = chosen;
                copy.setField(articles::Menge, QStringLiteral("0"));
                other->articles.push_back(copy);
                return true;
            })};
            c.busy = c.change == articles::SharedAccess::Change::Refused;
            return c;
        });
        using Change = articles::SharedAccess::Change;
        // Only a refusal that remains after retrying, or a write error, takes the first half back;
        // other outcomes go on to the lookup below.
        if (copied.change == Change::Refused || copied.change == Change::IoError)
            return bookBack(failed);
    }
    // Searched again after the write phase, so the row added here or by another workstation is
    // used; if none is found, the first half is taken back.
    const int targetRow = findSameArticle(other->articles, chosen);
    if (targetRow < 0)
        return bookBack(failed);
    // The target row's own identity, so the second half addresses that warehouse's row and not the
    // chosen one.
    out.targetArticle = ArticleIdentity::of(other->articles, targetRow);

    booking::BookingRequest second = request.booking;
    second.article = out.targetArticle;
    second.quantity = quantity;
    second.direction = back;
    second.options.autoDirectionByStock = false;
    // No quantity prompt in either direction, because the quantity is fixed by the first half.
    second.switches.onIssue[booking::PromptQuantity] = second.switches.onReceipt[booking::PromptQuantity] = false;
    const Booked booked = whileBusy(request.retryWhenBusy, [&] {
        Booked b{booking::bookChosenArticle(*other, session, second)};
        b.busy = b.outcome.result == BookingResult::AccessRefused;
        return b;
    });
    out.target = booked.outcome;
    if (out.target.result != BookingResult::Booked)
        return bookBack(failed);
    out.result = TransferResult::Transferred;
    return out;
}

CopyResult copyArticles(app::Workspace &ws, const articles::ArticleList &chosen, int target)
{
    if (target == ws.files.alagernr) {
        ws.inform(251, base::Icon::Error);
        return CopyResult::SameWarehouse;
    }
    // An empty selection or a target outside 1..20 returns without a message.
    if (chosen.empty() || !isWarehouseNumber(target))
        return CopyResult::NothingChosen;
    const std::unique_ptr<app::Workspace> other = otherWarehouse(ws, target);
    // A target file that cannot be read is a failure, not a busy warehouse
    // worth waiting for.
    switch (articles::OpenFile(*other)) {
    case articles::ReadResult::Unreadable:
        return CopyResult::IoError;
    case articles::ReadResult::Refused:
        return CopyResult::Refused;
    case articles::ReadResult::Read:
    case articles::ReadResult::Missing:
        break;
    }
    // The whole selection is appended in one write phase, with no retry when the target is busy;
    // Refused and Cancelled both report Refused.
    switch (articles::SharedAccess::inWritePhase(*other, [&] {
        other->articles.insert(other->articles.end(), chosen.begin(), chosen.end());
        return true;
    })) {
    case articles::SharedAccess::Change::Saved:
        return CopyResult::Copied;
    case articles::SharedAccess::Change::IoError:
        return CopyResult::IoError;
    case articles::SharedAccess::Change::Refused:
    case articles::SharedAccess::Change::Cancelled:
        break;
    }
    return CopyResult::Refused;
}

}  // namespace morvane::warehouses
