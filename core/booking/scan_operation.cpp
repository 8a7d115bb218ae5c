/*
 * Handles one ended scan of the scan field. ArtNrEdKeyDown trims the text, then tries in turn the
 * storage-place and search modes, a comma quantity suffix, a user login barcode, a special code
 * and an article match, stopping at the first that applies. Matches are booked through
 * bookChosenArticle, whose field quantity and direction are written back into ctx.state, or are
 * marked, opened or ordered through the context's hooks. Storage-place scans take their articles
 * and balances from the journal. A missing hook is reported as an outcome instead of acting, and
 * describeScan turns every listed outcome into a short line.
 */
#include "core/booking/scan_operation.h"

#include "core/articles/article_numbers.h"
#include "core/booking/journal.h"
#include "core/settings/rights.h"
#include "core/settings/users_login.h"

#include <map>

namespace morvane::booking {

using base::Decimal;

namespace {

// Accepts one optional sign followed by at least one ASCII digit: "12" and "-3" pass, while "",
// "+" and "1.5" fail.
bool isInteger(const QString &text)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        i = 1;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// The quantity and direction are taken from the field state as it stands now, after any special
// code, comma suffix or fixed amount changed it.
BookingRequest requestFor(const ScanContext &ctx, int row)
{
    BookingRequest request;
    request.article = articles::ArticleIdentity::of(ctx.ws.articles, row);
    request.quantity = ctx.state.quantity;
    request.direction = ctx.state.direction;
    request.userName = ctx.userName;
    request.options = ctx.bookingOptions;
    request.switches = ctx.switches;
    request.memory = ctx.memory;
    request.launcher = ctx.launcher;
    request.barcodefilename = ctx.barcodefilename;
    return request;
}

void book(ScanContext &ctx, ScanResult &r, const BookingRequest &request)
{
    // The booking decides what the fields show next, so its quantity and direction replace the
    // state whatever the result.
    r.booking = bookChosenArticle(ctx.ws, ctx.session, request);
    ctx.state.quantity = r.booking.fieldQuantity;
    ctx.state.direction = r.booking.fieldDirection;
    r.outcome = r.booking.result == BookingResult::Booked ? ScanOutcome::Booked : ScanOutcome::NotBooked;
    // A negative row from the booking leaves the scan's chosen row in place.
    if (r.booking.row >= 0)
        r.row = r.booking.row;
}

// The articles booked onto a storage place, each once in journal order,
// with their balance there.
FromJournal<std::vector<ArticleChoice>> articlesOnPlace(app::Workspace &ws, const QString &place)
{
    // The place in its posted form is compared with right-trimmed journal areas.
    const QString stored = asPosted(JArea, place);
    const JournalArticleIndex index(ws.articles);
    std::vector<int> order;
    std::map<int, Decimal> sums;
    FromJournal<std::vector<ArticleChoice>> entries;
    entries.read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JArea}, [&](const JournalRecord &rec) {
        if (rightTrimmed(rec[JArea]) != stored)
            return;
        const std::vector<int> rows = index.rowsOf(rec);
        if (rows.empty())
            return;
        // A record matching several rows counts for the first one only.
        const int row = rows.front();
        auto [it, fresh] = sums.try_emplace(row);
        if (fresh)
            order.push_back(row);
        const Decimal amount = Decimal::parse(rec[JAmount].trimmed(), ws.format).value_or(Decimal());
        // Receipt kinds add the amount and every other kind subtracts it; an unreadable amount
        // counts as 0.
        it->second += isReceiptKind(rightTrimmed(rec[JKind])) ? amount : -amount;
    });
    for (int row : order)
        entries.value.push_back({row, sums[row].toString(ws.format.decimalSeparator)});
    return entries;
}

ScanResult storagePlaceScan(ScanContext &ctx, const QString &place)
{
    ScanResult r;
    r.code = place;
    const auto onPlace = articlesOnPlace(ctx.ws, place);
    if (!onPlace.ok()) {
        informUnreadable(ctx.ws, onPlace.read);
        r.outcome = ScanOutcome::JournalUnreadable;
        return r;
    }
    const std::vector<ArticleChoice> &entries = onPlace.value;
    r.matches = int(entries.size());
    // A place with no bookings ends as Nothing with 0 matches.
    if (entries.empty())
        return r;
    if (!ctx.hooks.chooseArticle) {
        r.outcome = ScanOutcome::NoWindow;
        return r;
    }
    const std::optional<int> chosen = ctx.hooks.chooseArticle(entries);
    // A position outside the entries is treated as Cancel.
    if (!chosen || *chosen < 0 || *chosen >= int(entries.size())) {
        r.outcome = ScanOutcome::ChoiceCancelled;
        return r;
    }
    r.row = entries[std::size_t(*chosen)].row;
    if (ctx.hooks.selectRow)
        ctx.hooks.selectRow(r.row);
    // When the context has no memory, this local one carries the place into the booking and lives
    // until book returns. When the context does have a memory, that memory keeps the place
    // afterwards.
    PromptMemory scratch;
    BookingRequest request = requestFor(ctx, r.row);
    if (!request.memory)
        request.memory = &scratch;
    request.memory->storagePlace = place;
    request.autostellplatz = true;
    book(ctx, r, request);
    return r;
}

}  // namespace

ScanResult unknownCode(ScanContext &ctx, ScanResult r)
{
    // The right is checked first, so a user without it gets neither message 107 nor the dialog.
    if (!ctx.mayAddArticles()) {
        r.outcome = ScanOutcome::NotAllowed;
    } else if (ctx.settings.options.noNewArticle) {
        ctx.ws.inform(107, base::Icon::Error);
        r.outcome = ScanOutcome::NotFound;
    } else if (ctx.hooks.newArticle) {
        ctx.hooks.newArticle(r.code);
        r.outcome = ScanOutcome::NewArticle;
    } else {
        r.outcome = ScanOutcome::UnknownCode;
    }
    return r;
}

bool ScanContext::mayAddArticles() const
{
    return settings::Rights(ws.options, session).mayChange(settings::RightHinzufuegen);
}

bool endsScanInput(bool enter, bool space, const ScanOptions &options)
{
    return enter || (space && !options.spaceDoesNotEnd);
}

CommaQuantity splitCommaQuantity(app::Workspace &ws, const QString &text, const BookingOptions &options)
{
    CommaQuantity r;
    r.code = text;
    // The last comma splits, so "A,B,5" gives the code "A,B" and the quantity 5.
    const qsizetype comma = text.lastIndexOf(u',');
    if (comma < 0)
        return r;
    const QString suffix = text.mid(comma + 1);
    // The code is cut at the comma even when the suffix is no whole number: "4711,2.5" scans
    // "4711" and leaves the quantity unchanged.
    r.code.truncate(comma);
    // A fraction is no quantity here: the field keeps its value. A whole
    // number the field cannot take is refused, not bent into range.
    if (isInteger(suffix)) {
        r.quantity = checkQuantity(ws, suffix, options);
        r.refused = !r.quantity;
    }
    return r;
}

ScanResult ArtNrEdKeyDown(ScanContext &ctx, const QString &fieldText)
{
    const ScanOptions &o = ctx.settings.options;
    ScanResult r;
    QString t = fieldText;
    // Only one trailing blank is cut.
    if (o.ignoreTrailingBlank && t.endsWith(u' '))
        t.chop(1);
    r.code = t;

    // A storage-place scan takes the text before any comma suffix, login code or special code is
    // looked at.
    if (o.mode == ScanMode::StoragePlace)
        return storagePlaceScan(ctx, t);
    if (o.mode == ScanMode::Search) {
        if (!ctx.hooks.search) {
            r.outcome = ScanOutcome::NoWindow;
            return r;
        }
        // The hook learns whether the text differs from the previous search, and the text is then
        // kept for the next comparison.
        ctx.hooks.search(t, t != ctx.state.lastSearch, o.searchResultsWindow);
        ctx.state.lastSearch = t;
        r.outcome = ScanOutcome::Searched;
        return r;
    }

    if (o.commaQuantity) {
        const CommaQuantity cq = splitCommaQuantity(ctx.ws, t, ctx.bookingOptions);
        t = cq.code;
        r.code = t;
        if (cq.refused) {
            r.outcome = ScanOutcome::QuantityRefused;
            return r;
        }
        if (cq.quantity)
            ctx.state.quantity = *cq.quantity;
    }

    // A login barcode wins over special and article codes, and empty text is never looked up as a
    // user.
    if (ctx.users && !t.isEmpty()) {
        const int user = settings::findUserByBarcode(*ctx.users, t);
        if (user >= 0) {
            r.userIndex = user;
            if (ctx.hooks.switchUser)
                ctx.hooks.switchUser(user);
            r.outcome = ScanOutcome::UserSwitched;
            return r;
        }
    }

    // A non-zero number marks a special code. Its effect is worked out from the current quantity
    // and the field the booking options describe.
    if (const int special = findSpecialCode(ctx.settings.special, t)) {
        const SpecialCodeEffect e =
            specialCodeEffect(special, ctx.state.quantity, quantityField(ctx.bookingOptions, ctx.state.quantity));
        if (e.direction)
            ctx.state.direction = *e.direction;
        if (e.quantity)
            ctx.state.quantity = *e.quantity;
        r.specialCode = special;
        r.outcome = ScanOutcome::SpecialCode;
        return r;
    }

    // Empty text, including text left empty after cutting a suffix, ends as Nothing, while a
    // quantity taken from the suffix stays in the field.
    if (t.isEmpty())
        return r;
    articles::ArticleIndexCache ownIndex;
    // Without a shared cache, an index is built for this scan alone.
    articles::ArticleIndexCache &index = ctx.index ? *ctx.index : ownIndex;
    const std::vector<articles::ArticleMatch> found =
        index.matches(ctx.ws.articles, ctx.ws.kownfileage, t, o.supplierNumberBooks);
    r.matches = int(found.size());
    if (found.empty())
        return unknownCode(ctx, r);

    const articles::ArticleMatch &first = found.front();
    // Only the first match decides: its first barcode sets issue, its second sets receipt, and a
    // match by anything else keeps the direction.
    if (ctx.ws.options.firstBarcodeIssuesSecondReceives) {
        if (first.by == articles::MatchBy::Barcode)
            ctx.state.direction = Direction::Issue;
        else if (first.by == articles::MatchBy::Barcode2)
            ctx.state.direction = Direction::Receipt;
    }
    // The fixed amount of the second barcode holds for this scan only: the
    // field shows its own quantity again however the scan ends.
    std::optional<Decimal> remembered;
    // This is checked after the direction switch, so a second-barcode match that just set Receipt
    // gets the fixed amount too.
    if (ctx.settings.second.fixedAmount && ctx.state.direction == Direction::Receipt) {
        remembered = ctx.state.quantity;
        ctx.state.quantity = ctx.settings.second.amount;
    }
    // Booked and NotBooked are already set by book and are kept; every other outcome is written
    // here. The remembered quantity replaces even the field quantity the booking left.
    auto finish = [&](ScanOutcome outcome) {
        if (outcome != ScanOutcome::Booked && outcome != ScanOutcome::NotBooked)
            r.outcome = outcome;
        if (remembered)
            ctx.state.quantity = *remembered;
        return r;
    };

    // The first match is the default row and is used as it is when it is the only match.
    r.row = first.row;
    if (found.size() > 1) {
        if (!ctx.hooks.chooseArticle)
            return finish(ScanOutcome::SeveralMatches);
        std::vector<ArticleChoice> entries;
        for (const articles::ArticleMatch &m : found)
            entries.push_back({m.row, {}});
        const std::optional<int> chosen = ctx.hooks.chooseArticle(entries);
        if (!chosen || *chosen < 0 || *chosen >= int(entries.size()))
            return finish(ScanOutcome::ChoiceCancelled);
        r.row = entries[std::size_t(*chosen)].row;
    }
    if (ctx.hooks.selectRow)
        ctx.hooks.selectRow(r.row);

    switch (o.mode) {
    case ScanMode::Book:
        book(ctx, r, requestFor(ctx, r.row));
        // After a booking, the cache adopts the article list and kownfileage as they now stand.
        index.adopt(ctx.ws.articles, ctx.ws.kownfileage);
        return finish(r.outcome);
    case ScanMode::Mark:
        if (o.listTakesFocus && ctx.hooks.focusList)
            ctx.hooks.focusList();
        return finish(ScanOutcome::Marked);
    case ScanMode::EditArticle:
        if (!ctx.hooks.editArticle)
            return finish(ScanOutcome::NoWindow);
        ctx.hooks.editArticle(r.row);
        return finish(ScanOutcome::ArticleOpened);
    case ScanMode::OrderMail:
        if (!ctx.hooks.orderMail)
            return finish(ScanOutcome::NoWindow);
        ctx.hooks.orderMail(r.row);
        return finish(ScanOutcome::OrderMailOpened);
    case ScanMode::Search:
    // Both modes returned earlier, so these cases end as Nothing.
    case ScanMode::StoragePlace:
        break;
    }
    return finish(ScanOutcome::Nothing);
}

int findChoice(const articles::ArticleList &list, const std::vector<ArticleChoice> &entries, const QString &code)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = entries[i].row;
        // Rows outside the list are skipped.
        if (row < 0 || row >= int(list.size()))
            continue;
        const articles::Article &a = list[std::size_t(row)];
        // The number is tested with checkartnr, and the barcode by exact equality.
        if (articles::checkartnr(a.field(articles::ArtikelNr), code) || a.view(articles::Barcode) == code)
            return int(i);
    }
    return -1;
}

QString describeScan(app::Workspace &ws, const ScanResult &r)
{
    // A row outside the list gives an empty article name in the texts below.
    const QString article = r.row >= 0 && r.row < int(ws.articles.size()) ? ws.articles[std::size_t(r.row)].name
                                                                          : QString();
    switch (r.outcome) {
    case ScanOutcome::Nothing: return QStringLiteral("%1: nothing to do").arg(r.code);
    case ScanOutcome::QuantityRefused: return QStringLiteral("%1: quantity refused").arg(r.code);
    case ScanOutcome::UserSwitched: return QStringLiteral("%1: user login code").arg(r.code);
    case ScanOutcome::SpecialCode: return QStringLiteral("%1: special code %2").arg(r.code).arg(r.specialCode);
    case ScanOutcome::Booked:
        return QStringLiteral("%1: %2 %3 %4, new stock %5")
            .arg(r.code,
                 r.booking.direction == Direction::Issue ? QStringLiteral("issued") : QStringLiteral("received"),
                 r.booking.record[JAmount].trimmed(), r.booking.record[JArticle], r.booking.newStock);
    case ScanOutcome::NotBooked: return QStringLiteral("%1: not booked (%2)").arg(r.code, article);
    case ScanOutcome::Marked: return QStringLiteral("%1: marked %2").arg(r.code, article);
    case ScanOutcome::ArticleOpened: return QStringLiteral("%1: opened %2").arg(r.code, article);
    case ScanOutcome::OrderMailOpened: return QStringLiteral("%1: order mail for %2").arg(r.code, article);
    case ScanOutcome::Searched: return QStringLiteral("%1: searched").arg(r.code);
    case ScanOutcome::ChoiceCancelled: return QStringLiteral("%1: choice cancelled").arg(r.code);
    case ScanOutcome::SeveralMatches:
        return QStringLiteral("%1: %2 articles match, choose one in the window").arg(r.code).arg(r.matches);
    case ScanOutcome::NewArticle: return QStringLiteral("%1: new article").arg(r.code);
    case ScanOutcome::NotFound: return QStringLiteral("%1: article not found").arg(r.code);
    case ScanOutcome::NotAllowed: return QStringLiteral("%1: unknown code, no right to add articles").arg(r.code);
    case ScanOutcome::UnknownCode:
        return QStringLiteral("%1: unknown code, a new article would be made in the window").arg(r.code);
    case ScanOutcome::NoWindow: return QStringLiteral("%1: needs the window").arg(r.code);
    case ScanOutcome::JournalUnreadable: return QStringLiteral("%1: the journal could not be read").arg(r.code);
    }
    // Reached only for a value outside the listed outcomes.
    return r.code;
}

}  // namespace morvane::booking
