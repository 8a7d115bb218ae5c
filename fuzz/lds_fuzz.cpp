// Label settings files (".lds"): whatever a file holds, reading stays in
// bounds, what we write reads back to the same bytes, and a label run with
// the values read lays out without faults.
#include "core/printing/label_layout.h"
#include "core/printing/label_settings_file.h"
#include "core/printing/recording_canvas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace morvane::printing;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto loaded = LabelSettingsFile::parse(bytes, LabelSettings{});
    // Compared as bytes: values are bounded when read, so a second reading
    // must not change them again.
    const QByteArray first = LabelSettingsFile::serialize(loaded.settings);
    const QByteArray second = LabelSettingsFile::serialize(LabelSettingsFile::parse(first, LabelSettings{}).settings);
    if (first != second)
        __builtin_trap();

    LabelSettings s = loaded.settings;
    // File names from the input are not for opening here.
    s.articlePicture = false;
    s.background = false;
    LabelJob job;
    LabelItem item;
    item.name = QStringLiteral("Etikett mit einem langen Namen");
    item.barcode = QStringLiteral("4006381333931");
    job.items = {item, item};
    RecordingCanvas canvas({2480, 3508}, 300, true);
    if (outputbarcodes(canvas, job, s, 1, true) < 1)
        __builtin_trap();
    return 0;
}
