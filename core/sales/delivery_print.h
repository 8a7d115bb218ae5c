#pragma once

#include "core/app/workspace.h"
#include "core/printing/canvas.h"
#include "core/sales/delivery_number.h"
#include "core/sales/delivery_rows.h"
#include "core/sales/document.h"

#include <QDate>

#include <array>

namespace morvane::sales {

// The columns of a delivery-note printout, in print order.
enum DeliveryColumn : int {
    ColQuantity,
    ColName,
    ColNumber,
    ColBarcode,
    ColBatch,
    ColShelfLife,
    ColUnitPrice,
    ColVatRate,
    ColNet,
    ColVat,
    ColGross,
    kDeliveryColumnCount
};

// The print dialog of delivery notes and goods receipts (and the packing
// list's, which uses heading, texts and its own columns only).
struct DeliveryPrintSettings {
    std::array<bool, kDeliveryColumnCount> columns{true, true, true, false, false, false, false, true, true, true, true};
    // Packing list: "Menge", "Artikelbezeichnung", "Artikelnummer", "Barcode", "Lagerplatz", "Stellplatz".
    std::array<bool, 6> packingColumns{true, true, true, true, true, true};
    QString heading = QStringLiteral("Lieferschein");
    bool printDate = true;
    QDate date;
    QString currency = QStringLiteral("€");
    QString customerLabel = QStringLiteral("Kunde:");
    QString customer;
    QString startText, endText;
    bool customerFirst = false;
    bool numbered = false;
    DeliveryNumber number;
    printing::Font headingFont{QStringLiteral("Arial Black"), 18};
    printing::Font bodyFont{QStringLiteral("Arial"), 12};
    double margin = 15;  // mm, "Druckrand"
    // "Logo hinterlegen...": an image above a delivery note, its width in mm.
    QString logoFile;
    double logoWidth = 70;
    // "Barcode Einstellungen": the barcode column as a picture (never on a
    // goods receipt), its size in mm, symbology and text font.
    bool barcodePictures = false;
    double barcodeWidth = 35, barcodeHeight = 15;
    int barcodeType = 2;
    bool barcodeAutoFontSize = true;
    printing::Font barcodeFont{QStringLiteral("Tahoma"), 8};
};

// "Kunde aus Kundenverwaltung übernehmen..." of the print dialog: company;
// salutation, first name and name; street; postcode and town; country.
QStringList customerLines(const Address &address);

// The heading line: the heading, the date and the prefixed number as asked.
QString deliveryHeading(const app::Workspace &ws, const DeliveryPrintSettings &settings);

// Draws the printout of the rows on any canvas (printer, PDF, a test's
// recording). Rows, and the end text too, continue on a new page with the
// table header again when the page is full.
void drawDelivery(printing::Canvas &canvas, app::Workspace &ws, const DeliveryRows &rows,
                  const DeliveryPrintSettings &settings);

}  // namespace morvane::sales
