/*
 * Turns the article list into order proposals and supplier order lines, and books or reverses sent
 * orders. Quantities come from the text fields Menge, Mindestbestand, Bestellte Menge and
 * Bestellmenge, parsed with the workspace format. A field that is no number makes the article drop
 * out or fall back to a default. bookOrder and undoOrder each run inside one shared-access write
 * phase: they snapshot article rows in a Rollback, change Bestellte Menge, append order journal
 * records and save the article file, undoing both when any write fails. Protocol lines are written
 * only after everything succeeded.
 */
#include "core/purchasing/orders.h"

#include "core/articles/article_io.h"
#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"
#include "core/booking/journal.h"

#include <algorithm>

namespace morvane::purchasing {

using articles::Article;
using base::Decimal;

namespace {

// Parses the raw view of one article field with the workspace number format; nullopt when the text
// is no number, which callers treat as missing.
std::optional<Decimal> number(const Article &a, int field, const base::FormatSettings &format)
{
    return Decimal::parse(a.view(field), format);
}

struct Stamp {
    QString date;
    QString time;
};

// Reads the workspace clock once so that date and time describe the same instant; the date uses
// the workspace date format, the time is always HH:mm:ss.
Stamp stampOf(const app::Workspace &ws)
{
    const QDateTime now = ws.clock.now();
    return {ws.format.formatDate(now.date()), now.time().toString(QStringLiteral("HH:mm:ss"))};
}

// ONewAmount is read from the article as it stands, so callers build the record after changing
// Bestellte Menge and it carries the new total; OArtNo holds only the first article number.
OrderRecord recordFor(const Article &a, const QString &kind, const QString &amount, const Stamp &stamp,
                      const QString &userName)
{
    OrderRecord r;
    r[OKind] = kind;
    r[OArticle] = a.name;
    r[OBarcode] = a.field(articles::Barcode);
    r[OArtNo] = articles::GetFirstartnr(a.field(articles::ArtikelNr));
    r[OAmount] = amount;
    r[ONewAmount] = a.field(articles::BestellteMenge);
    r[ODate] = stamp.date;
    r[OTime] = stamp.time;
    r[OUser] = userName;
    return r;
}

// Everything written for an order is taken back when a later write fails,
// so the journal never claims an order the article file does not show.
struct Rollback {
    app::Workspace &ws;
    std::vector<std::pair<int, Article>> rows;
    std::vector<std::uint32_t> records;

    // Copies the row before it is changed; call it before each write to that row.
    void keep(int row) { rows.emplace_back(row, ws.articles[std::size_t(row)]); }
    void undo()
    {
        // Rows are restored newest snapshot first, so when one row was kept twice (two lines for
        // the same article) the oldest copy is written last and wins; then each appended journal
        // record is withdrawn by its number.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            ws.articles[std::size_t(it->first)] = it->second;
        for (std::uint32_t record : records)
            withdrawOrderRecord(ws, record);
    }
};

}  // namespace

// Example: stock 3, minimum 10, on order 5 gives 10 > 8, so it needs ordering; with 7 on order, 10
// > 10 fails.
bool needsOrder(const Article &article, const base::FormatSettings &format)
{
    const auto stock = number(article, articles::Menge, format);
    const auto minimum = number(article, articles::Mindestbestand, format);
    if (!stock || !minimum)
        return false;
    const Decimal onOrder = number(article, articles::BestellteMenge, format).value_or(Decimal());
    return *minimum > *stock + onOrder;
}

ProposedQuantity proposedQuantity(const Article &article, const base::FormatSettings &format, bool onePiece)
{
    const Decimal one = Decimal::fromInt(1);
    if (onePiece)
        return {one, QStringLiteral("1")};
    // A non-empty Bestellmenge wins over the computed amount and its text is shown unchanged, e.g.
    // "12" stays "12" even when the difference is 2.
    const QString fixed = article.field(articles::Bestellmenge);
    if (!fixed.isEmpty())
        return {Decimal::parse(fixed, format).value_or(Decimal()), fixed};
    const auto stock = number(article, articles::Menge, format);
    const auto minimum = number(article, articles::Mindestbestand, format);
    // An empty "Bestellte Menge" is nothing on order, as in the need test;
    // only a text that is no number makes the proposal fall back to 1.
    const auto onOrder = article.view(articles::BestellteMenge).trimmed().isEmpty()
                             ? std::optional<Decimal>(Decimal())
                             : number(article, articles::BestellteMenge, format);
    if (!stock || !minimum || !onOrder)
        return {one, QStringLiteral("1")};
    // Example: minimum 10, stock 3, on order 5 gives 2; a difference of 0 or less is raised to 1.
    // The text uses the workspace decimal separator.
    const Decimal q = std::max(*minimum - *stock - *onOrder, one);
    return {q, q.toString(format.decimalSeparator)};
}

std::optional<Decimal> orderListQuantity(const Article &article, const base::FormatSettings &format,
                                         const std::optional<QString> &category)
{
    if (category && article.view(articles::Kategorie) != *category)
        return std::nullopt;
    const auto stock = number(article, articles::Menge, format);
    const auto minimum = number(article, articles::Mindestbestand, format);
    // Only stock strictly below the minimum counts; stock equal to the minimum gives nothing.
    if (!stock || !minimum || !(*stock < *minimum))
        return std::nullopt;
    Decimal q = *minimum - *stock;
    // Example: minimum 10, stock 3 gives 7; Bestellmenge 12 raises it to 12, while Bestellmenge 5
    // or 0 leaves 7.
    if (const auto fixed = number(article, articles::Bestellmenge, format); fixed && *fixed > Decimal() && *fixed > q)
        q = *fixed;
    return q;
}

std::vector<OrderProposal> orderProposals(const app::Workspace &ws)
{
    std::vector<OrderProposal> out;
    for (int row = 0; row < int(ws.articles.size()); ++row) {
        const Article &a = ws.articles[std::size_t(row)];
        if (!needsOrder(a, ws.format))
            continue;
        out.push_back({row, articles::GetFirstartnr(a.field(articles::ArtikelNr)), a.name,
                       a.field(articles::LieferantenEmail), proposedQuantity(a, ws.format)});
    }
    return out;
}

QStringList supplierAddresses(const articles::ArticleList &articles)
{
    QStringList out;
    // seen does the duplicate check while out keeps first-appearance order; comparison is exact,
    // so addresses differing only in case count twice.
    QSet<QString> seen;
    for (const Article &a : articles) {
        const QString supplier = a.field(articles::LieferantenEmail);
        if (!supplier.isEmpty() && !seen.contains(supplier)) {
            seen.insert(supplier);
            out << supplier;
        }
    }
    return out;
}

std::vector<int> supplierRows(const app::Workspace &ws, const QString &supplier,
                              const std::vector<articles::ArticleIdentity> *marked)
{
    std::vector<int> rows;
    if (marked) {
        // Marked rows are kept by identity: the list may have been re-read
        // since they were marked.
        for (const articles::ArticleIdentity &id : *marked) {
            const int row = id.find(ws.articles);
            if (row >= 0 && ws.articles[std::size_t(row)].view(articles::LieferantenEmail) == supplier)
                rows.push_back(row);
        }
        // Two identities can resolve to the same row and marks come in any order; sorting and then
        // unique leave each row once, ascending.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }
    for (int row = 0; row < int(ws.articles.size()); ++row) {
        const Article &a = ws.articles[std::size_t(row)];
        if (a.view(articles::LieferantenEmail) == supplier && needsOrder(a, ws.format))
            rows.push_back(row);
    }
    return rows;
}

std::vector<OrderLine> orderLines(const app::Workspace &ws, const std::vector<int> &rows, bool onePiece)
{
    std::vector<OrderLine> lines;
    // Stores an identity instead of the row so bookOrder can find the article again after the list
    // was re-read while the mail was shown.
    for (int row : rows)
        lines.push_back({articles::ArticleIdentity::of(ws.articles, row),
                         proposedQuantity(ws.articles[std::size_t(row)], ws.format, onePiece)});
    return lines;
}

OrderOutcome bookOrder(app::Workspace &ws, const std::vector<OrderLine> &lines, const QString &userName,
                       bool lagerneutral, const std::function<SendReport()> &send)
{
    if (lines.empty())
        return {OrderResult::Invalid, {}};
    if (!articles::SharedAccess::canwritenow(ws))
        return {OrderResult::AccessRefused, {}};
    // Every return after canwritenow succeeded goes through end, which ends the write phase.
    auto end = [&](OrderResult result, const QString &error = {}) {
        articles::SharedAccess::EndWriteMow(ws);
        return OrderOutcome{result, error};
    };

    std::vector<std::pair<int, const OrderLine *>> rows;
    for (const OrderLine &line : lines) {
        // All articles are located before anything is sent, so a deleted article stops the order
        // with no mail and no record.
        const int row = line.article.find(ws.articles);
        if (row < 0)
            return end(OrderResult::ArticleGone);
        rows.emplace_back(row, &line);
    }
    // Sorting by row makes journal and protocol follow list order; the stable sort keeps two lines
    // for the same article in their given order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // Sending comes before any change, so a failed send leaves articles and journal untouched.
    if (send) {
        const SendReport report = send();
        if (!report.sent)
            return end(OrderResult::SendFailed, report.error);
    }

    i18n::Translator &t = ws.translator;
    // One stamp for the whole order: each record and protocol line of it carries the same date and
    // time.
    const Stamp stamp = stampOf(ws);
    const QChar sep = ws.format.decimalSeparator;
    Rollback rollback{ws, {}, {}};
    QStringList protocol;
    for (const auto &[row, line] : rows) {
        rollback.keep(row);
        Article &a = ws.articles[std::size_t(row)];
        if (!lagerneutral) {
            const Decimal old = number(a, articles::BestellteMenge, ws.format).value_or(Decimal());
            // Example: 3 on order plus 2 gives "5.00" with a point separator; a Bestellte Menge
            // that is no number counts as 0 and is overwritten.
            a.setField(articles::BestellteMenge, (old + line->quantity.quantity).toFixed(2, sep));
        }
        const OrderAppend appended = appendOrderRecord(ws, recordFor(a, QStringLiteral("B"), line->quantity.text,
                                                                     stamp, userName));
        if (!appended.ok) {
            rollback.undo();
            return end(OrderResult::IoError, appended.error);
        }
        rollback.records.push_back(appended.recordNumber);
        // Protocol lines are only collected here, so a later failure leaves no protocol entry for
        // a booking that was rolled back.
        protocol << t.message(29) + a.name + QStringLiteral(" (") + a.field(articles::Barcode) + QStringLiteral("). ")
                        + t.message(26) + u' ' + line->quantity.text + t.message(6) + stamp.date
                        + QStringLiteral(" / ") + stamp.time;
    }
    // With lagerneutral no article field changed, so the file is saved only otherwise; a failed
    // save restores the rows and withdraws the records appended above.
    if (!lagerneutral && articles::SaveFile(ws) != articles::SaveResult::Saved) {
        rollback.undo();
        return end(OrderResult::IoError);
    }
    for (const QString &line : std::as_const(protocol))
        ws.addProtocolLine(line);
    return end(OrderResult::Booked);
}

int findOrderedArticle(const articles::ArticleList &articles, const OrderRecord &order)
{
    // Only name, barcode and article number go into a booking journal key, so
    // booking::recordBelongsTo decides the match; the first matching row is taken.
    booking::JournalRecord key;
    key[booking::JArticle] = order[OArticle];
    key[booking::JBarcode] = order[OBarcode];
    key[booking::JArtNo] = order[OArtNo];
    for (int row = 0; row < int(articles.size()); ++row)
        if (booking::recordBelongsTo(key, articles[std::size_t(row)]))
            return row;
    return -1;
}

UndoResult undoOrder(app::Workspace &ws, const OrderRecord &order, const QString &userName, int *rowOut)
{
    // The question comes before the write phase is requested, so a cancel needs no EndWriteMow.
    if (ws.ask(261, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(162))
        != base::Answer::Yes)
        return UndoResult::Cancelled;
    if (!articles::SharedAccess::canwritenow(ws))
        return UndoResult::AccessRefused;
    auto end = [&](UndoResult result) {
        articles::SharedAccess::EndWriteMow(ws);
        return result;
    };
    const int row = findOrderedArticle(ws.articles, order);
    // rowOut is set before the NoArticle check, so callers get -1 when nothing matched.
    if (rowOut)
        *rowOut = row;
    if (row < 0)
        return end(UndoResult::NoArticle);

    const QChar sep = ws.format.decimalSeparator;
    // An amount that is no number counts as 0, so the reversal is 0 and Bestellte Menge keeps its
    // value apart from the two-decimal rewrite.
    const Decimal amount = Decimal::parse(order[OAmount], ws.format).value_or(Decimal());
    Rollback rollback{ws, {}, {}};
    rollback.keep(row);
    Article &a = ws.articles[std::size_t(row)];
    const Decimal onOrder = number(a, articles::BestellteMenge, ws.format).value_or(Decimal());
    // Clamped at 0: 3 on order minus an amount of 5 stores "0.00" rather than a negative value.
    a.setField(articles::BestellteMenge, std::max(onOrder - amount, Decimal()).toFixed(2, sep));
    const Stamp stamp = stampOf(ws);
    // The S record carries the negated amount, e.g. "-5" for an order of 5, with the workspace
    // separator.
    const QString reversal = (-amount).toString(sep);
    const OrderAppend appended = appendOrderRecord(ws, recordFor(a, QStringLiteral("S"), reversal, stamp, userName));
    if (!appended.ok) {
        rollback.undo();
        return end(UndoResult::IoError);
    }
    rollback.records.push_back(appended.recordNumber);
    // Undo always saves, since Bestellte Menge was rewritten above; on failure the row and the S
    // record are taken back.
    if (articles::SaveFile(ws) != articles::SaveResult::Saved) {
        rollback.undo();
        return end(UndoResult::IoError);
    }
    i18n::Translator &t = ws.translator;
    ws.addProtocolLine(t.message(262) + a.name + QStringLiteral(" (") + a.field(articles::Barcode)
                       + QStringLiteral("). ") + reversal + t.message(6) + stamp.date + QStringLiteral(" / ")
                       + stamp.time);
    return end(UndoResult::Undone);
}

}  // namespace morvane::purchasing
