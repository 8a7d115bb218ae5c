#pragma once

#include "core/articles/article.h"
#include "core/printing/canvas.h"
#include "core/printing/label_settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace morvane::printing {

// What one article puts on its labels.
struct LabelItem {
    QString barcode;
    QString name;
    QString number;  // first line of "Artikel Nr."
    QString manufacturer;
    QString picture;  // first line of "Bild"
    QString supplierNumber;
    std::array<QString, 5> freeColumns;
    QString bookedQuantity;  // only from the booking journal
    QString purchasePrice;
    QString salesPrice;
    QString storagePlace;
    QString packingNote;
};

// Which field of the article becomes the barcode.
enum class LabelBarcodeField { Barcode, Barcode2, Number, SupplierNumber };

LabelItem labelItemOf(const articles::Article &article, LabelBarcodeField field = LabelBarcodeField::Barcode);

// The label of a journal record ("Barcode mit Menge drucken..."): name,
// number, barcode, the booked quantity, and the record's price as both
// purchase and sales price.
LabelItem labelItemOfBooking(const QString &name, const QString &number, const QString &barcode,
                             const QString &quantity, const QString &price);

// A label run: the articles in printing order.
struct LabelJob {
    std::vector<LabelItem> items;
    QString today;  // the date text 12 prints, in the short date format
};

// The job of the given rows of a list, in the order given.
LabelJob labelJobFor(const articles::ArticleList &list, const std::vector<int> &rows, LabelBarcodeField field,
                     const QString &today);

// Where one label goes: its page (from 1) and its place on the sheet (from
// 0, row by row).
struct LabelPlace {
    int item = -1;  // -1: a skipped position
    int page = 1;
    int slot = 0;
    friend bool operator==(const LabelPlace &, const LabelPlace &) = default;
};

// The places of every label of a run, skipped positions first.
std::vector<LabelPlace> labelPlaces(const LabelSettings &settings, int items);
// Pages of the run: a page is started only for a label that needs it.
int labelPageCount(const LabelSettings &settings, int items);

// What a run could not draw, for the window to say.
struct LabelRunReport {
    QStringList unreadablePictures;  // file names, each once
};

// outputbarcodes: lays out and draws every label of the job. With `printit`
// it draws every page onto the canvas and starts the new pages itself;
// without, only page `pagetodraw` (from 1), as a preview shows it. Lengths
// are converted at the canvas's resolution. Answers the run's page count.
//
// A picture that cannot be read is left out (the rest of the label and the
// run go on) and named in the report. The guide line of centred mode is
// drawn on screens only, never on paper or in a PDF.
int outputbarcodes(Canvas &canvas, const LabelJob &job, const LabelSettings &settings, int pagetodraw, bool printit,
                   LabelRunReport *report = nullptr);

// Splits a text into the lines it is printed as, available `width` dots
// wide: with wrapping character by character (a line keeps at least one
// character); with cutting only the first line; with neither one line.
QStringList labelTextLines(Canvas &canvas, const QString &text, int width, bool wrap, bool cut);

}  // namespace morvane::printing
