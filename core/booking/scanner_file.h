#pragma once

#include "core/base/format_settings.h"
#include "core/booking/scan_settings.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace morvane::booking {

// One record of a scanner text file: the code and the quantity text ("1"
// when the quantity is not read; nullopt = leave the quantity field as it is).
struct ScannerLine {
    int lineNo = 0;  // 1-based; the first line merged into it when summed
    QString code;
    std::optional<QString> quantity;
};

struct ScannerFileContent {
    std::vector<ScannerLine> lines;
    QString error;  // empty when the file was read
};

// A scanner file larger than this is refused instead of being loaded.
inline constexpr qsizetype kMaxScannerFileBytes = 64 * 1024 * 1024;

// Splits the bytes (CP1252, CR LF or LF) into records by the format: each
// line cut at every separator into columns numbered from 1, at most 256 of
// them. A carriage return before the line end belongs to the line end, not
// to the last column. The empty end after a final line break is no record.
ScannerFileContent parseScannerFile(QByteArrayView bytes, const ScannerFileFormat &format);
// The same for a file; a file that cannot be read gives its error.
ScannerFileContent readScannerFile(const QString &path, const ScannerFileFormat &format);

// A quantity text as a number: the workspace's decimal separator, or the
// other one of comma and point. nullopt when it is no number.
std::optional<base::Decimal> scannerQuantity(const QString &text, const base::FormatSettings &format);

// "Mengen für gleichen Artikel zu einer Buchung zusammenfassen": the
// records of equal codes (exact comparison) added into the first of them,
// in the order of their first records. Merging stops at the first quantity
// that is no number; the records from there on stay as they are.
std::vector<ScannerLine> sumScannerLines(std::vector<ScannerLine> lines, const base::FormatSettings &format);

}  // namespace morvane::booking
