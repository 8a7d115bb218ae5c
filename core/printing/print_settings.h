#pragma once

#include "core/printing/canvas.h"

namespace morvane::printing {

// The print settings every table printout shares (article list, journal,
// inventory, protocol and receipts/issues), each kept by the window that
// sets it. Lengths in millimetres.
struct PrintSettings {
    // "Druckrand einstellen...": left, top and bottom margin, and the right
    // edge of the width limit.
    double margin = 15;

    // "Spaltenbreite..."
    bool maxColumnWidthOn = false;
    double maxColumnWidth = 50;
    bool limitTableWidth = true;

    // "Größe der Bilder"
    double pictureWidth = 25;
    double pictureHeight = 25;

    // "Barcode Einstellungen"
    double barcodeWidth = 35;
    double barcodeHeight = 15;
    int barcodeType = 2;  // symbology number; 2 is "EAN 13"
    bool barcodeAsPicture = true;
    bool barcodeAutoFontSize = true;
    Font barcodeFont{QStringLiteral("Tahoma"), 8};

    // Font 1 (not changeable), font 2 ("Schriftart für den Druck...") and
    // the label text font.
    Font headingFont{QStringLiteral("Arial Black"), 18};
    Font bodyFont{QStringLiteral("Arial"), 12};
    Font labelFont{QStringLiteral("Arial Narrow"), 9};

    // Values from a stored file brought into the ranges the windows allow.
    PrintSettings bounded() const;
    // round(dots(margin)) at a resolution.
    int marginDots(int dpi) const;
};

}  // namespace morvane::printing
