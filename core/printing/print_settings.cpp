/*
 * Brings print settings read from storage into the ranges the windows allow, and turns the
 * millimetre margin into device dots. Any value that is out of range or not a number falls back to
 * the default of a freshly made PrintSettings.
 */
#include "core/printing/print_settings.h"

#include <algorithm>
#include <cmath>

namespace morvane::printing {

namespace {

double within(double value, double low, double high, double fallback)
{
    // NaN and infinity take the fallback, because clamp cannot order them.
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, low, high);
}

void boundFont(Font &font, const Font &fallback)
{
    if (font.family.trimmed().isEmpty())
        font.family = fallback.family;
    // A point size outside 1 to 1000 is replaced by the default, not clamped.
    if (!std::isfinite(font.pointSize) || font.pointSize < 1 || font.pointSize > 1000)
        font.pointSize = fallback.pointSize;
}

}  // namespace

PrintSettings PrintSettings::bounded() const
{
    const PrintSettings d;
    PrintSettings s = *this;
    s.margin = within(margin, 0, 100, d.margin);
    s.maxColumnWidth = within(maxColumnWidth, 1, 10000, d.maxColumnWidth);
    s.pictureWidth = within(pictureWidth, 1, 1000, d.pictureWidth);
    s.pictureHeight = within(pictureHeight, 1, 1000, d.pictureHeight);
    s.barcodeWidth = within(barcodeWidth, 1, 1000, d.barcodeWidth);
    s.barcodeHeight = within(barcodeHeight, 1, 1000, d.barcodeHeight);
    // Barcode types outside 1 to 40 fall back to the default type.
    if (barcodeType < 1 || barcodeType > 40)
        s.barcodeType = d.barcodeType;
    boundFont(s.barcodeFont, d.barcodeFont);
    boundFont(s.bodyFont, d.bodyFont);
    boundFont(s.labelFont, d.labelFont);
    // The heading font is always reset to the default, whatever was stored.
    s.headingFont = d.headingFont;
    return s;
}

int PrintSettings::marginDots(int dpi) const
{
    // Millimetres to inches, then times the resolution, rounded. For example, 15 mm at 300 dpi
    // gives 15 / 25.39995 × 300 ≈ 177.17, so 177.
    return int(std::nearbyint(margin / 25.39995 * dpi));
}

}  // namespace morvane::printing
