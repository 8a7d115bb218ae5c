#pragma once

#include <functional>
#include <vector>

class QDialog;
class QLayout;

namespace morvane::ui {

// A button on the right of a printout dialog: its German caption (the
// dialog is translated as a whole afterwards), object name and action.
struct PrintSideButton {
    const char *caption;
    const char *objectName;
    std::function<void()> click;
};

// The frame the list printout dialogs share: their settings on the left,
// the side buttons on the right, and below them the print button (object
// name `printName`; it prints, then closes) beside "Abbrechen".
void layOutPrintDialog(QDialog *dialog, QLayout *settings, const std::vector<PrintSideButton> &side,
                       const char *printName, std::function<void()> print);

}  // namespace morvane::ui
