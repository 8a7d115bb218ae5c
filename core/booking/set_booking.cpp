/*
 * Handles sets, meaning articles whose number is the set side of link records to component
 * articles. bookSetComponents() follows the links from a set just booked and calls a caller-given
 * booking function once per component reached. computeSetQuantities() writes into each set row the
 * stock its components allow. possibleSetQuantities() asks for confirmation, reads the links and
 * runs that computation inside one write phase of the shared article list.
 */
#include "core/booking/set_booking.h"

#include "core/articles/article_io.h"
#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"

#include <QHash>

namespace morvane::booking {

namespace {

using articles::Article;
using base::Decimal;

// Every line of the article number plus the barcode; these keys are looked up as the set side of
// links.
QStringList keysOf(const Article &a)
{
    QStringList keys = articles::numberLines(a.field(articles::ArtikelNr));
    keys << a.field(articles::Barcode);
    return keys;
}

int firstRowOf(const articles::ArticleList &articles, const QString &key)
{
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const Article &a = articles[i];
        if (a.field(articles::Barcode) == key || articles::checkartnr(a.field(articles::ArtikelNr), key))
            return int(i);
    }
    return -1;
}

}  // namespace

SetComponentsResult bookSetComponents(const articles::ArticleList &articles, const Article &set,
                                      const std::vector<SetLink> &links, Decimal quantity, Direction direction,
                                      const BookingOptions &options, const base::FormatSettings &format,
                                      const ComponentBooking &book)
{
    SetComponentsResult out;
    QHash<QString, std::vector<const SetLink *>> bySet;
    // Only links for which modeAdmits(mode, direction) holds are kept, so with none the result
    // counts nothing.
    for (const SetLink &link : links)
        if (modeAdmits(link.mode, direction))
            bySet[link.set].push_back(&link);
    if (bySet.isEmpty())
        return out;

    QStringList handled;
    auto handle = [&](const QStringList &keys) {
        for (const QString &k : keys)
            if (!handled.contains(k))
                handled << k;
    };
    handle(keysOf(set));
    // `handled` grows while it is walked: components' keys are walked in turn.
    for (qsizetype i = 0; i < handled.size(); ++i) {
        const auto it = bySet.constFind(handled[i]);
        if (it == bySet.constEnd())
            continue;
        const std::vector<const SetLink *> records = *it;
        for (const SetLink *link : records) {
            const QString &c = link->component;
            // A component whose key is already handled, including the set itself, is skipped; this
            // stops cycles and double bookings.
            if (c.isEmpty() || handled.contains(c))
                continue;
            const int row = firstRowOf(articles, c);
            if (row < 0)
                continue;
            Decimal ratio = Decimal::fromInt(1);
            if (const auto r = Decimal::parse(link->ratio, format))
                ratio = *r;
            // Keys join the walk before the ratio check, so a component with a ratio of 0 or less
            // books nothing but is still walked. Its own components are booked with the set's
            // quantity times their own ratio.
            handle(keysOf(articles[std::size_t(row)]));
            // Quantity 3 times ratio 0.5 is 1.5. With whole pieces that rounds half to even to 2;
            // otherwise it stays 1.5.
            if (ratio <= Decimal())
                continue;
            // As the quantity field would show it.
            const Decimal q = (quantity * ratio).roundedHalfEven(options.wholePieces ? 0 : 2);
            const articles::ArticleIdentity id = articles::ArticleIdentity::of(articles, row);
            // Only Booked counts as booked; any other result counts as refused.
            if (book(id, q).result == BookingResult::Booked)
                ++out.booked;
            else
                ++out.refused;
        }
    }
    return out;
}

std::vector<int> computeSetQuantities(articles::ArticleList &list, const std::vector<SetLink> &links,
                                      bool wholePieces, const base::FormatSettings &format)
{
    // Rows by each line of their number: every look-up is a hash, not a walk.
    QHash<QString, std::vector<int>> rowsByNumber;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (const QString &line : articles::numberLines(list[i].field(articles::ArtikelNr)))
            if (!line.isEmpty())
                rowsByNumber[line].push_back(int(i));
    struct Part {
        QString component;
        Decimal ratio;
    };
    QHash<QString, std::vector<Part>> partsOf;
    for (const SetLink &link : links) {
        const auto ratio = Decimal::parse(link.ratio, format);
        // Links without a set, or with a ratio that is no number or not above 0, are dropped here,
        // before any pass.
        if (link.set.isEmpty() || !ratio || *ratio <= Decimal())
            continue;
        partsOf[link.set].push_back({link.component, *ratio});
    }
    std::vector<int> sets;
    // A row is a set once any line of its number has parts; the break keeps it listed only once.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (const QString &line : articles::numberLines(list[i].field(articles::ArtikelNr)))
            if (partsOf.contains(line)) {
                sets.push_back(int(i));
                break;
            }

    std::vector<bool> changed(list.size(), false);
    // Without a cycle the values settle after one pass per level of nesting;
    // with one (ratios below 1) they would grow for ever.
    const std::size_t maxPasses = sets.size() + 1;
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        bool any = false;
        for (int a : sets) {
            const QString numbers = list[std::size_t(a)].field(articles::ArtikelNr);
            std::optional<Decimal> m;
            for (const QString &line : articles::numberLines(numbers)) {
                const auto parts = partsOf.constFind(line);
                if (parts == partsOf.constEnd())
                    continue;
                for (const Part &part : *parts) {
                    // A part that checkartnr matches against the set's own number is ignored, so a
                    // set does not limit itself.
                    if (articles::checkartnr(numbers, part.component))
                        continue;
                    const auto rows = rowsByNumber.constFind(part.component);
                    if (rows == rowsByNumber.constEnd())
                        continue;
                    // Every row that carries the component counts, and the smallest whole count
                    // wins. Stock 7 at ratio 2 allows 3 sets, and stock 10 at ratio 3 also allows
                    // 3, so m is 3.
                    for (int b : *rows) {
                        const auto stock = Decimal::parse(list[std::size_t(b)].field(articles::Menge), format);
                        if (!stock)
                            continue;
                        const auto fits = stock->dividedBy(part.ratio);
                        if (!fits)
                            continue;
                        const Decimal whole = fits->truncated(0);
                        if (!m || whole < *m)
                            m = whole;
                    }
                }
            }
            // A set for which no part gives a count keeps its stock unchanged.
            if (!m)
                continue;
            const QString text = m->toFixed(wholePieces ? 0 : 2, format.decimalSeparator);
            Article &row = list[std::size_t(a)];
            // Only a differing text marks the row and asks for another pass. A set raised in one
            // pass feeds the sets that contain it in the next.
            if (row.field(articles::Menge) != text) {
                row.setField(articles::Menge, text);
                changed[std::size_t(a)] = true;
                any = true;
            }
        }
        if (!any)
            break;
    }
    std::vector<int> rows;
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (changed[i])
            rows.push_back(int(i));
    return rows;
}

SetQuantitiesResult possibleSetQuantities(app::Workspace &ws, bool wholePieces)
{
    // Any answer but Yes, including No, cancels before the links are read or a write phase starts.
    if (ws.ask(124, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(125)) != base::Answer::Yes)
        return SetQuantitiesResult::Cancelled;
    // The links are read before the write phase, so the callback only computes.
    const std::vector<SetLink> links = readSetLinks(ws);
    using Change = articles::SharedAccess::Change;
    const Change change = articles::SharedAccess::inWritePhase(ws, [&] {
        computeSetQuantities(ws.articles, links, wholePieces, ws.format);
        return true;
    });
    switch (change) {
    case Change::Saved: return SetQuantitiesResult::Changed;
    case Change::Cancelled: return SetQuantitiesResult::Cancelled;
    case Change::Refused: return SetQuantitiesResult::AccessRefused;
    case Change::IoError: return SetQuantitiesResult::IoError;
    }
    return SetQuantitiesResult::IoError;
}

}  // namespace morvane::booking
