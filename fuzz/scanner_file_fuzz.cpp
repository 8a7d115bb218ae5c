// The scanner text file reader and the summing of its records on arbitrary
// bytes: never a crash or an out-of-bounds read, every record within the
// file's lines, and summing never adds records.
#include "core/booking/scanner_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // The first bytes choose the format, the rest is the file.
    booking::ScannerFileFormat format;
    format.separator = QString(QChar(char16_t(data[0] % 0x80)));
    format.barcodeColumn = 1 + data[1] % 8;
    format.quantityColumn = 1 + data[2] % 8;
    format.noQuantity = data[0] & 0x80;
    format.summing = data[1] & 0x80;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const booking::ScannerFileContent content = booking::parseScannerFile(bytes, format);
    if (qsizetype(content.lines.size()) > bytes.count('\n') + 1)
        std::abort();
    for (const booking::ScannerLine &line : content.lines) {
        if (line.code.contains(u'\n') || (line.quantity && line.quantity->contains(u'\n')))
            std::abort();
    }
    const std::size_t before = content.lines.size();
    if (booking::sumScannerLines(content.lines, base::FormatSettings::german()).size() > before)
        std::abort();
    return 0;
}
