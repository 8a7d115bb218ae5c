#pragma once

#include "core/booking/scan_settings.h"
#include "ui/base/settings_dialog.h"

class QCheckBox;
class QDoubleSpinBox;

namespace morvane::ui {

// "Einstellungen zum 2. Barcode...": a fixed amount for receipts by the
// second barcode.
class TZweiterBarcodeForm final : public SettingsDialog {
    Q_OBJECT
public:
    TZweiterBarcodeForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setSettings(const booking::SecondBarcodeSettings &s);
    booking::SecondBarcodeSettings settings() const;

    QCheckBox *MengeFixedCheck;
    QDoubleSpinBox *MengePlusEd;
};

}  // namespace morvane::ui
