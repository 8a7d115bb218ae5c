/*
 * Builds and prints the order list. Every article for which orderListQuantity gives a quantity
 * becomes a row of eight column texts, and printOrderList lays those rows out in columns over as
 * many pages as needed. One layout pass serves both preview and print: it always walks every page
 * to count them, but unless printing it draws only the requested page. printMailPage hands the
 * lines of an order mail to the plain-text printer inside half-inch margins.
 */
#include "core/purchasing/order_list_print.h"

#include "core/articles/article_numbers.h"
#include "core/printing/plain_text_printer.h"
#include "core/purchasing/orders.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace morvane::purchasing {

using articles::Article;

std::vector<OrderListEntry> orderListEntries(const app::Workspace &ws, const OrderListSettings &settings)
{
    std::vector<OrderListEntry> out;
    for (const Article &a : ws.articles) {
        // An empty answer for this article and the chosen category leaves the article off the
        // list.
        const auto quantity = orderListQuantity(a, ws.format, settings.category);
        if (!quantity)
            continue;
        OrderListEntry e;
        e.texts = {a.name,
                   articles::GetFirstartnr(a.field(articles::ArtikelNr)),
                   a.field(articles::Barcode),
                   a.field(articles::Menge),
                   a.field(articles::Mindestbestand),
                   a.field(settings.manufacturerInsteadOfSupplier ? articles::Hersteller : articles::LieferantenEmail),
                   a.field(articles::LieferantenArtikelNr),
                   quantity->toString(ws.format.decimalSeparator)};
        out.push_back(std::move(e));
    }
    return out;
}

QStringList orderListCategories(const app::Workspace &ws)
{
    // The set keeps each category once, while the list keeps first-appearance order. An empty
    // category counts as an entry too.
    QSet<QString> seen;
    QStringList out;
    for (const Article &a : ws.articles) {
        const QString category = a.field(articles::Kategorie);
        if (!seen.contains(category)) {
            seen.insert(category);
            out << category;
        }
    }
    return out;
}

int printOrderList(printing::Canvas &canvas, app::Workspace &ws, const OrderListSettings &settings,
                   const printing::PrintSettings &print, int page, bool printing)
{
    i18n::Translator &t = ws.translator;
    const std::vector<OrderListEntry> entries = orderListEntries(ws, settings);
    const int d = canvas.dpiX();
    const int m = print.marginDots(d);
    const int pageHeight = canvas.pageSize().height;

    static const char *const kTitles[OrderListSettings::kColumns] = {
        "Artikel", "Artikel Nr.", "Barcode", "Menge", "Mindestbestand", "Lieferanten EMail", "Lieferanten Artikelnr.",
        nullptr};
    std::array<QString, OrderListSettings::kColumns> titles;
    // The last column has no fixed title and takes message 43 instead.
    for (int k = 0; k < OrderListSettings::kColumns; ++k)
        titles[std::size_t(k)] = kTitles[k] ? t.translate(QString::fromUtf8(kTitles[k])) : t.message(43);
    if (settings.manufacturerInsteadOfSupplier)
        titles[OrderListSettings::Supplier] = t.translate(QStringLiteral("Hersteller"));

    canvas.setFont(print.bodyFont);
    // One letter's height in the body font is the line step for every line, bold headers included.
    const int lineHeight = canvas.textHeight(QStringLiteral("L"));
    std::array<int, OrderListSettings::kColumns> widths{};
    // Widths come from the entries only, measured in the body font. Hidden columns stay at zero
    // width.
    for (const OrderListEntry &e : entries)
        for (int k = 0; k < OrderListSettings::kColumns; ++k)
            if (settings.columns[std::size_t(k)])
                widths[std::size_t(k)] = std::max(widths[std::size_t(k)], canvas.textWidth(e.texts[std::size_t(k)]));
    std::array<int, OrderListSettings::kColumns> xs{};
    int sum = 0;
    for (int k = 0; k < OrderListSettings::kColumns; ++k) {
        // Each column starts after the widths of the visible columns before it, plus a gap that
        // grows with k. At 600 dpi, k = 2 gives lround(3600 / 25.39995) = 142 dots. Hidden columns
        // add no width but still count in k.
        xs[std::size_t(k)] = m + sum + int(std::lround(d * k * 3 / 25.39995));
        if (settings.columns[std::size_t(k)])
            sum += widths[std::size_t(k)];
    }

    int current = 1;
    // In preview only the requested page is drawn, but y and current still advance, so page breaks
    // fall where printing puts them.
    auto visible = [&] { return printing || current == page; };
    int y = m;
    auto header = [&] {
        if (visible()) {
            printing::Font bold{QStringLiteral("Arial Narrow"), 10};
            bold.bold = true;
            canvas.setFont(bold);
            for (int k = 0; k < OrderListSettings::kColumns; ++k)
                if (settings.columns[std::size_t(k)])
                    canvas.textOut(xs[std::size_t(k)], y, titles[std::size_t(k)]);
            canvas.setFont(print.bodyFont);
        }
        // The header takes up a line even when it is not drawn, which keeps every following line
        // at the same position on every pass.
        y += lineHeight;
    };

    if (visible())
        canvas.textOut(m, y, t.message(20) + u' ' + ws.format.formatDate(ws.clock.today()));
    // The date line is followed by one blank line before the first header.
    y += 2 * lineHeight;
    header();
    for (const OrderListEntry &e : entries) {
        // A new page starts when the next line would cross the bottom margin. newPage is called
        // only when really printing.
        if (y + lineHeight > pageHeight - m) {
            if (printing)
                canvas.newPage();
            ++current;
            y = m;
            header();
        }
        if (visible())
            for (int k = 0; k < OrderListSettings::kColumns; ++k)
                if (settings.columns[std::size_t(k)])
                    canvas.textOut(xs[std::size_t(k)], y, e.texts[std::size_t(k)]);
        y += lineHeight;
    }
    // The page count, which is 1 even when there are no entries.
    return current;
}

int printMailPage(printing::Canvas &canvas, const QStringList &lines)
{
    const printing::Size page = canvas.pageSize();
    // dpiX / 2 horizontally and dpiY / 2 vertically, so a device with unequal resolutions still
    // gets half an inch on each side.
    const int mx = canvas.dpiX() / 2;
    const int my = canvas.dpiY() / 2;
    return printing::PlainTextPrinter::print(canvas, lines, {mx, my, page.width - mx, page.height - my},
                                             printing::PlainTextPrinter::defaultFont());
}

}  // namespace morvane::purchasing
