#pragma once

#include "core/booking/scan_operation.h"
#include "core/booking/scanner_file.h"

#include <functional>

namespace morvane::booking {

// One line of a batch and what became of it.
struct BatchLineReport {
    int lineNo = 0;
    QString code;
    bool quantityRefused = false;  // the quantity text was no bookable quantity (message shown)
    ScanResult scan;

    bool booked() const { return scan.outcome == ScanOutcome::Booked; }
    // An empty line is no fault, only nothing to book.
    bool empty() const { return !quantityRefused && code.isEmpty() && scan.outcome == ScanOutcome::Nothing; }
};

struct BatchReport {
    std::vector<BatchLineReport> lines;
    bool unreadable = false;  // the file could not be read (message 13 shown)
    QString error;
    bool stopped = false;     // the user stopped between lines

    int booked() const;
    // Every line booked (empty lines aside), the file read, nothing stopped.
    bool allBooked() const;
};

// Called before each line with the lines done and the total; false stops
// the batch before that line.
using BatchProgress = std::function<bool(int done, int total)>;

// "Textdatei vom Barcode Scanner einlesen...": every record of the file
// handled as a scan with its quantity, one booking after the other, each
// with its own write phase and its own message. The customer and cost
// centre are asked once for the whole file when the menu says so, and the
// file's name goes into every journal record; both are cleared however the
// batch ends.
BatchReport readScannerFileAndBook(ScanContext &ctx, const QString &path, const BatchProgress &progress = {});

// "Mehrere Barcodes vom Scanner per Tastatureingabe übertragen...": each
// line as a scan ended with Enter (a comma and a whole number carry its
// quantity), with the window's only-once check boxes.
BatchReport scanSeveralCodes(ScanContext &ctx, const QStringList &lines, bool customerOnce, bool costCentreOnce,
                             const BatchProgress &progress = {});

// A short line for a person about one line of a batch (morvane-cli).
QString describeBatchLine(app::Workspace &ws, const BatchLineReport &line);
// Why a line booked nothing, in the program's language, for the window's
// summary after a batch; empty when it was booked or empty.
QString batchLineFailure(app::Workspace &ws, const BatchLineReport &line);

}  // namespace morvane::booking
