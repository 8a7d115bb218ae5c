#pragma once

#include "core/printing/label_settings.h"

namespace morvane::ui {

// The label settings of the last run, with the label text font of the
// main window's print fonts, from the per-user window-state file.
printing::LabelSettings loadLabelSettings();
void saveLabelSettings(const printing::LabelSettings &settings);

}  // namespace morvane::ui
