#pragma once

#include "core/app/workspace.h"
#include "core/articles/article_identity.h"
#include "core/base/decimal.h"
#include "core/purchasing/order_journal.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace morvane::purchasing {

// Whether an article of a supplier needs ordering: its minimum stock is above
// its stock plus what is on order ("Bestellte Menge", 0 when no number). An
// article whose stock or minimum is no number never takes part.
bool needsOrder(const articles::Article &article, const base::FormatSettings &format);

// The quantity proposed for an order and the text the order shows for it.
struct ProposedQuantity {
    base::Decimal quantity;
    QString text;
};
// A fixed "Bestellmenge" is taken as it stands (its value 0 when it is no
// number); otherwise minimum − stock − on order (empty: nothing), at least
// 1, and 1 when one of them is no number. A scanned order is always for one piece.
ProposedQuantity proposedQuantity(const articles::Article &article, const base::FormatSettings &format,
                                  bool onePiece = false);

// One line of "orders propose": every article that needs ordering, in list
// order.
struct OrderProposal {
    int row = -1;
    QString number;  // first line of "Artikel Nr."
    QString name;
    QString supplier;
    ProposedQuantity quantity;
};
std::vector<OrderProposal> orderProposals(const app::Workspace &ws);

// The quantity the printed order list shows: minimum − stock, or the fixed
// "Bestellmenge" when that is a number above both 0 and the difference
// (what is on order is not considered). Nothing when the article is not
// below its minimum, a stock or minimum is no number, or a category is
// given and the article's is another.
std::optional<base::Decimal> orderListQuantity(const articles::Article &article, const base::FormatSettings &format,
                                               const std::optional<QString> &category = std::nullopt);

// The distinct non-empty supplier addresses of the list in order of first
// appearance.
QStringList supplierAddresses(const articles::ArticleList &articles);

// The rows of one order to a supplier: the rows whose "Lieferanten Email" is
// exactly `supplier` and that need ordering, or, when `marked` is given,
// those of them that are marked, whatever their stock.
std::vector<int> supplierRows(const app::Workspace &ws, const QString &supplier,
                              const std::vector<articles::ArticleIdentity> *marked = nullptr);

// One article of an order, kept by identity while the mail is shown.
struct OrderLine {
    articles::ArticleIdentity article;
    ProposedQuantity quantity;
};
std::vector<OrderLine> orderLines(const app::Workspace &ws, const std::vector<int> &rows, bool onePiece = false);

enum class OrderResult {
    Booked,
    Cancelled,      // the user stopped it; nothing changed
    AccessRefused,  // another workstation holds the write phase
    ArticleGone,    // an ordered article was deleted meanwhile; nothing sent, nothing booked
    SendFailed,     // the mail did not go out; nothing booked
    IoError,        // the journal or the article file could not be written
    Invalid,        // nothing to order, or a mail that cannot be sent as it stands
};

struct OrderOutcome {
    OrderResult result = OrderResult::Invalid;
    QString error;  // why the send or a write failed
};

// What a send inside the write phase reports.
struct SendReport {
    bool sent = false;
    QString error;
};

// The bookkeeping after an order, in one write phase: the articles are found
// again; `send` (when given) runs first and nothing is booked unless it
// reports the mail as sent; then per line, in list order, "Bestellte Menge"
// grows by the quantity (unless `lagerneutral`), an order record "B" goes
// into the order journal and a protocol line is written; the article file
// is saved before the phase ends.
OrderOutcome bookOrder(app::Workspace &ws, const std::vector<OrderLine> &lines, const QString &userName,
                       bool lagerneutral, const std::function<SendReport()> &send = {});

// "Markierte Bestellung rückgängig machen...": asks message 261 first, then
// in one write phase lowers "Bestellte Menge" of the article the record
// belongs to (never below 0), appends an "S" record with the negative
// amount and writes message 262 to the protocol. The row of the article is
// given back through `row`; nothing changes when no article matches.
enum class UndoResult { Undone, Cancelled, AccessRefused, NoArticle, IoError };
UndoResult undoOrder(app::Workspace &ws, const OrderRecord &order, const QString &userName, int *row = nullptr);

// The row an order record belongs to, by the booking journal's rule; -1 when none.
int findOrderedArticle(const articles::ArticleList &articles, const OrderRecord &order);

}  // namespace morvane::purchasing
