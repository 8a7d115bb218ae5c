#pragma once

#include "core/barcode/typ_bar_code.h"
#include "core/printing/canvas.h"

#include <QString>

#include <array>

namespace morvane::printing {

// One of the fifteen label texts: printed below the barcode, one under the
// other, or at its own place on the label. Lengths in millimetres.
struct LabelText {
    bool on = false;
    bool freePosition = false;
    double left = 0;
    double top = 0;
    QString prefix;  // put directly in front of the value
    friend bool operator==(const LabelText &, const LabelText &) = default;
};

// The texts in printing order; the index is the text's number minus one.
enum LabelTextNr : int {
    ltName,
    ltNumber,
    ltManufacturer,
    ltFreeText,
    ltSupplierNumber,
    ltFree1,
    ltFree2,
    ltFree3,
    ltFree4,
    ltFree5,
    ltStoragePlace,
    ltDate,
    ltPackingNote,
    ltBookedQuantity,
    ltPrice,
};
inline constexpr int kLabelTextCount = 15;

// Everything the window "Barcode drucken" and its three sub-windows set for
// a label run. Lengths in millimetres.
struct LabelSettings {
    int Anzahl = 1;  // labels per article
    double randed = 5;
    double randyed = 5;
    double abstandy = 30;
    double abstandx = 30;
    int problatt = 1;               // rows per page
    int problattnebeneinander = 1;  // labels per row
    double breited = 40;
    double hoched = 22;
    // Kept for settings files; printing uses the printer's resolution.
    double DPIEd = 300;
    double RandinmmEd = 4;
    double zRandLEd = 0;
    double zRandOEd = 0;
    // Position in the type list: the symbology is position + 1.
    int typeIndex = 7;
    QString heading;  // Edit1
    bool centred = false;
    bool autoSize = true;
    bool fillCaptionWithName = false;
    bool startStopLines = true;
    bool safeWidthsOnly = false;
    bool wrapTexts = true;
    bool cutTexts = false;
    int sprung = 0;  // positions already used on the first sheet
    Font barcodeFont{QStringLiteral("Arial"), 16};
    Font headingFont{QStringLiteral("Arial"), 10};
    Font labelFont{QStringLiteral("Arial Narrow"), 9};

    std::array<LabelText, kLabelTextCount> texts = defaultTexts();
    bool nameLarger = false;
    bool nameInverted = false;
    bool numberLarger = false;
    bool numberInverted = false;
    QString freeText;
    bool salesPrice = false;

    // Pictures
    bool articlePicture = false;
    QString replacementPicture;
    double pictureWidthPercent = 100;
    bool pictureFree = false;  // else under the barcode and the texts
    double pictureLeft = 0;
    double pictureTop = 0;
    bool background = false;
    QString backgroundFile;
    double backgroundWidth = 40;

    // The second, fixed barcode
    bool second = false;
    int secondTypeIndex = 7;
    QString secondText;
    double secondWidth = 40;
    double secondHeight = 22;
    double secondLeft = 0;
    double secondTop = 0;
    bool secondShowLabels = true;

    // The label printer's slot as settings files keep it.
    int printerIndex = 0;
    int orientation = 1;  // 0 landscape, 1 portrait

    barcode::TTypBarCode type() const { return barcode::typBarCodeFromInt(typeIndex + 1); }
    barcode::TTypBarCode secondType() const { return barcode::typBarCodeFromInt(secondTypeIndex + 1); }
    int labelsPerPage() const { return problatt * problattnebeneinander; }

    // Every value inside the range its control allows; NaN becomes the
    // default. Whatever a file or a stored state held, a run can use this.
    LabelSettings bounded() const;

    static std::array<LabelText, kLabelTextCount> defaultTexts();
    friend bool operator==(const LabelSettings &, const LabelSettings &) = default;
};

// Ranges of the controls, shared by the window and the checks.
struct LabelRange {
    double low, high;
};
inline constexpr LabelRange kCountRange{1, 100};
inline constexpr LabelRange kMarginRange{0, 100};
inline constexpr LabelRange kGapRange{1, 100};
inline constexpr LabelRange kGridRange{1, 100};
inline constexpr LabelRange kSizeRange{1, 1000};
inline constexpr LabelRange kOffsetRange{0, 1000};
inline constexpr LabelRange kSkipRange{0, 100};
inline constexpr LabelRange kDpiRange{1, 10000};
inline constexpr LabelRange kPercentRange{1, 1000};
inline constexpr LabelRange kFontSizeRange{1, 500};
inline constexpr int kLabelTypeCount = barcode::kLastOfferedTypBarCode;  // types 1..40

}  // namespace morvane::printing
