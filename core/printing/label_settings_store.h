#pragma once

#include "core/printing/label_settings.h"

class QSettings;

namespace morvane::printing {

// The label settings kept between runs in the per-user window-state file,
// in the section of the window "Barcode drucken". The label text font is
// not among them: it belongs to the main window's print fonts.
class LabelSettingsStore {
public:
    static constexpr const char *kSection = "DruckenForm";
    // Missing values keep the defaults; the result is bounded.
    static LabelSettings read(QSettings &ini);
    static void write(QSettings &ini, const LabelSettings &settings);
};

}  // namespace morvane::printing
