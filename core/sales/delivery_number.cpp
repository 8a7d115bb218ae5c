#include "core/sales/delivery_number.h"

#include "core/base/atomic_file.h"
#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/marker_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <limits>

namespace morvane::sales {

std::optional<DeliveryNumber> parseDeliveryNumber(QByteArrayView bytes)
{
    base::BinaryReader reader(bytes);
    const auto number = reader.readInt32();
    const auto length = reader.readInt32();
    if (!number || !length || *length < 0 || std::int64_t(*length) * 2 != reader.remaining())
        return std::nullopt;
    DeliveryNumber value;
    value.number = *number;
    value.prefix.reserve(*length);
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

bool DeliveryNumberFile::lock(QString *error)
{
    const base::MarkerFile marker(ws_.dataFile(kLockName));
    QDeadlineTimer deadline(lockWaitMs);
    while (true) {
        switch (marker.claim(error)) {
        case base::MarkerFile::Outcome::Created:
            return true;
        case base::MarkerFile::Outcome::Failed:
            return false;
        case base::MarkerFile::Outcome::Exists:
            break;
        }
        if (deadline.hasExpired()) {
            *error = QStringLiteral("another workstation holds %1").arg(kLockName);
            return false;
        }
        QThread::msleep(1 + QRandomGenerator::global()->bounded(10));
    }
}

void DeliveryNumberFile::unlock()
{
    base::MarkerFile(ws_.dataFile(kLockName)).remove();
}

namespace {

// The stored numbers; the defaults when there is no file yet.
std::optional<DeliveryNumber> readStored(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return DeliveryNumber{};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    const auto value = parseDeliveryNumber(file.readAll());
    if (!value)
        *error = path + QStringLiteral(": not a delivery-note number file");
    return value;
}

}  // namespace

DeliveryNumberFile::Taken DeliveryNumberFile::takeNext()
{
    Taken taken;
    if (!lock(&taken.error))
        return taken;
    const QString path = ws_.dataFile(kFileName);
    if (const auto stored = readStored(path, &taken.error)) {
        if (stored->number == std::numeric_limits<std::int32_t>::max()) {
            taken.error = QStringLiteral("the delivery-note number cannot count on");
        } else {
            taken.value = *stored;
            ++taken.value.number;
            if (const auto written = base::AtomicFile::write(path, deliveryNumberBytes(taken.value)); written)
                taken.ok = true;
            else
                taken.error = written.error;
        }
    }
    unlock();
    return taken;
}

DeliveryNumberFile::Taken DeliveryNumberFile::storeEdited(const DeliveryNumber &taken, const DeliveryNumber &edited)
{
    Taken result;
    result.value = edited;
    if (taken == edited) {
        result.ok = true;
        return result;
    }
    if (!lock(&result.error))
        return result;
    if (const auto written = base::AtomicFile::write(ws_.dataFile(kFileName), deliveryNumberBytes(edited)); written)
        result.ok = true;
    else
        result.error = written.error;
    unlock();
    return result;
}

}  // namespace morvane::sales
