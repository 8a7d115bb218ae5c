#pragma once

#include "core/base/format_settings.h"

class QDoubleSpinBox;
class QWidget;

namespace morvane::ui {

// Decimal spin boxes show numbers with the program's decimal separator (the
// workstation's, or the German one when the user chose it), not the C
// locale's. Typed, both "," and "." stand for that separator, so "12,50" and
// "12.50" are the same number on every workstation.
void useProgramNumbers(QDoubleSpinBox *box, const base::FormatSettings &format);
// Every decimal spin box of the window and of the windows it owns.
void useProgramNumbers(QWidget *window, const base::FormatSettings &format);

}  // namespace morvane::ui
