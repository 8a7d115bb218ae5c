/*
 * Lays out barcode labels on sheets and draws them onto a canvas. labelItemOf, labelItemOfBooking
 * and labelJobFor turn articles or bookings into LabelItems. labelPlaces assigns each copy of each
 * item a page and a slot after the skipped positions. outputbarcodes walks those places and lets
 * one LabelRun draw each label: startItem runs once whenever the item changes, then drawLabel
 * draws the barcode, texts, picture and second barcode. Settings are passed through bounded()
 * before use, and labelTextLines does the wrapping for both the centring and the text drawing.
 */
#include "core/printing/label_layout.h"

#include "core/barcode/custom_ean.h"
#include "core/printing/picture.h"

#include <QHash>

#include <algorithm>

namespace morvane::printing {

namespace {

using articles::Field;
using barcode::TCustomEAN;

QString firstLine(const QString &text)
{
    // Cuts the text at the first carriage return or line feed, whichever comes first; text without
    // either is returned whole.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
            return text.left(i);
    return text;
}

Color complement(Color c)
{
    // Gives the colour inverted text is drawn in, against a background in the original font
    // colour.
    return {std::uint8_t(255 - c.r), std::uint8_t(255 - c.g), std::uint8_t(255 - c.b)};
}

// One label run on one canvas: the two barcode controls, the pictures read
// so far and the lengths in dots.
class LabelRun {
public:
    LabelRun(Canvas &canvas, const LabelJob &job, const LabelSettings &settings, LabelRunReport *report)
        : canvas_(canvas), job_(job), s_(settings), report_(report), dpi_(canvas.dpiX())
    {
        // The main barcode always shows its labels, a top caption and an empty bottom caption, and
        // never a quiet zone.
        ean_.SetTypBarCode(s_.type());
        ean_.ShowLabels = true;
        ean_.StartStopLines = s_.startStopLines;
        ean_.Security = s_.safeWidthsOnly;
        ean_.FontAutoSize = s_.autoSize;
        ean_.Font = s_.barcodeFont;
        ean_.Caption.Visible = true;
        ean_.Caption.Font = s_.headingFont;
        ean_.CaptionBottom.Visible = true;
        ean_.CaptionBottom.Text.clear();
        ean_.QuietZone.Visible = false;
        // The second barcode gets its code once here, since its text is the same on every label.
        if (s_.second) {
            second_.SetTypBarCode(s_.secondType());
            second_.SetBarCode(s_.secondText);
            second_.ShowLabels = s_.secondShowLabels;
            second_.Caption.Visible = false;
            second_.CaptionBottom.Visible = false;
            second_.QuietZone.Visible = false;
        }
    }

    // Both directions convert with the canvas's horizontal resolution.
    int dots(double mm) const { return mmToDots(mm, dpi_); }

    void startItem(const LabelItem &item)
    {
        // The caption shows either the item name or the fixed heading.
        ean_.Caption.Text = s_.fillCaptionWithName ? item.name : s_.heading;
        ean_.SetBarCode(item.barcode);
    }

    void drawLabel(const LabelItem &item, Point at)
    {
        // The label rect is the full label size at at. The stack rect is the same size, moved by
        // the zRandLEd and zRandOEd offsets; the barcode is drawn into it and stacked texts start
        // at its bottom.
        const Rect label{at.x, at.y, at.x + dots(s_.breited), at.y + dots(s_.hoched)};
        if (s_.background)
            drawPicture(s_.backgroundFile, {label.left, label.top}, dots(s_.backgroundWidth));

        const Rect stack{label.left + dots(s_.zRandLEd), label.top + dots(s_.zRandOEd),
                         label.right + dots(s_.zRandLEd), label.bottom + dots(s_.zRandOEd)};
        Rect bars = stack;
        const LabelText &nameText = s_.texts[ltName];
        if (s_.centred && nameText.on && !item.name.isEmpty()) {
            const int x = nameText.freePosition ? label.left + dots(nameText.left) : stack.left;
            setTextFont(ltName);
            int widest = 0;
            for (const QString &line : labelTextLines(canvas_, item.name, stack.right - x, s_.wrapTexts, s_.cutTexts))
                widest = std::max(widest, canvas_.textWidth(line));
            // Centres the bars under the widest name line. For example, with x at 100 and widest
            // at 300, the centre is 250; a stack from 100 that is 400 wide has its middle at 300,
            // so the bars shift by -50.
            const int centre = x + widest / 2;
            const int shift = centre - (stack.left + stack.width() / 2);
            bars.left += shift;
            bars.right += shift;
            // A guide for laying out on screen; it has no place on a label.
            if (!canvas_.isPrinter()) {
                // A red vertical line through the centre spans the whole page height.
                canvas_.setPen({Color{255, 0, 0}, 1});
                canvas_.moveTo(centre, 0);
                canvas_.lineTo(centre, canvas_.pageSize().height);
            }
        }
        ean_.PrintToCanvas(canvas_, bars);

        int line = stack.bottom;
        for (int k = 0; k < kLabelTextCount; ++k) {
            const LabelText &t = s_.texts[std::size_t(k)];
            const QString value = textValue(k, item);
            if (!t.on || value.isEmpty())
                continue;
            const Point p = t.freePosition ? Point{label.left + dots(t.left), label.top + dots(t.top)}
                                           : Point{stack.left, line};
            // Stacked texts get the width from their left edge to the stack's right edge.
            const int height = drawText(k, t.prefix + value, p, stack.right - p.x);
            // Each text steps by its own height, so every label of a sheet
            // looks alike whatever came before it.
            if (!t.freePosition)
                line += height;
        }

        if (s_.articlePicture) {
            // A replacement picture, when set, is drawn on every label instead of the item's
            // picture.
            const QString file = s_.replacementPicture.isEmpty() ? item.picture : s_.replacementPicture;
            const Point p = s_.pictureFree ? Point{label.left + dots(s_.pictureLeft), label.top + dots(s_.pictureTop)}
                                           : Point{stack.left, line};
            if (!file.isEmpty())
                drawPicture(file, p, int(double(stack.width()) * s_.pictureWidthPercent / 100));
        }

        if (s_.second) {
            const int left = label.left + dots(s_.secondLeft);
            const int top = label.top + dots(s_.secondTop);
            second_.PrintToCanvas(canvas_, {left, top, left + dots(s_.secondWidth), top + dots(s_.secondHeight)});
        }
        // Leaves the canvas with the label font so every label starts from the same font.
        canvas_.setFont(s_.labelFont);
    }

private:
    QString textValue(int k, const LabelItem &item) const
    {
        switch (k) {
        case ltName: return item.name;
        case ltNumber: return item.number;
        case ltManufacturer: return item.manufacturer;
        case ltFreeText: return s_.freeText;
        case ltSupplierNumber: return item.supplierNumber;
        case ltFree1:
        case ltFree2:
        case ltFree3:
        case ltFree4:
        case ltFree5: return item.freeColumns[std::size_t(k - ltFree1)];
        case ltStoragePlace: return item.storagePlace;
        case ltDate: return job_.today;
        case ltPackingNote: return item.packingNote;
        case ltBookedQuantity: return item.bookedQuantity;
        // The price text shows the sales or the purchase price, as salesPrice chooses.
        case ltPrice: return s_.salesPrice ? item.salesPrice : item.purchasePrice;
        }
        // An index outside the known texts gives empty text, which drawLabel skips.
        return {};
    }

    bool larger(int k) const { return (k == ltName && s_.nameLarger) || (k == ltNumber && s_.numberLarger); }
    bool inverted(int k) const { return (k == ltName && s_.nameInverted) || (k == ltNumber && s_.numberInverted); }

    void setTextFont(int k)
    {
        Font f = s_.labelFont;
        if (larger(k))
            f.pointSize = double(int(f.pointSize) * 3 / 2);
        canvas_.setFont(f);
    }

    // Answers the height of the drawn block, at least one line.
    int drawText(int k, const QString &text, Point p, int width)
    {
        setTextFont(k);
        const bool invert = inverted(k);
        if (invert) {
            // Inverted text fills its cell with the font colour and draws the letters in the
            // complement.
            Font f = canvas_.font();
            canvas_.setBrush({f.color, BrushStyle::Solid});
            f.color = complement(f.color);
            canvas_.setFont(f);
            canvas_.setTextOpaque(true);
        }
        int height = 0;
        for (const QString &line : labelTextLines(canvas_, text, width, s_.wrapTexts, s_.cutTexts)) {
            canvas_.textOut(p.x, p.y + height, line);
            height += canvas_.textHeight(line);
        }
        if (invert) {
            canvas_.setTextOpaque(false);
            canvas_.setBrush({});
        }
        canvas_.setFont(s_.labelFont);
        // The lines are measured in the text's own font. The one-line minimum is measured in the
        // label font, because that font is set again just before.
        return std::max(height, canvas_.textHeight(QStringLiteral("L")));
    }

    void drawPicture(const QString &file, Point at, int width)
    {
        auto it = pictures_.find(file);
        if (it == pictures_.end()) {
            // Each file is loaded once per run, so an unreadable picture is reported only once,
            // however many labels use it.
            it = pictures_.insert(file, Picture::load(file));
            if (!it->ok() && report_)
                report_->unreadablePictures << file;
        }
        if (!it->ok())
            return;
        const Image &image = it->image;
        // The height follows the picture's aspect ratio from the given width; a zero or negative
        // size draws nothing.
        const int height = int(double(width) * image.height / image.width);
        if (width <= 0 || height <= 0)
            return;
        canvas_.stretchDraw({at.x, at.y, at.x + width, at.y + height}, image);
    }

    Canvas &canvas_;
    const LabelJob &job_;
    const LabelSettings &s_;
    LabelRunReport *report_;
    int dpi_;
    TCustomEAN ean_;
    TCustomEAN second_;
    QHash<QString, PictureLoad> pictures_;
};

}  // namespace

LabelItem labelItemOf(const articles::Article &a, LabelBarcodeField field)
{
    LabelItem item;
    switch (field) {
    // The barcode comes from the field chosen by the caller; the article number uses only its
    // first line.
    case LabelBarcodeField::Barcode: item.barcode = a.field(Field::Barcode); break;
    case LabelBarcodeField::Barcode2: item.barcode = a.field(Field::Barcode2); break;
    case LabelBarcodeField::Number: item.barcode = firstLine(a.field(Field::ArtikelNr)); break;
    case LabelBarcodeField::SupplierNumber: item.barcode = a.field(Field::LieferantenArtikelNr); break;
    }
    item.name = a.name;
    item.number = firstLine(a.field(Field::ArtikelNr));
    item.manufacturer = a.field(Field::Hersteller);
    item.picture = firstLine(a.field(Field::Bild));
    item.supplierNumber = a.field(Field::LieferantenArtikelNr);
    // The five free columns are read from FreieSpalte1 and the four fields after it.
    for (int i = 0; i < 5; ++i)
        item.freeColumns[std::size_t(i)] = a.field(Field::FreieSpalte1 + i);
    item.purchasePrice = a.field(Field::EkPreis);
    item.salesPrice = a.field(Field::VkPreis);
    item.storagePlace = a.field(Field::Lagerplatz);
    item.packingNote = a.field(Field::Verpackungshinweis);
    return item;
}

LabelItem labelItemOfBooking(const QString &name, const QString &number, const QString &barcode,
                             const QString &quantity, const QString &price)
{
    LabelItem item;
    item.name = name;
    item.number = firstLine(number);
    item.barcode = barcode;
    item.bookedQuantity = quantity;
    // Both prices get the booking price, so the price text shows it whichever price the settings
    // choose.
    item.purchasePrice = price;
    item.salesPrice = price;
    return item;
}

LabelJob labelJobFor(const articles::ArticleList &list, const std::vector<int> &rows, LabelBarcodeField field,
                     const QString &today)
{
    LabelJob job;
    job.today = today;
    job.items.reserve(rows.size());
    // Row indexes outside the list are skipped without an entry.
    for (int row : rows)
        if (row >= 0 && row < int(list.size()))
            job.items.push_back(labelItemOf(list[std::size_t(row)], field));
    return job;
}

std::vector<LabelPlace> labelPlaces(const LabelSettings &settings, int items)
{
    const LabelSettings s = settings.bounded();
    const int perPage = s.labelsPerPage();
    std::vector<LabelPlace> places;
    // With no items the result is empty, even when positions are to be skipped.
    if (items <= 0)
        return places;
    places.reserve(std::size_t(s.sprung) + std::size_t(items) * std::size_t(s.Anzahl));
    int position = 0;
    auto place = [&](int item) {
        // Pages count from 1 and slots from 0 within a page. For example, with 12 per page, 3
        // skipped positions and 5 items of 2 copies each, positions 0 to 12 are used, and position
        // 12 lands on page 2, slot 0.
        places.push_back({item, 1 + position / perPage, position % perPage});
        ++position;
    };
    // Skipped positions come first and carry item -1; each item then takes Anzahl consecutive
    // positions.
    for (int k = 0; k < s.sprung; ++k)
        place(-1);
    for (int item = 0; item < items; ++item)
        for (int k = 0; k < s.Anzahl; ++k)
            place(item);
    return places;
}

int labelPageCount(const LabelSettings &settings, int items)
{
    const LabelSettings s = settings.bounded();
    if (items <= 0)
        return 1;
    // A ceiling division over the same positions as labelPlaces, in 64-bit to avoid overflow. For
    // example, 3 + 5 × 2 = 13 positions at 12 per page gives 2 pages; no items still counts as 1
    // page.
    const long long positions = s.sprung + (long long)items * s.Anzahl;
    return int((positions + s.labelsPerPage() - 1) / s.labelsPerPage());
}

QStringList labelTextLines(Canvas &canvas, const QString &text, int width, bool wrap, bool cut)
{
    // With neither wrapping nor cutting, the text comes back as one line, however wide it is.
    if (!wrap && !cut)
        return {text};
    QStringList lines;
    QString current;
    for (QChar c : text) {
        // A character that does not fit goes onto the next line only if the current line holds
        // something, so every line keeps at least one character even in a column narrower than it.
        if (!current.isEmpty() && canvas.textWidth(current + c) > width) {
            lines << current;
            // Cutting keeps only the first line.
            if (cut)
                return lines;
            current.clear();
        }
        current += c;
    }
    // Empty text still gives one empty line.
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

int outputbarcodes(Canvas &canvas, const LabelJob &job, const LabelSettings &settings, int pagetodraw, bool printit,
                   LabelRunReport *report)
{
    const LabelSettings s = settings.bounded();
    LabelRun run(canvas, job, s, report);
    canvas.setFont(s.labelFont);
    const int stepX = run.dots(s.abstandx) + run.dots(s.breited);
    const int stepY = run.dots(s.abstandy) + run.dots(s.hoched);
    const Point first{run.dots(s.randed), run.dots(s.randyed)};

    int page = 1;
    int startedItem = -1;
    for (const LabelPlace &place : labelPlaces(s, int(job.items.size()))) {
        if (printit) {
            // Page breaks are issued before the first place of each later page, including places
            // that are skipped, so the printed page count follows labelPlaces.
            for (; page < place.page; ++page)
                canvas.newPage();
        }
        // Skipped positions draw nothing. A preview draws only the places on pagetodraw.
        if (place.item < 0 || (!printit && place.page != pagetodraw))
            continue;
        const LabelItem &item = job.items[std::size_t(place.item)];
        // Consecutive copies of one item share the caption and code set once by startItem.
        if (place.item != startedItem) {
            run.startItem(item);
            startedItem = place.item;
        }
        // Slots fill a page row by row, problattnebeneinander labels per row.
        const int column = place.slot % s.problattnebeneinander;
        const int row = place.slot / s.problattnebeneinander;
        run.drawLabel(item, {first.x + column * stepX, first.y + row * stepY});
    }
    return labelPageCount(s, int(job.items.size()));
}

}  // namespace morvane::printing
