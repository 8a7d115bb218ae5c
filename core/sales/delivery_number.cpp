/*
 * Reads and writes the delivery-note number file that all workstations share, and hands out
 * numbers from it. parseDeliveryNumber and deliveryNumberBytes convert between the record and its
 * bytes. store runs a caller's step on the parsed old value inside updateLockedFile, so reading,
 * deciding and writing all happen under one lock. takeNext uses store to count the number on by
 * one, and storeEdited uses it to write the user's values back.
 */
#include "core/sales/delivery_number.h"

#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/locked_file.h"

#include <limits>

namespace morvane::sales {

std::optional<DeliveryNumber> parseDeliveryNumber(QByteArrayView bytes)
{
    base::BinaryReader reader(bytes);
    const auto number = reader.readInt32();
    const auto length = reader.readInt32();
    // Refuses a missing field, a negative length, and any remainder other than exactly two bytes
    // per prefix unit, so both short and padded files fail. The product is taken in 64 bits.
    // Example: a length of 3 needs exactly 6 bytes left.
    if (!number || !length || *length < 0 || std::int64_t(*length) * 2 != reader.remaining())
        return std::nullopt;
    DeliveryNumber value;
    value.number = *number;
    value.prefix.reserve(*length);
    // The length check above leaves exactly enough bytes for every read in this loop.
    for (std::int32_t i = 0; i < *length; ++i)
        value.prefix.append(QChar(char16_t(*reader.readUInt16())));
    return value;
}

QByteArray deliveryNumberBytes(const DeliveryNumber &value)
{
    base::BinaryWriter writer;
    writer.writeInt32(value.number);
    writer.writeInt32(std::int32_t(value.prefix.size()));
    for (const QChar c : value.prefix)
        writer.writeUInt16(c.unicode());
    return writer.take();
}

DeliveryNumberFile::Taken DeliveryNumberFile::store(
    bool countsOn,
    const std::function<std::optional<DeliveryNumber>(const std::optional<DeliveryNumber> &, QString *)> &next)
{
    Taken taken;
    const QString path = ws_.dataFile(kFileName);
    const auto saved = base::updateLockedFile(
        ws_.dataFile(kLockName), lockWaitMs, path,
        [&](const std::optional<QByteArray> &old, QString *error) -> std::optional<QByteArray> {
            std::optional<DeliveryNumber> stored;
            if (old) {
                stored = parseDeliveryNumber(*old);
                // Counting on from the default would hand out numbers again.
                if (!stored && countsOn) {
                    *error = path + QStringLiteral(": not a delivery-note number file");
                    return std::nullopt;
                }
            }
            const auto value = next(stored, error);
            if (!value)
                return std::nullopt;
            taken.value = *value;
            return deliveryNumberBytes(*value);
        });
    taken.ok = saved.ok;
    taken.error = saved.error;
    return taken;
}

DeliveryNumberFile::Taken DeliveryNumberFile::takeNext()
{
    return store(true, [](const std::optional<DeliveryNumber> &stored, QString *error) -> std::optional<DeliveryNumber> {
        // With no file yet, counting starts from the struct's default number, so the first number
        // handed out is one above it.
        DeliveryNumber value = stored.value_or(DeliveryNumber{});
        // At the 32-bit maximum the increment would overflow, so the step answers nullopt with an
        // error instead of wrapping.
        if (value.number == std::numeric_limits<std::int32_t>::max()) {
            *error = QStringLiteral("the delivery-note number cannot count on");
            return std::nullopt;
        }
        ++value.number;
        return value;
    });
}

DeliveryNumberFile::Taken DeliveryNumberFile::storeEdited(const DeliveryNumber &taken, const DeliveryNumber &edited)
{
    // Equal values succeed without taking the lock or touching the file.
    if (taken == edited) {
        Taken result;
        result.ok = true;
        result.value = edited;
        return result;
    }
    // What the user typed wins, even over a damaged file.
    Taken result = store(false, [&](const std::optional<DeliveryNumber> &, QString *) { return std::optional(edited); });
    // The edited values are reported even when store failed, so callers must check ok before
    // trusting them as stored.
    result.value = edited;
    return result;
}

}  // namespace morvane::sales
