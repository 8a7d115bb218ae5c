/*
 * Appends little-endian values to one QByteArray in the layout BinaryReader reads back: fixed-size
 * integers, doubles as their 64-bit pattern, CP1252 text after an int32 byte length, and UTF-16
 * text after an int32 unit count.
 */
#include "core/base/binary_writer.h"

#include "core/base/cp1252.h"

#include <QtEndian>

#include <bit>

namespace morvane::base {

void BinaryWriter::writeInt32(std::int32_t value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    buffer_.append(bytes, 4);
}

void BinaryWriter::writeInt64(std::int64_t value)
{
    char bytes[8];
    qToLittleEndian<qint64>(value, bytes);
    buffer_.append(bytes, 8);
}

void BinaryWriter::writeUInt16(std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian<quint16>(value, bytes);
    buffer_.append(bytes, 2);
}

void BinaryWriter::writeDouble(double value)
{
    writeInt64(std::bit_cast<std::int64_t>(value));
}

void BinaryWriter::writeByte(std::uint8_t value)
{
    buffer_.append(static_cast<char>(value));
}

void BinaryWriter::writeText(QStringView text)
{
    // Encode straight into the buffer and fill in the length afterwards.
    const qsizetype at = buffer_.size();
    // Room is made for one byte per UTF-16 unit; when Cp1252::encodeTo writes fewer, the tail is
    // cut off so the next value follows the text directly.
    buffer_.resize(at + 4 + text.size());
    char *length = buffer_.data() + at;
    const qsizetype written = Cp1252::encodeTo(text, length + 4);
    qToLittleEndian<qint32>(qint32(written), length);
    if (written < text.size())
        buffer_.truncate(at + 4 + written);
}

void BinaryWriter::writeWideText(QStringView text)
{
    // The count is in UTF-16 units, so a surrogate pair counts as two, as readWideText expects.
    writeInt32(static_cast<std::int32_t>(text.size()));
    for (QChar ch : text)
        writeUInt16(ch.unicode());
}

}  // namespace morvane::base
