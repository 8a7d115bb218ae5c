#pragma once

#include "core/booking/scan_settings.h"
#include "ui/base/settings_dialog.h"

#include <array>

class QLineEdit;

namespace morvane::ui {

// "Spezielle Barcodes einstellen": the 21 codes that switch the direction
// or change the quantity instead of booking.
class TSpezielleBarcodesForm final : public SettingsDialog {
    Q_OBJECT
public:
    TSpezielleBarcodesForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setCodes(const booking::SpecialCodes &codes);
    booking::SpecialCodes codes() const;

    std::array<QLineEdit *, booking::kSpecialCodeCount> Edit{};  // Edit1 .. Edit21

protected:
    // The codes are scanned into the fields: a scanner's Enter moves on to
    // the next field instead of closing the window.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace morvane::ui
