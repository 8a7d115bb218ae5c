#pragma once

#include "core/booking/booking_operation.h"
#include "core/booking/scan_batch.h"

#include <QSettings>
#include <QStringList>

namespace morvane::booking {

// How the lines of a booking file name their article.
enum class ImportIdentify { ArticleNumber, Barcode, Name };

// "Buchungen aus CSV Datei importieren": kept between runs in the window
// state file. Columns count from 1.
struct ImportBookingsSettings {
    Direction direction = Direction::Receipt;
    ImportIdentify identify = ImportIdentify::ArticleNumber;
    int nameColumn = 1;
    int numberColumn = 1;
    int barcodeColumn = 1;
    int quantityColumn = 2;
    bool pointAsDecimal = false;  // "Punkt als Dezimalseparator"
    bool customer = false;
    int customerColumn = 3;
    bool costCentre = false;
    int costCentreColumn = 4;
    bool serialNo = false;
    int serialNoColumn = 5;
    bool delivDate = false;
    int delivDateColumn = 6;
    bool supplier = false;
    int supplierColumn = 7;
    bool ignoreFirstLine = false;

    static constexpr int kMaxColumn = 1000;
};

class ImportBookingsStore {
public:
    static ImportBookingsSettings read(QSettings &ini);
    static void write(QSettings &ini, const ImportBookingsSettings &s);
    // The per-user window state file, as the other settings windows keep it.
    static ImportBookingsSettings load();
    static void save(const ImportBookingsSettings &s);
};

// The values of one line of a booking file as the CSV module's booking
// splitter reads them, at most kMaxColumn.
QStringList bookingLineValues(const QString &line);

enum class ImportLineOutcome {
    Booked,
    NotFound,     // message 102
    BadQuantity,  // message 103, nothing booked
    NotBooked,    // the booking refused or failed (its own message, then 103)
};

struct ImportLineReport {
    int lineNo = 0;
    QString key;       // the identifying text
    QString quantity;  // the quantity column as read
    ImportLineOutcome outcome = ImportLineOutcome::NotFound;
    BookingOutcome booking;
};

struct ImportReport {
    std::vector<ImportLineReport> lines;
    bool unreadable = false;  // message 13 shown
    bool stopped = false;     // the user stopped between lines

    int booked() const;
    bool allBooked() const;
};

// What every line's booking shares: the user, the menu options, the prompt
// memory (the place prompt may still be asked).
struct ImportRequest {
    ImportBookingsSettings settings;
    QString userName;
    BookingOptions options;
    PromptSwitches switches;
    PromptMemory *memory = nullptr;
    app::ProcessLauncher *launcher = nullptr;
};

// "Buchungen aus CSV Datei importieren und ausführen...": one booking per
// line, each through the booking button's operation with its own write
// phase; a line that fails says why and the next one is read. Lines booked
// before a failing one stay booked.
ImportReport importBookings(app::Workspace &ws, const settings::Session &session, const ImportRequest &request,
                            const QString &path, const BatchProgress &progress = {});

// A short line for a person about one line of an import (morvane-cli).
QString describeImportLine(const ImportLineReport &line);

}  // namespace morvane::booking
