#pragma once

#include "ui/printing/print_settings_forms.h"

namespace morvane::ui {

// The barcode settings of the journal printout: size, picture or text,
// font; the symbology stays whatever the list printout chose.
class TBarCodeSettings2Form final : public TBarcodeSettingsForm {
    Q_OBJECT
public:
    explicit TBarCodeSettings2Form(i18n::Translator &translator, QWidget *parent = nullptr)
        : TBarcodeSettingsForm("BarCodeSettings2Form", false, translator, parent)
    {
    }
};

}  // namespace morvane::ui
