// The delivery-note number file "liefernr.dat": whatever it holds, reading
// stays within the bytes, and what we write reads back the same.
#include "core/sales/delivery_number.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace morvane::sales;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto value = parseDeliveryNumber(bytes);
    if (!value)
        return 0;
    const QByteArray written = deliveryNumberBytes(*value);
    if (written != QByteArray(bytes.data(), bytes.size()))
        __builtin_trap();
    const auto again = parseDeliveryNumber(written);
    if (!again || *again != *value)
        __builtin_trap();
    return 0;
}
