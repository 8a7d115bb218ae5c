// The CSV readers on arbitrary bytes: decoding, line splitting and
// unescaping must never crash, read out of bounds or loop, and every row a
// splitter gives must come back unchanged through our own writer.
#include "core/base/csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace csv = morvane::base::csv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &line : csv::fileLines(bytes)) {
        const QStringList address = csv::splitAddressLine(line);
        if (!address.isEmpty() && csv::splitAddressLine(csv::joinLine(address)) != address)
            std::abort();
        const QStringList quoted = csv::splitLine(line, u';');
        if (!quoted.isEmpty() && csv::splitLine(csv::joinLine(quoted, u';'), u';') != quoted)
            std::abort();
        const QStringList booking = csv::splitBookingLine(line);
        if (!booking.isEmpty() && csv::splitBookingLine(csv::joinLine(booking, u',')) != booking)
            std::abort();
    }
    return 0;
}
