// The booking file's line splitter and value decoder on arbitrary text:
// never a crash, an endless loop or more values than columns.
#include "core/base/cp1252.h"
#include "core/booking/booking_import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = base::Cp1252::decode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList values = booking::bookingLineValues(line);
    if (values.size() > booking::ImportBookingsSettings::kMaxColumn)
        std::abort();
    // Decoding only ever shortens a value or keeps it.
    for (const QString &v : values) {
        if (v.size() > line.size())
            std::abort();
    }
    return 0;
}
