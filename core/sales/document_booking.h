#pragma once

#include "core/booking/booking_operation.h"
#include "core/sales/document.h"

#include <vector>

namespace morvane::sales {

// The warehouse article a position was made from: by the identity its
// article row carries (name, number, barcode, batch, expiry), else the
// first article with the position's description as name and its article
// number among the numbers. -1 when none.
int findPositionArticle(const articles::ArticleList &articles, const Position &position);

// The article values a position keeps: name, then every field in stored order.
QStringList articleRowOf(const articles::Article &article);

// "Neu aus Morvanes-Artikel": a position of one piece from a warehouse
// article; rate and price from "MwSt Satz" and "VK Preis" (0 when no
// number). Every field whose flag is set and whose value is not empty is
// added to the description, with its caption when `captions` is given.
Position positionFromArticle(const articles::Article &article, const QString &unit, QChar decimalSeparator,
                             const std::array<bool, kColumnFlagCount> &flags = {}, const QStringList &captions = {});

struct BookOutRequest {
    QString userName;
    bool asSale = false;  // "Aus Morvane als Verkauf ausbuchen"
    booking::BookingOptions options;
    booking::PromptSwitches switches;
    booking::PromptMemory *memory = nullptr;
    app::ProcessLauncher *launcher = nullptr;
};

struct PositionBooking {
    enum class Status { Booked, NoArticle, QuantityOutOfRange, Refused, Cancelled, Busy, Failed };
    Status status = Status::Failed;
    booking::Direction direction = booking::Direction::Issue;
    QString newStock;
};

// "Positionen ausbuchen": every position in order through the booking
// operation, an issue for a positive quantity and a receipt for a negative
// one (a credit line). A quantity outside 0,01 to 1000000000 is refused,
// never brought into range. One result per position.
std::vector<PositionBooking> bookOutDocument(app::Workspace &ws, const settings::Session &session,
                                             const Document &document, const BookOutRequest &request);

// The line a person reads for one position's result.
QString describeBooking(app::Workspace &ws, const Document &document, int position, const PositionBooking &result);

}  // namespace morvane::sales
