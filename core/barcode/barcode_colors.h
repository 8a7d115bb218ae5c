#pragma once

#include "core/printing/canvas.h"

#include <QString>

#include <span>

namespace morvane::barcode {

struct NamedColor {
    const char *name;
    printing::Color color;
};

// The colours the barcode editor offers for bars and background.
std::span<const NamedColor> BarcodeColorList();
// Position of color in the list, -1 when it has no name there.
int BarcodeColorIndex(printing::Color color);

}  // namespace morvane::barcode
