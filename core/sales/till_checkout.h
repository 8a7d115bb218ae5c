#pragma once

#include "core/app/workspace.h"
#include "core/booking/booking_operation.h"
#include "core/sales/till_sale.h"

#include <functional>

namespace morvane::sales {

// "regnr.dat": the next receipt number, 4 bytes little-endian. Taking a
// number reads and advances the file in one step under its own lock, so two
// tills never issue the same number.
class ReceiptNumbers {
public:
    static QString path(const app::Workspace &ws);
    static QString lockPath(const app::Workspace &ws);
    // The stored number; nullopt for a missing or short file.
    static std::optional<quint32> read(const QString &path);
    struct Taken {
        bool ok = false;
        quint32 number = 0;
        QString error;
    };
    // The number for the next receipt (`fallback` when the file holds none),
    // skipping numbers whose receipt file exists already; the file then
    // holds the one after it. The last storable number is never issued.
    static Taken take(const app::Workspace &ws, quint32 fallback);
    // The settings dialog's number, cut to what the file can hold, saved
    // under the same lock as a take.
    static bool write(const QString &path, double number, QString *error = nullptr);
};

// "Rechnungen/<n>.txt" under the data folder.
QString receiptFilePath(const app::Workspace &ws, quint32 number);
// Creates the receipt file; an existing one is never overwritten.
bool saveReceiptFile(const QString &path, const QStringList &lines, QString *error);
// "Bon speichern...": the receipt into a file the user chose (replaced whole).
bool saveReceiptAs(const QString &path, const QStringList &lines, QString *error);
// "Kassenbestand": the balance the user counted, under the same lock.
bool setCashBalance(app::Workspace &ws, base::Decimal balance, QString *error);
// Adds the amount to the cash balance of the options file under a lock, so
// two tills finishing at once both count.
bool addToCashBalance(app::Workspace &ws, base::Decimal amount, QString *error);

// The receipt settings of the options file.
ReceiptSettings receiptSettingsOf(const settings::Options &options);

struct TillCheckout {
    PaymentKind payment = PaymentKind::Cash;
    base::Decimal paid;
    std::optional<QString> customer;
    std::optional<QString> costCentre;
    ReceiptSettings receipt;
    bool saveReceipt = true;  // "Rechnungen/<n>.txt"
    // The booking of each row: user, options, prompts as the main window has them.
    booking::BookingRequest booking;
    // Called when another workstation holds the write phase; true to try again.
    std::function<bool()> waitForAccess;
    // The receipt as the customer saw it: its time, and the number it showed
    // (another till may have taken that one meanwhile).
    std::optional<QDateTime> at;
    std::optional<quint32> shownNumber;
};

// The receipt as it will be issued, before the sale is completed: with the
// number "regnr.dat" holds now.
QStringList previewReceipt(app::Workspace &ws, const TillSale &sale, const TillCheckout &checkout,
                           quint32 *number = nullptr);

struct TillRowResult {
    enum class Status { Booked, ZeroQuantity, NoArticle, NotBooked };
    Status status = Status::NotBooked;
    booking::BookingOutcome outcome;
};

struct TillResult {
    bool numberTaken = false;
    quint32 number = 0;
    QStringList receipt;
    QString receiptPath;
    QStringList problems;  // each failure, for the user
    std::vector<TillRowResult> rows;
    bool ok() const { return numberTaken && problems.isEmpty(); }
};

// Completes a sale: takes the receipt number, composes and saves the
// receipt, adds a cash payment to the cash balance and books every row as a
// sale (a negative quantity as a return) at the till's price.
TillResult completeSale(app::Workspace &ws, const settings::Session &session, const TillSale &sale,
                        const TillCheckout &checkout);

}  // namespace morvane::sales
