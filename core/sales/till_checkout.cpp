/*
 * Issues receipt numbers from a four-byte counter file, writes receipts to disk, changes the cash
 * balance kept in the options file, and completes a till sale. The counter and the balance are
 * each changed under their own lock file, waiting up to a minute for it. completeSale takes a
 * number first, then composes and saves the receipt, adds a cash payment to the balance and books
 * each row, collecting every failure in `problems` instead of stopping. A number once taken stays
 * used even when later steps fail. While the balance lock is held, messages are kept back and
 * shown only after it is released.
 */
#include "core/sales/till_checkout.h"

#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/base/cp1252.h"
#include "core/base/locked_file.h"
#include "core/settings/options_store.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace morvane::sales {

using base::Decimal;

namespace {

// The highest four-byte value; `take` never issues it, because the file would then have to hold
// one past it.
constexpr quint32 kLastNumber = std::numeric_limits<quint32>::max();
constexpr int kLockWaitMs = 60000;
const QString kLockName = QStringLiteral("regnr.lock");

// Little-endian, lowest byte first: 258 gives the bytes 02 01 00 00.
QByteArray numberBytes(quint32 n)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xff);
    return b;
}

// The first four bytes; nullopt for fewer.
std::optional<quint32> numberOf(QByteArrayView b)
{
    if (b.size() < 4)
        return std::nullopt;
    quint32 n = 0;
    // Reads from the fourth byte down, so the first byte ends up lowest, the reverse of
    // `numberBytes`; any bytes after the fourth are ignored.
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | quint8(b[i]);
    return n;
}

// Every line ends in CR LF, the last one too, before the text is encoded with base::Cp1252.
QByteArray receiptBytes(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return base::Cp1252::encode(text);
}

}  // namespace

QString ReceiptNumbers::path(const app::Workspace &ws) { return ws.dataFile(QStringLiteral("regnr.dat")); }
QString ReceiptNumbers::lockPath(const app::Workspace &ws) { return ws.dataFile(kLockName); }

// A file that cannot be opened gives nullopt, the same as one shorter than four bytes.
std::optional<quint32> ReceiptNumbers::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return numberOf(f.read(4));
}

bool ReceiptNumbers::write(const QString &path, double number, QString *error)
{
    // Clamped before the cast to quint32, so a negative or oversized value from the dialog cannot
    // wrap around: -5 is stored as 0.
    const double capped = std::clamp(number, 0.0, double(kLastNumber));
    // Under the tills' lock, so it never lands between another till's
    // reading and saving of the number.
    const auto saved = base::updateLockedFile(
        QFileInfo(path).dir().filePath(kLockName), kLockWaitMs, path,
        [&](const std::optional<QByteArray> &, QString *) { return std::optional(numberBytes(quint32(capped))); });
    // The message is only handed back when the caller passed somewhere to put it.
    if (!saved && error)
        *error = saved.error;
    return saved.ok;
}

ReceiptNumbers::Taken ReceiptNumbers::take(const app::Workspace &ws, quint32 fallback)
{
    Taken taken;
    const auto saved = base::updateLockedFile(
        lockPath(ws), kLockWaitMs, path(ws),
        [&](const std::optional<QByteArray> &old, QString *error) -> std::optional<QByteArray> {
            // A missing or short file starts from `fallback`. For example, a stored 41 with 41.txt
            // and 42.txt already present gives 43, and the file is then left holding 44.
            quint32 n = old ? numberOf(*old).value_or(fallback) : fallback;
            while (n < kLastNumber && QFile::exists(receiptFilePath(ws, n)))
                ++n;
            // When every number up to the last is used, the lambda returns nothing, so the file
            // stays as it was and the lock call reports the error.
            if (n >= kLastNumber) {
                *error = QStringLiteral("regnr.dat: no receipt numbers left");
                return std::nullopt;
            }
            taken.number = n;
            return numberBytes(n + 1);
        });
    taken.ok = saved.ok;
    taken.error = saved.error;
    // `number` was set inside the lambda, so a failed save of the advanced counter resets it here;
    // a failed take always reports 0.
    if (!taken.ok)
        taken.number = 0;
    return taken;
}

QString receiptFilePath(const app::Workspace &ws, quint32 number)
{
    // The number is appended directly to the path that dataFile gives for "Rechnungen/": 17 ends
    // in "Rechnungen/17.txt".
    return ws.dataFile(QStringLiteral("Rechnungen/")) + QString::number(number) + QStringLiteral(".txt");
}

bool saveReceiptFile(const QString &path, const QStringList &lines, QString *error)
{
    // The result of mkpath is not checked; a folder that could not be made shows up as the open
    // error below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // NewOnly makes the open fail when the file exists, so a receipt already stored under this
    // number is never replaced.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QByteArray bytes = receiptBytes(lines);
    // A short write or failed flush removes the file, so no half-written receipt is left under the
    // number.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        *error = path + QStringLiteral(": ") + f.errorString();
        f.close();
        f.remove();
        return false;
    }
    return true;
}

bool saveReceiptAs(const QString &path, const QStringList &lines, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto written = base::AtomicFile::write(path, receiptBytes(lines));
    if (!written && error)
        *error = path + QStringLiteral(": ") + written.error;
    return bool(written);
}

namespace {

// Keeps the messages of a locked phase until the lock is released, so
// nobody waits for a person while other tills wait for the lock.
class HeldMessages final : public base::Prompter {
public:
    // Takes the workspace's prompter slot for its own lifetime; the destructor puts the previous
    // prompter back before passing on the held messages.
    explicit HeldMessages(app::Workspace &ws) : ws_(ws), shown_(ws.prompter) { ws.prompter = this; }
    ~HeldMessages() override
    {
        ws_.prompter = shown_;
        for (const base::Message &m : held_)
            shown_->inform(m);
    }
    void inform(const base::Message &message) override { held_.append(message); }
    // No one can answer while other tills wait for the lock, so every question is answered Cancel
    // and every text request with nothing.
    base::Answer ask(const base::Message &, base::Buttons) override { return base::Answer::Cancel; }
    std::optional<QString> askText(const base::Message &, const QString &) override { return std::nullopt; }

private:
    app::Workspace &ws_;
    base::Prompter *shown_;
    QList<base::Message> held_;
};

bool changeCashBalance(app::Workspace &ws, const std::function<Decimal(Decimal)> &change, QString *error)
{
    HeldMessages held(ws);
    const auto saved = base::withExclusiveLock(ws.dataFile(QStringLiteral("kasse.lock")), kLockWaitMs, [&]() {
        // The balance as the file holds it now, not as this till read it;
        // what this workstation changed meanwhile is written first, so
        // re-reading does not lose it.
        // A file that cannot be read or written is not loaded either: that
        // would put the defaults in place of this workstation's options.
        const auto refused = base::LockedResult::failed(QStringLiteral("the cash balance could not be saved"));
        // This workstation's unsaved options are written first, so the load below does not throw
        // them away; if that save fails, nothing is loaded.
        if (!settings::OptionsStore::SaveOptions(ws))
            return refused;
        // Picks up the balance another till may have saved: with 100.00 in the file and 90.00 in
        // memory, adding 12.50 stores 112.50.
        settings::OptionsStore::LoadOptions(ws);
        const double before = ws.options.cashBalance;
        // The change is worked out in Decimal and only then turned back into the double the
        // options hold.
        ws.options.cashBalance = change(Decimal::fromDouble(before)).toDouble();
        if (!settings::OptionsStore::SaveOptions(ws)) {
            // Not kept in memory either: a later save would store it unasked.
            ws.options.cashBalance = before;
            return refused;
        }
        return base::LockedResult::done();
    });
    if (!saved && error)
        *error = saved.error;
    return saved.ok;
}

}  // namespace

bool setCashBalance(app::Workspace &ws, Decimal balance, QString *error)
{
    return changeCashBalance(ws, [balance](Decimal) { return balance; }, error);
}

bool addToCashBalance(app::Workspace &ws, Decimal amount, QString *error)
{
    return changeCashBalance(ws, [amount](Decimal old) { return old + amount; }, error);
}

ReceiptSettings receiptSettingsOf(const settings::Options &o)
{
    ReceiptSettings r;
    r.header = o.receiptHeader;
    r.footer = o.receiptFooter;
    r.currency = o.currency;
    r.noPaymentKind = o.receiptNoPaymentKind;
    r.printUser = o.receiptPrintUser;
    r.noPaidAmount = o.receiptNoPaidAmount;
    r.noVatKey = o.receiptNoVatKey;
    r.fixedColumns = o.receiptFixedWidthColumns;
    return r;
}

namespace {

ReceiptFacts factsOf(app::Workspace &ws, const TillCheckout &checkout, quint32 number)
{
    ReceiptFacts facts;
    facts.number = number;
    facts.at = checkout.at.value_or(ws.clock.now());
    facts.customer = checkout.customer;
    facts.costCentre = checkout.costCentre;
    facts.userName = checkout.booking.userName;
    facts.payment = checkout.payment;
    facts.paid = checkout.paid;
    return facts;
}

// An options number below 1 gives 1, so the fallback is never 0.
quint32 numberFallback(const app::Workspace &ws) { return quint32(std::max(1, ws.options.receiptNumber)); }

}  // namespace

QStringList previewReceipt(app::Workspace &ws, const TillSale &sale, const TillCheckout &checkout, quint32 *number)
{
    // Read without the lock and without advancing; another till can take this number before
    // completeSale, which is why `shownNumber` is compared there.
    const quint32 n = ReceiptNumbers::read(ReceiptNumbers::path(ws)).value_or(numberFallback(ws));
    if (number)
        *number = n;
    return composeReceipt(sale, factsOf(ws, checkout, n), checkout.receipt, ws.translator, ws.format);
}

TillResult completeSale(app::Workspace &ws, const settings::Session &session, const TillSale &sale,
                        const TillCheckout &checkout)
{
    TillResult result;
    // An empty sale is refused before any number is taken.
    if (sale.isEmpty()) {
        result.problems.append(ws.translator.message(75));
        return result;
    }
    const ReceiptNumbers::Taken taken = ReceiptNumbers::take(ws, numberFallback(ws));
    if (!taken.ok) {
        result.problems.append(taken.error);
        return result;
    }
    result.numberTaken = true;
    result.number = taken.number;

    // A different number is reported to the user, but the sale carries on with the number actually
    // taken.
    if (checkout.shownNumber && *checkout.shownNumber != taken.number)
        result.problems.append(
            ws.translator.translate(QStringLiteral("Die Belegnummer %1 war schon vergeben, der Bon hat die Nummer %2."))
                .arg(*checkout.shownNumber)
                .arg(taken.number));
    result.receipt = composeReceipt(sale, factsOf(ws, checkout, taken.number), checkout.receipt, ws.translator,
                                    ws.format);
    if (checkout.saveReceipt) {
        result.receiptPath = receiptFilePath(ws, taken.number);
        QString error;
        // A receipt that could not be saved is recorded as a problem; the balance and bookings
        // still follow.
        if (!saveReceiptFile(result.receiptPath, result.receipt, &error))
            result.problems.append(error);
    }
    if (checkout.payment == PaymentKind::Cash) {
        QString error;
        // `total` is the amount after any discount, so the cash balance grows by what was actually
        // paid.
        if (!addToCashBalance(ws, sale.total(), &error))
            result.problems.append(error);
    }

    // One amount per row, in row order, after the discount is spread; the index below relies on
    // that.
    const std::vector<Decimal> amounts = sale.amountsToPay();
    for (std::size_t i = 0; i < sale.rows().size(); ++i) {
        const TillRow &row = sale.rows()[i];
        TillRowResult r;
        // A row with quantity 0 is reported and skipped without any booking.
        if (row.quantity.isZero()) {
            r.status = TillRowResult::Status::ZeroQuantity;
            result.problems.append(row.name + QStringLiteral(": quantity 0, not booked"));
            result.rows.push_back(r);
            continue;
        }
        booking::BookingRequest request = checkout.booking;
        request.tillSale = true;
        request.autoValues.customer = checkout.customer.value_or(QString());
        request.autoValues.costCentre = checkout.costCentre.value_or(QString());
        request.paymentKind = paymentKindText(checkout.payment);
        // Booked with the sign removed: a quantity of -2 becomes a receipt of 2, a quantity of 3
        // an issue of 3.
        request.quantity = row.quantity.isNegative() ? -row.quantity : row.quantity;
        request.direction = row.quantity.isNegative() ? booking::Direction::Receipt : booking::Direction::Issue;
        request.unitPrice = row.unitPrice;
        // The row's discounted amount, its sign dropped the same way as the quantity.
        request.lineAmount = amounts[i].isNegative() ? -amounts[i] : amounts[i];
        while (true) {
            // Runs before every attempt, retries included, ahead of looking the article up again
            // in `ws.articles`.
            articles::SharedAccess::IstDBAktuell(ws);
            request.article = row.article;
            if (row.article.find(ws.articles) < 0) {
                r.status = TillRowResult::Status::NoArticle;
                result.problems.append(row.name + QStringLiteral(": article not found, not booked"));
                break;
            }
            r.outcome = booking::bookChosenArticle(ws, session, request);
            // Retried only when a `waitForAccess` callback exists and returns true; otherwise a
            // refused access counts as not booked.
            if (r.outcome.result == booking::BookingResult::AccessRefused && checkout.waitForAccess
                && checkout.waitForAccess())
                continue;
            if (r.outcome.result == booking::BookingResult::Booked) {
                r.status = TillRowResult::Status::Booked;
            } else {
                r.status = TillRowResult::Status::NotBooked;
                result.problems.append(row.name + QStringLiteral(": not booked"));
            }
            break;
        }
        result.rows.push_back(r);
    }
    return result;
}

}  // namespace morvane::sales
