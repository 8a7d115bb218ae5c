/*
 * Turns warehouse articles into document positions and books a document's positions against the
 * warehouse. positionFromArticle stores the article's values in the position as a row with the
 * name first, and findPositionArticle later reads that row to find the same article again.
 * bookOutDocument walks the positions in order, finds each article, hands it to the booking
 * operation and collects exactly one status per position, so results[i] belongs to positions[i].
 * describeBooking takes that same index to turn one status into a readable line.
 */
#include "core/sales/document_booking.h"

#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"
#include "core/booking/booking.h"
#include "core/sales/money.h"

namespace morvane::sales {

namespace {

// Index 0 of a stored row holds the name, so field k sits at k + 1. A field past the row's end
// gives an empty string.
QString rowValue(const QStringList &row, int field)
{
    return row.value(field + 1);
}

}  // namespace

QStringList articleRowOf(const articles::Article &article)
{
    QStringList row;
    row.reserve(articles::kListColumnCount);
    row.append(article.name);
    for (int k = 0; k < articles::kFieldCount; ++k)
        row.append(article.field(k));
    return row;
}

Position positionFromArticle(const articles::Article &article, const QString &unit, QChar decimalSeparator,
                             const std::array<bool, kColumnFlagCount> &flags, const QStringList &captions)
{
    const auto number = [&](int field) {
        const QString text = article.field(field);
        auto value = base::Decimal::parse(text, decimalSeparator);
        // The other separator is tried next, so "19.5" still parses when the separator is ','.
        // When neither reading works the value is 0.
        if (!value)
            value = base::Decimal::parse(text, decimalSeparator == u',' ? u'.' : u',');
        return value ? value->toDouble() : 0.0;
    };
    Position p;
    p.unit = unit;
    p.articleNumber = articles::GetFirstartnr(article.field(articles::ArtikelNr));
    p.vatRate = number(articles::MwstSatz);
    p.price = number(articles::VkPreis);
    p.description = article.name;
    // Each flagged, non-empty field is appended after a space, with its caption and ": " in front
    // when a caption exists at that index. For example, name "Schraube", caption "Farbe" and value
    // "rot" give "Schraube Farbe: rot".
    for (int k = 0; k < articles::kFieldCount; ++k) {
        const QStringView value = article.view(k);
        if (!flags[std::size_t(k)] || value.isEmpty())
            continue;
        p.description += u' ';
        if (k < captions.size())
            p.description += captions[k] + QStringLiteral(": ");
        p.description += value;
    }
    p.articleRow = articleRowOf(article);
    return p;
}

int findPositionArticle(const articles::ArticleList &articles, const Position &position)
{
    const QStringList &row = position.articleRow;
    // The article is looked up first by the full identity stored in the row. A position not made
    // from an article has an empty row and goes straight to the name search, as does one whose
    // stored identity finds no article.
    if (!row.isEmpty()) {
        articles::ArticleIdentity id;
        id.name = row.value(0);
        id.number = rowValue(row, articles::ArtikelNr);
        id.barcode = rowValue(row, articles::Barcode);
        id.batch = rowValue(row, articles::Chargennr);
        id.expiry = rowValue(row, articles::Haltbarkeitsdatum);
        id.valid = true;
        if (const int found = id.find(articles); found >= 0)
            return found;
    }
    // The fallback needs the whole description to equal an article name exactly, and the
    // position's number must pass checkartnr against that article's number field. The first such
    // article wins.
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const articles::Article &a = articles[i];
        if (a.name == position.description
            && articles::checkartnr(a.field(articles::ArtikelNr), position.articleNumber))
            return int(i);
    }
    return -1;
}

std::vector<PositionBooking> bookOutDocument(app::Workspace &ws, const settings::Session &session,
                                             const Document &document, const BookOutRequest &request)
{
    using Status = PositionBooking::Status;
    std::vector<PositionBooking> results;
    const base::Decimal least = base::Decimal::parse(u"0.01", u'.').value();
    const base::Decimal most = base::Decimal::fromInt(1000000000);
    for (const Position &position : document.positions) {
        PositionBooking result;
        base::Decimal quantity = decimalOf(position.quantity);
        // A negative quantity is a credit line and its amount is booked as a receipt, so -3 books
        // 3 into stock. A quantity of 0 falls below 0.01 and is reported out of range without any
        // booking.
        if (quantity.isNegative()) {
            quantity = -quantity;
            result.direction = booking::Direction::Receipt;
        }
        if (quantity < least || quantity > most) {
            result.status = Status::QuantityOutOfRange;
            results.push_back(result);
            continue;
        }
        // Another workstation may have saved the list since the last position.
        articles::SharedAccess::IstDBAktuell(ws);
        // The row index refers to the list as it stands after the refresh above. It is passed
        // straight on to ArticleIdentity::of.
        const int row = findPositionArticle(ws.articles, position);
        if (row < 0) {
            result.status = Status::NoArticle;
            results.push_back(result);
            continue;
        }
        // Each position gets its own request filled from the shared one. The memory and launcher
        // pointers are passed on unchanged, so every position uses the same ones.
        booking::BookingRequest booking;
        booking.article = articles::ArticleIdentity::of(ws.articles, row);
        booking.quantity = quantity;
        booking.direction = result.direction;
        booking.userName = request.userName;
        booking.options = request.options;
        booking.switches = request.switches;
        booking.memory = request.memory;
        booking.launcher = request.launcher;
        booking.alsverkauf = request.asSale;
        const booking::BookingOutcome outcome = booking::bookChosenArticle(ws, session, booking);
        switch (outcome.result) {
        case booking::BookingResult::Booked:
            result.status = Status::Booked;
            result.newStock = outcome.newStock;
            // On success the report carries the direction that the booking operation returns.
            result.direction = outcome.direction;
            booking::noteSkippedWishes(ws, outcome);
            break;
        case booking::BookingResult::Cancelled: result.status = Status::Cancelled; break;
        case booking::BookingResult::Refused: result.status = Status::Refused; break;
        case booking::BookingResult::AccessRefused: result.status = Status::Busy; break;
        // An invalid request is reported as a missing article only when the outcome flags it so;
        // otherwise it counts as refused.
        case booking::BookingResult::Invalid:
            result.status = outcome.noArticle ? Status::NoArticle : Status::Refused;
            break;
        case booking::BookingResult::IoError: result.status = Status::Failed; break;
        }
        results.push_back(result);
    }
    return results;
}

QString describeBooking(app::Workspace &ws, const Document &document, int position, const PositionBooking &result)
{
    i18n::Translator &t = ws.translator;
    // at() throws std::out_of_range for an index outside the document's positions.
    const Position &p = document.positions.at(std::size_t(position));
    QString reason;
    switch (result.status) {
    case PositionBooking::Status::Booked:
        reason = (result.direction == booking::Direction::Issue ? t.translate(QStringLiteral("abgebucht"))
                                                                : t.translate(QStringLiteral("zugebucht")))
                 + QStringLiteral(", ") + t.translate(QStringLiteral("neuer Bestand:")) + u' ' + result.newStock;
        break;
    case PositionBooking::Status::NoArticle:
        reason = t.translate(QStringLiteral("nicht gebucht: kein passender Artikel im Lager"));
        break;
    case PositionBooking::Status::QuantityOutOfRange:
        reason = t.translate(QStringLiteral("nicht gebucht: die Menge liegt nicht zwischen 0,01 und 1000000000"));
        break;
    case PositionBooking::Status::Refused:
        reason = t.translate(QStringLiteral("nicht gebucht: die Buchung wurde abgelehnt"));
        break;
    case PositionBooking::Status::Cancelled:
        reason = t.translate(QStringLiteral("nicht gebucht: abgebrochen"));
        break;
    case PositionBooking::Status::Busy:
        reason = t.translate(QStringLiteral("nicht gebucht: ein anderer Nutzer verändert gerade die Daten"));
        break;
    case PositionBooking::Status::Failed:
        reason = t.translate(QStringLiteral("nicht gebucht: die Dateien konnten nicht geschrieben werden"));
        break;
    }
    // The line is numbered from 1. Index 0 with number "A1", description "Schraube", booked as an
    // issue with new stock "7" reads "1. A1 Schraube: abgebucht, neuer Bestand: 7", shown here
    // with untranslated texts.
    return QStringLiteral("%1. %2 %3: %4").arg(position + 1).arg(p.articleNumber, p.description, reason);
}

}  // namespace morvane::sales
