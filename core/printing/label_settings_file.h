#pragma once

#include "core/base/atomic_file.h"
#include "core/printing/label_settings.h"

#include <QByteArray>
#include <QString>

namespace morvane::printing {

// Label settings files (".lds"): the values of "Barcode drucken" and its
// sub-windows, little-endian, field by field. Files of older versions end
// early after one of the groups that were added over time; they load with
// the current values for the rest.
class LabelSettingsFile {
public:
    struct Load {
        LabelSettings settings;  // bounded; the current values where the file ended
        bool ok = false;
        QString error;
        // Groups read whole: 1 is the part every file has, 6 a full file.
        int groups = 0;
    };

    static QByteArray serialize(const LabelSettings &settings);
    // A group that ends part-way is dropped as a whole. A file without the
    // whole first group is refused and changes nothing.
    static Load parse(QByteArrayView data, const LabelSettings &current);

    static Load load(const QString &path, const LabelSettings &current);
    // Written to a work file and renamed over the target: a failure leaves
    // the old file and says why.
    static base::AtomicFile::Result save(const QString &path, const LabelSettings &settings);
};

}  // namespace morvane::printing
