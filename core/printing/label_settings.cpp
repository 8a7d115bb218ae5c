/*
 * Keeps label settings inside the ranges their controls allow and repairs values that cannot be
 * used, taking defaults from a default-constructed LabelSettings. The helpers in the anonymous
 * namespace handle one value each. bounded() copies the settings, passes every field through a
 * helper and returns the copy, leaving the original untouched.
 */
#include "core/printing/label_settings.h"

#include <algorithm>
#include <cmath>

namespace morvane::printing {

namespace {

// A non-finite value (NaN or infinity) takes the fallback before clamping, since std::clamp would
// pass NaN through; e.g. a NaN margin becomes 5 and a margin of 250 becomes 100.
double within(double value, LabelRange range, double fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, range.low, range.high);
}

// Integers cannot be NaN, so there is no fallback; the double bounds are truncated to int, e.g.
// kCountRange gives 1..100 and 0 labels per article becomes 1.
int within(int value, LabelRange range)
{
    return std::clamp(value, int(range.low), int(range.high));
}

void boundFont(Font &font, const Font &fallback)
{
    // The size is made finite first so the clamp to 1..500 works on a real number; a family that
    // is empty or only whitespace takes the fallback's family.
    if (!std::isfinite(font.pointSize))
        font.pointSize = fallback.pointSize;
    font.pointSize = std::clamp(font.pointSize, kFontSizeRange.low, kFontSizeRange.high);
    if (font.family.trimmed().isEmpty())
        font.family = fallback.family;
}

}  // namespace

std::array<LabelText, kLabelTextCount> LabelSettings::defaultTexts()
{
    std::array<LabelText, kLabelTextCount> texts;
    texts[ltBookedQuantity].prefix = QStringLiteral("Menge:");
    return texts;
}

LabelSettings LabelSettings::bounded() const
{
    // d supplies the defaults for non-finite doubles, invalid type indices and fonts.
    const LabelSettings d;
    LabelSettings s = *this;
    s.Anzahl = within(s.Anzahl, kCountRange);
    s.randed = within(s.randed, kMarginRange, d.randed);
    s.randyed = within(s.randyed, kMarginRange, d.randyed);
    s.abstandx = within(s.abstandx, kGapRange, d.abstandx);
    s.abstandy = within(s.abstandy, kGapRange, d.abstandy);
    s.problatt = within(s.problatt, kGridRange);
    s.problattnebeneinander = within(s.problattnebeneinander, kGridRange);
    s.breited = within(s.breited, kSizeRange, d.breited);
    s.hoched = within(s.hoched, kSizeRange, d.hoched);
    s.DPIEd = within(s.DPIEd, kDpiRange, d.DPIEd);
    s.RandinmmEd = within(s.RandinmmEd, kMarginRange, d.RandinmmEd);
    s.zRandLEd = within(s.zRandLEd, kOffsetRange, d.zRandLEd);
    s.zRandOEd = within(s.zRandOEd, kOffsetRange, d.zRandOEd);
    // An out-of-range type index reverts to the default rather than being clamped to the nearest
    // type.
    s.typeIndex = s.typeIndex >= 0 && s.typeIndex < kLabelTypeCount ? s.typeIndex : d.typeIndex;
    s.secondTypeIndex = s.secondTypeIndex >= 0 && s.secondTypeIndex < kLabelTypeCount ? s.secondTypeIndex : d.secondTypeIndex;
    s.sprung = within(s.sprung, kSkipRange);
    for (LabelText &t : s.texts) {
        // Text offsets fall back to 0, not to d's texts.
        t.left = within(t.left, kOffsetRange, 0);
        t.top = within(t.top, kOffsetRange, 0);
    }
    s.pictureWidthPercent = within(s.pictureWidthPercent, kPercentRange, d.pictureWidthPercent);
    s.pictureLeft = within(s.pictureLeft, kOffsetRange, 0);
    s.pictureTop = within(s.pictureTop, kOffsetRange, 0);
    s.backgroundWidth = within(s.backgroundWidth, kSizeRange, d.backgroundWidth);
    s.secondWidth = within(s.secondWidth, kSizeRange, d.secondWidth);
    s.secondHeight = within(s.secondHeight, kSizeRange, d.secondHeight);
    s.secondLeft = within(s.secondLeft, kOffsetRange, 0);
    s.secondTop = within(s.secondTop, kOffsetRange, 0);
    // Any orientation other than 0 becomes portrait (1).
    s.orientation = s.orientation == 0 ? 0 : 1;
    // Only a lower bound of -1 is applied to the printer slot.
    s.printerIndex = std::max(s.printerIndex, -1);
    boundFont(s.barcodeFont, d.barcodeFont);
    boundFont(s.headingFont, d.headingFont);
    boundFont(s.labelFont, d.labelFont);
    return s;
}

}  // namespace morvane::printing
