/*
 * Lays out delivery notes, goods receipts and packing lists on a printing canvas. drawDelivery
 * works from top to bottom with a running y: logo, start text, customer block, heading, table,
 * then end text. The local Table picks the columns for the kind from the settings, measures each
 * one in the current font, and draws the header and the rows. When asked, it draws the barcode
 * column as a picture through one reused TCustomEAN. The table font shrinks until the measured
 * width fits between the margins, and the header is repeated on every new page.
 */
#include "core/sales/delivery_print.h"

#include "core/barcode/custom_ean.h"
#include "core/printing/picture.h"

#include <algorithm>
#include <cmath>

namespace morvane::sales {

using base::Decimal;
using printing::Canvas;

// The address gives five lines, empty ones included. The person line joins salutation, first name
// and surname with spaces, and postcode and town share one line.
QStringList customerLines(const Address &a)
{
    QString person = a.salutation;
    for (const QString &part : {a.firstName, a.surname}) {
        if (!person.isEmpty())
            person += u' ';
        person += part;
    }
    return {a.company, person, a.street, a.postcode + u' ' + a.town, a.country};
}

// Each optional part is appended after a space only when its flag is set: the date in the
// workspace's format, and the number as prefix plus digits.
QString deliveryHeading(const app::Workspace &ws, const DeliveryPrintSettings &settings)
{
    QString line = settings.heading;
    if (settings.printDate)
        line += u' ' + ws.format.formatDate(settings.date);
    if (settings.numbered)
        line += u' ' + settings.number.text();
    return line;
}

namespace {

struct Column {
    QString title;
    bool right = false;
    int width = 0;
};

// Under the default rounding mode, std::nearbyint sends halves to the even integer: 2.5 gives 2
// and 3.5 gives 4.
int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

// The columns printed for the kind, with the value of each for a row.
class Table {
public:
    // Fills the parallel vectors columns_ and ids_. ids_ keeps each column's source index (0 to 5
    // for a packing list, otherwise a DeliveryColumn), so value() and isPicture() still find a
    // column's content after other columns are skipped. Only the columns from ColUnitPrice on are
    // right-aligned. All packing-list columns are left-aligned.
    Table(app::Workspace &ws, const DeliveryRows &rows, const DeliveryPrintSettings &settings)
        : ws_(ws), settings_(settings), kind_(rows.kind())
    {
        // The barcode painter is configured once here and reused for every row.
        ean_.SetTypBarCode(barcode::typBarCodeFromInt(settings.barcodeType));
        ean_.FontAutoSize = settings.barcodeAutoFontSize;
        ean_.Font = settings.barcodeFont;
        if (kind_ == DeliveryKind::PackingList) {
            static constexpr int kTitles[] = {109, 110, 111, 112, 230, 185};
            for (int i = 0; i < 6; ++i)
                if (settings.packingColumns[std::size_t(i)])
                    add(i, kTitles[i], false);
            return;
        }
        static constexpr int kTitles[] = {109, 110, 111, 112, 256, 257, 113, 114, 115, 116, 117};
        for (int i = 0; i < kDeliveryColumnCount; ++i) {
            // A goods receipt has no batch and shelf-life columns.
            if (kind_ == DeliveryKind::GoodsReceipt && (i == ColBatch || i == ColShelfLife))
                continue;
            if (settings.columns[std::size_t(i)])
                add(i, kTitles[i], i >= ColUnitPrice);
        }
    }

    // Widths come from the canvas's current font, so calling this again after a font change gives
    // the new widths. A picture column is at least the barcode width in dots, whatever the rows'
    // texts are.
    void measure(Canvas &canvas, const std::vector<DeliveryRow> &rows)
    {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            columns_[c].width = canvas.textWidth(columns_[c].title);
            if (isPicture(ids_[c])) {
                const int picture = printing::mmToDots(settings_.barcodeWidth, canvas.dpiX());
                columns_[c].width = std::max(columns_[c].width, picture);
                continue;
            }
            for (const DeliveryRow &r : rows)
                columns_[c].width = std::max(columns_[c].width, canvas.textWidth(value(ids_[c], r)));
        }
    }

    // The height a row takes: a line, or the barcode picture and 2 mm.
    int rowHeight(Canvas &canvas, const DeliveryRow &r, int line) const
    {
        // When the table has a picture column, a row with a barcode is as tall as the barcode plus
        // 2 mm, or the text line if that is taller. Rows without a barcode keep the line height.
        for (const int id : ids_)
            if (isPicture(id) && !r.barcode.isEmpty())
                return std::max(line, printing::mmToDots(settings_.barcodeHeight + 2, canvas.dpiX()));
        return line;
    }

    // A gap goes between columns but none after the last one: widths 100 and 50 with a gap of 20
    // give 170. An empty table gives 0.
    int width(int gap) const
    {
        int total = 0;
        for (const Column &c : columns_)
            total += c.width + gap;
        return columns_.empty() ? 0 : total - gap;
    }

    void header(Canvas &canvas, int x, int y, int gap) const
    {
        for (const Column &c : columns_) {
            canvas.textOut(x, y, c.title);
            x += gap + c.width;
        }
    }

    // Cells are drawn at the row's top. A right-aligned cell ends at the column's right edge,
    // because its own text width is subtracted from that edge.
    void row(Canvas &canvas, const DeliveryRow &r, int x, int y, int gap)
    {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (isPicture(ids_[c])) {
                if (!r.barcode.isEmpty()) {
                    // The font is saved before the barcode is drawn, then restored with a default
                    // pen afterwards. This way the following cells print in the table font,
                    // whatever the barcode drawing left set.
                    const printing::Font font = canvas.font();
                    const int dpi = canvas.dpiX();
                    const int top = y + printing::mmToDots(1, dpi);
                    ean_.SetBarCode(r.barcode);
                    ean_.PrintToCanvas(canvas, {x, top, x + printing::mmToDots(settings_.barcodeWidth, dpi),
                                                top + printing::mmToDots(settings_.barcodeHeight, dpi)});
                    canvas.setPen(printing::Pen{});
                    canvas.setFont(font);
                }
                x += gap + columns_[c].width;
                continue;
            }
            const QString text = value(ids_[c], r);
            const int at = columns_[c].right ? x + columns_[c].width - canvas.textWidth(text) : x;
            canvas.textOut(at, y, text);
            x += gap + columns_[c].width;
        }
    }

private:
    // The barcode column drawn as a picture; a goods receipt prints the text.
    bool isPicture(int id) const
    {
        // On a packing list the barcode is source column 3; on the other kinds it is ColBarcode.
        return settings_.barcodePictures && kind_ != DeliveryKind::GoodsReceipt
               && id == (kind_ == DeliveryKind::PackingList ? 3 : int(ColBarcode));
    }

    void add(int id, int message, bool right)
    {
        columns_.push_back({ws_.translator.message(message), right, 0});
        ids_.push_back(id);
    }

    QString money(Decimal d) const { return d.toFixed(2, ws_.format.decimalSeparator) + u' ' + settings_.currency; }

    // Packing-list ids follow the order of packingColumns, and any id above 4 is the place.
    QString value(int id, const DeliveryRow &r) const
    {
        const QChar sep = ws_.format.decimalSeparator;
        if (kind_ == DeliveryKind::PackingList) {
            switch (id) {
            case 0: return r.quantity.toFixed(2, sep);
            case 1: return r.name;
            case 2: return r.articleNumber;
            case 3: return r.barcode;
            case 4: return r.storageLocation;
            default: return r.place;
            }
        }
        const Decimal total = r.lineTotal();
        const Decimal hundred = Decimal::fromInt(100);
        // A rate of -100 % or less gives no net price: the cells stay empty.
        const auto net = (total * hundred).dividedBy(r.vatRate + hundred);
        const bool rateUsable = r.vatRate > -hundred && net;
        switch (id) {
        case ColQuantity: return r.quantity.toFixed(2, sep);
        case ColName: return r.name;
        case ColNumber: return r.articleNumber;
        case ColBarcode: return r.barcode;
        case ColBatch: return r.batch;
        case ColShelfLife: return r.shelfLife;
        case ColUnitPrice: return money(r.unitPrice);
        case ColVatRate: return r.vatRate.toString(sep) + u'%';
        case ColNet: return rateUsable ? money(*net) : QString();
        case ColVat: return rateUsable ? money(total - *net) : QString();
        default: return money(total);
        }
    }

    app::Workspace &ws_;
    const DeliveryPrintSettings &settings_;
    DeliveryKind kind_;
    std::vector<Column> columns_;
    std::vector<int> ids_;
    barcode::TCustomEAN ean_;
};

// Splits dialog text on CRLF or LF. Empty text gives no lines rather than one empty line.
QStringList linesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(u'\n');
}

}  // namespace

// The margin and the 5 mm column gap are converted from millimetres to dots using the canvas's
// horizontal resolution. Nothing may be drawn at or below bottom, which lies one margin above the
// page edge.
void drawDelivery(Canvas &canvas, app::Workspace &ws, const DeliveryRows &rows, const DeliveryPrintSettings &settings)
{
    const int dpi = canvas.dpiX();
    const int m = roundHalfEven(settings.margin / 25.39995 * dpi);
    const int gap = roundHalfEven(5 / 25.39995 * dpi);
    const int bottom = canvas.pageSize().height - m;
    const bool packing = rows.kind() == DeliveryKind::PackingList;
    printing::Font bold = settings.bodyFont;
    bold.bold = true;
    auto lineHeight = [&canvas] { return canvas.textHeight(QStringLiteral("L")); };

    Table table(ws, rows, settings);
    int y = m;
    canvas.setFont(settings.bodyFont);
    // A logo that cannot be loaded is left out and takes no room.
    if (rows.kind() == DeliveryKind::DeliveryNote && !settings.logoFile.isEmpty()) {
        const auto logo = printing::Picture::load(settings.logoFile);
        if (logo.ok() && logo.image.width > 0) {
            const int width = int(settings.logoWidth / 25.39995 * dpi);
            // The height keeps the image's aspect ratio and is computed in 64 bits. Example: a 70
            // mm logo at 600 dpi is 1653 dots wide, so a 400 by 100 image gets 1653 * 100 / 400 =
            // 413 dots of height.
            const int height = int(qint64(width) * logo.image.height / logo.image.width);
            canvas.stretchDraw({m, m, m + width, m + height}, logo.image);
            y += height + lineHeight();
        }
    }
    for (const QString &line : linesOf(settings.startText)) {
        canvas.textOut(m, y, line);
        y += lineHeight();
    }
    // One empty line separates the start text from what follows.
    y += lineHeight();

    auto customerBlock = [&] {
        canvas.setFont(bold);
        canvas.textOut(m, y, settings.customerLabel);
        const int labelHeight = canvas.textHeight(settings.customerLabel);
        canvas.setFont(settings.bodyFont);
        y += labelHeight;
        for (const QString &line : linesOf(settings.customer)) {
            canvas.textOut(m, y, line);
            y += lineHeight();
        }
        y += 2 * lineHeight();
    };
    // The customer block prints before or after the heading according to customerFirst. A packing
    // list prints no customer block.
    if (!packing && settings.customerFirst)
        customerBlock();

    canvas.setFont(settings.headingFont);
    // Works on a copy, so that only a delivery note's heading shows the number. A goods receipt
    // keeps the date flag, and a packing list always drops it.
    DeliveryPrintSettings shown = settings;
    if (rows.kind() != DeliveryKind::DeliveryNote) {
        shown.numbered = false;
        shown.printDate = shown.printDate && !packing;
    }
    canvas.textOut(m, y, deliveryHeading(ws, shown));
    y += 2 * lineHeight();
    canvas.setFont(settings.bodyFont);

    if (!packing && !settings.customerFirst)
        customerBlock();

    // A table wider than the paper would lose its right-hand columns: its
    // font is made smaller until it fits (not below 6 points).
    printing::Font body = settings.bodyFont;
    const int room = canvas.pageSize().width - 2 * m;
    canvas.setFont(body);
    table.measure(canvas, rows.rows());
    // Example: a 12-point table that measures too wide is tried at 11.5, then 11, and so on. It
    // stops at 6 points even if it is still too wide.
    while (table.width(gap) > room && body.pointSize > 6) {
        body.pointSize = std::max(6.0, body.pointSize - 0.5);
        canvas.setFont(body);
        table.measure(canvas, rows.rows());
    }
    printing::Font tableBold = body;
    tableBold.bold = true;
    auto header = [&] {
        canvas.setFont(tableBold);
        table.header(canvas, m, y, gap);
        y += 2 * lineHeight();
        canvas.setFont(body);
    };
    // Starts a new page when something of height `next` would reach the bottom limit. The table
    // header is printed again at the top, and the font that was active is restored.
    auto breakIfFull = [&](int next) {
        if (y + next >= bottom) {
            const printing::Font font = canvas.font();
            canvas.newPage();
            y = m;
            header();
            canvas.setFont(font);
        }
    };
    header();
    // The break check runs after each row and uses that row's height as the estimate for the next
    // one.
    for (const DeliveryRow &r : rows.rows()) {
        table.row(canvas, r, m, y, gap);
        const int h = table.rowHeight(canvas, r, lineHeight());
        y += h;
        breakIfFull(h);
    }

    // Switches back to the full body font, since the table may have been drawn in a smaller size.
    canvas.setFont(settings.bodyFont);
    y += 2 * lineHeight();
    for (const QString &line : linesOf(settings.endText)) {
        // Lines that would run past the bottom go on to a new page.
        breakIfFull(lineHeight());
        canvas.textOut(m, y, line);
        y += lineHeight();
    }
}

}  // namespace morvane::sales
