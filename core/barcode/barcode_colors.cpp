/*
 * Keeps the fixed list of named colours offered for barcodes and maps a colour back to its
 * position in that list.
 */
#include "core/barcode/barcode_colors.h"

#include <array>

namespace morvane::barcode {

namespace {

// The array has static storage, so the span returned below stays valid for the whole run.
constexpr std::array<NamedColor, 18> kColors = {{
    {"Black", {0, 0, 0}},          {"Maroon", {128, 0, 0}},         {"Green", {0, 128, 0}},
    {"Olive", {128, 128, 0}},      {"Navy", {0, 0, 128}},           {"Purple", {128, 0, 128}},
    {"Teal", {0, 128, 128}},       {"Gray", {128, 128, 128}},       {"Silver", {192, 192, 192}},
    {"Red", {255, 0, 0}},          {"Lime", {0, 255, 0}},           {"Yellow", {255, 255, 0}},
    {"Blue", {0, 0, 255}},         {"Fuchsia", {255, 0, 255}},      {"Aqua", {0, 255, 255}},
    {"White", {255, 255, 255}},    {"Money Green", {192, 220, 192}}, {"Sky Blue", {166, 202, 240}},
}};

}  // namespace

std::span<const NamedColor> BarcodeColorList()
{
    return kColors;
}

int BarcodeColorIndex(printing::Color color)
{
    // A linear search by exact colour match, where the first matching entry wins; the list order
    // defines the indices.
    for (std::size_t i = 0; i < kColors.size(); ++i)
        if (kColors[i].color == color)
            return int(i);
    return -1;
}

}  // namespace morvane::barcode
