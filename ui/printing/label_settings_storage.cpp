/*
 * Loads and saves the label settings in the per-user window-state INI file. The label font is the
 * exception: it lives in the general print settings, so the label window and the print fonts share
 * one value.
 */
#include "ui/printing/label_settings_storage.h"

#include "core/printing/label_settings_store.h"
#include "ui/app/window_state.h"
#include "ui/printing/print_settings_forms.h"

#include <QSettings>

namespace morvane::ui {

printing::LabelSettings loadLabelSettings()
{
    QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
    printing::LabelSettings s = printing::LabelSettingsStore::read(ini);
    // The font from the print settings replaces whatever the INI section held before bounded() is
    // applied.
    s.labelFont = PrintSettingsStore::load().labelFont;
    return s.bounded();
}

void saveLabelSettings(const printing::LabelSettings &settings)
{
    {
        QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
        printing::LabelSettingsStore::write(ini, settings);
    }
    printing::PrintSettings print = PrintSettingsStore::load();
    // The print settings are written only when the font actually changed.
    if (print.labelFont != settings.labelFont) {
        print.labelFont = settings.labelFont;
        PrintSettingsStore::save(print);
    }
}

}  // namespace morvane::ui
