/*
 * Turns a scanner's text export into booking records and, on request, sums them. readScannerFile()
 * refuses a file above the size limit before loading it and hands the bytes to parseScannerFile().
 * That function decodes them as CP1252 and takes the code and quantity columns of each line
 * according to the format. scannerQuantity() reads a quantity text with either decimal separator,
 * and sumScannerLines() uses it to merge the records of equal codes.
 */
#include "core/booking/scanner_file.h"

#include "core/base/cp1252.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace morvane::booking {

using base::Decimal;

namespace {

constexpr int kMaxColumns = 256;

// The column (1-based) of the line, or empty.
QString column(QStringView line, QChar separator, int wanted)
{
    // Skips wanted - 1 separators. With ";", the line "A;B;C" gives "C" for wanted 3 and an empty
    // string for wanted 4, the same as an empty column such as the middle of "A;;C".
    int number = 1;
    qsizetype start = 0;
    while (number < wanted) {
        const qsizetype at = line.indexOf(separator, start);
        if (at < 0)
            return {};
        start = at + 1;
        ++number;
    }
    const qsizetype end = line.indexOf(separator, start);
    return (end < 0 ? line.sliced(start) : line.sliced(start, end - start)).toString();
}

}  // namespace

ScannerFileContent parseScannerFile(QByteArrayView bytes, const ScannerFileFormat &format)
{
    ScannerFileContent content;
    if (bytes.size() > kMaxScannerFileBytes) {
        content.error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxScannerFileBytes);
        return content;
    }
    const QString text = base::Cp1252::decode(bytes);
    const QChar separator = format.separatorChar();
    // Clamping keeps column() within 256 separators even for a format that read() did not check.
    const int barcodeColumn = std::clamp(format.barcodeColumn, 1, kMaxColumns);
    const int quantityColumn = std::clamp(format.quantityColumn, 1, kMaxColumns);
    qsizetype start = 0;
    int lineNo = 0;
    // The loop ends once start passes the text, so a final line break adds no empty record. A
    // blank line in the middle does add one, with an empty code.
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        ScannerLine record;
        record.lineNo = ++lineNo;
        record.code = column(line, separator, barcodeColumn);
        // When quantities are not read, summing gets "1" per record, so merged records count
        // scans; without summing the quantity stays unset.
        if (!format.noQuantity)
            record.quantity = column(line, separator, quantityColumn);
        else if (format.summing)
            record.quantity = QStringLiteral("1");
        content.lines.push_back(std::move(record));
        start = end + 1;
    }
    return content;
}

ScannerFileContent readScannerFile(const QString &path, const ScannerFileFormat &format)
{
    QFile file(path);
    ScannerFileContent content;
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    // The size is checked before readAll(), so an oversized file is never loaded into memory.
    if (file.size() > kMaxScannerFileBytes) {
        content.error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxScannerFileBytes);
        return content;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        content.error = file.errorString();
        return content;
    }
    return parseScannerFile(bytes, format);
}

std::optional<Decimal> scannerQuantity(const QString &text, const base::FormatSettings &format)
{
    // The workspace separator is tried first, and the other of comma and point only if that parse
    // fails. A workspace separator that is neither of them falls back to comma.
    const QString trimmed = text.trimmed();
    if (auto q = Decimal::parse(trimmed, format.decimalSeparator))
        return q;
    return Decimal::parse(trimmed, format.decimalSeparator == u',' ? u'.' : u',');
}

std::vector<ScannerLine> sumScannerLines(std::vector<ScannerLine> lines, const base::FormatSettings &format)
{
    // Equal codes grouped in the order of their first record: the same
    // merges as taking the first equal pair again and again, in one pass.
    QHash<QString, std::size_t> firstOf;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto it = firstOf.constFind(lines[i].code);
        if (it == firstOf.cend()) {
            firstOf.insert(lines[i].code, groups.size());
            groups.push_back({i});
        } else {
            groups[*it].push_back(i);
        }
    }
    std::vector<bool> removed(lines.size(), false);
    bool stop = false;
    for (const std::vector<std::size_t> &group : groups) {
        if (stop)
            break;
        ScannerLine &first = lines[group.front()];
        for (std::size_t k = 1; k < group.size() && !stop; ++k) {
            ScannerLine &later = lines[group[k]];
            // A record without a quantity counts as 1. The sum is stored back as text in the
            // workspace format, so the next record of the group parses it again: A 2, B 1, A 3
            // become A 5 and B 1.
            const auto a = scannerQuantity(first.quantity.value_or(QStringLiteral("1")), format);
            const auto b = scannerQuantity(later.quantity.value_or(QStringLiteral("1")), format);
            // One unparsable quantity ends all merging, including later groups; records already
            // merged stay removed.
            if (!a || !b) {
                stop = true;
                break;
            }
            first.quantity = (*a + *b).toString(format.decimalSeparator);
            removed[group[k]] = true;
        }
    }
    std::vector<ScannerLine> kept;
    kept.reserve(lines.size());
    // The records that remain keep their file order, and a merged record keeps the first one's
    // place and line number.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!removed[i])
            kept.push_back(std::move(lines[i]));
    }
    return kept;
}

}  // namespace morvane::booking
