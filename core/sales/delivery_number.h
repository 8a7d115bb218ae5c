#pragma once

#include "core/app/workspace.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace morvane::sales {

// The running delivery-note number of a data folder, "liefernr.dat": the
// number (32-bit), the prefix length in UTF-16 units (32-bit) and the prefix,
// little-endian.
struct DeliveryNumber {
    std::int32_t number = 6300000;
    QString prefix;
    QString text() const { return prefix + QString::number(number); }
    friend bool operator==(const DeliveryNumber &, const DeliveryNumber &) = default;
};

// nullopt when the bytes are not such a file (short, a length beyond the
// bytes that remain, or trailing bytes).
std::optional<DeliveryNumber> parseDeliveryNumber(QByteArrayView bytes);
QByteArray deliveryNumberBytes(const DeliveryNumber &value);

// The file is shared by every warehouse and workstation of the data folder,
// so it has a lock of its own ("liefernrschreibe.dat", created exclusively;
// older builds look for that name) instead of a warehouse's marker.
class DeliveryNumberFile {
public:
    static inline const QString kFileName = QStringLiteral("liefernr.dat");
    static inline const QString kLockName = QStringLiteral("liefernrschreibe.dat");

    explicit DeliveryNumberFile(app::Workspace &ws) : ws_(ws) {}

    struct Taken {
        bool ok = false;
        DeliveryNumber value;  // the number that was taken and stored
        QString error;
        explicit operator bool() const { return ok; }
    };
    // Reads the file, counts one on and saves it, all under the lock, so two
    // workstations never get the same number. A file that cannot be read is
    // not written over (the numbers would start again).
    Taken takeNext();
    // After printing: stores the numbers the user typed into the dialog, but
    // only when they differ from those taken; otherwise the file is left
    // alone, as another workstation may have counted on meanwhile.
    Taken storeEdited(const DeliveryNumber &taken, const DeliveryNumber &edited);

    // How long to wait for another workstation's lock.
    int lockWaitMs = 20000;

private:
    // Saves what `next` makes of the stored numbers (nullopt: no file yet,
    // or, unless `countsOn`, a damaged one).
    Taken store(bool countsOn,
                const std::function<std::optional<DeliveryNumber>(const std::optional<DeliveryNumber> &, QString *)>
                    &next);
    app::Workspace &ws_;
};

}  // namespace morvane::sales
