/*
 * Turns a document and its settings into pages on a Canvas: the letterhead and address window, a
 * position table grouped by VAT rate, the totals, the free text and a footer on each page. The
 * helpers before the Layout class compute what the pages show: unit prices, per-rate totals,
 * wrapped lines and scaled fonts. Layout moves one vertical cursor y down the page and starts a
 * new page when y passes the bottom limit B that firstPageTop sets. The steps of run must keep
 * their order, because each uses the cursor, fonts, column edges and totals the earlier ones left.
 * Pages that are not drawn are still measured the same way, so a single page shown on screen
 * matches the printed one.
 */
#include "core/sales/document_layout.h"

#include "core/printing/picture.h"
#include "core/sales/money.h"

#include <algorithm>
#include <functional>

namespace morvane::sales {

using base::Decimal;
using printing::Canvas;
using printing::mmToDots;

int titleMessage(DocumentKind kind)
{
    // Indexed by the kind's enum value, so the kind must lie below kDocumentKindCount. The entries
    // are translator message numbers.
    static constexpr int kTitles[kDocumentKindCount] = {143, 141, 142, 154, 155, 156, 159, 160};
    return kTitles[int(kind)];
}

std::optional<DocumentKind> kindFromName(const QString &name)
{
    // The names stand in the order of the kinds' enum values, since a match's index becomes the
    // kind. An unknown name gives no kind.
    static const char *const kNames[kDocumentKindCount] = {
        "invoice", "delivery-note", "quote", "credit-note", "order-confirmation", "proforma", "reminder", "order"};
    for (int i = 0; i < kDocumentKindCount; ++i)
        if (name == QLatin1String(kNames[i]))
            return DocumentKind(i);
    return std::nullopt;
}

bool printsDeliveryBlock(DocumentKind kind)
{
    return kind != DocumentKind::DeliveryNote && kind != DocumentKind::Quote && kind != DocumentKind::CreditNote;
}

QString dateStamp(const Document &document)
{
    // Twelve digits, from the year to the minute on the 24-hour clock, taken from the stored day
    // number.
    return fromDayNumber(document.date).toString(QStringLiteral("yyyyMMddHHmm"));
}

QString proposedPdfName(const Document &document, const DocumentSettings &settings)
{
    switch (NumberingMode(settings.numberingMode)) {
    case NumberingMode::FromDate: return dateStamp(document) + QStringLiteral(".pdf");
    case NumberingMode::Running: return document.number.isEmpty() ? QString() : document.number + QStringLiteral(".pdf");
    default: return {};
    }
}

namespace {

// A rate the file may hold but nobody could enter (at or below -100 %)
// carries no VAT rather than breaking the page.
Decimal netOf(Decimal gross, Decimal rate)
{
    return netFromGross(gross, rate).value_or(gross);
}

}  // namespace

UnitPrices unitPrices(const Position &position)
{
    // The gross price is first rounded to cents half to even, e.g. 11.905 to 11.90. The VAT is
    // taken as the difference, so net and VAT add up to the printed gross.
    const Decimal gross = decimalOf(position.price).roundedHalfEven(2);
    const Decimal net = netOf(gross, decimalOf(position.vatRate));
    return {net, gross - net, gross};
}

DocumentTotals documentTotals(const Document &document, QChar decimalSeparator)
{
    DocumentTotals totals;
    // Positions are grouped by the rate's text, so rates that print the same share a group. Groups
    // keep the order in which their rate first appears.
    for (const Position &p : document.positions) {
        const Decimal rate = decimalOf(p.vatRate);
        const QString text = rate.toString(decimalSeparator);
        auto group = std::find_if(totals.groups.begin(), totals.groups.end(),
                                  [&](const VatGroup &g) { return g.rateText == text; });
        if (group == totals.groups.end())
            group = totals.groups.insert(totals.groups.end(), VatGroup{rate, text, {}, {}, {}});
        // Only the gross is summed per position. Net and VAT are worked out once per group from
        // the summed gross, rather than from the sum of the line nets.
        group->gross += lineGross(p);
    }
    for (VatGroup &g : totals.groups) {
        g.net = netOf(g.gross, g.rate);
        g.vat = g.gross - g.net;
        totals.net += g.net;
        totals.vat += g.vat;
        totals.gross += g.gross;
    }
    return totals;
}

QStringList wrapText(Canvas &canvas, const QString &text, int width)
{
    QStringList lines;
    QString line;
    auto finish = [&] {
        lines << line;
        line.clear();
    };
    // LF is skipped and CR ends a line, which fits texts stored with CRLF line ends. Consecutive
    // breaks give empty lines.
    for (QChar c : text) {
        if (c == u'\n')
            continue;
        if (c == u'\r') {
            finish();
            continue;
        }
        if (line.isEmpty() && c == u' ' && !lines.isEmpty())
            continue;  // a break already stands for this blank
        line += c;
        // A single character stays on its line even when it is wider than the width, so a narrow
        // width cannot produce endless empty lines.
        if (line.size() < 2 || canvas.textWidth(line) <= width)
            continue;
        // The last character overflowed. A blank ends the line there. Otherwise the line breaks
        // after its last blank and the word part moves on, or, with no blank past the start, the
        // word itself is broken. Example: "ab cd", where "ab c" is too wide, gives "ab" and "cd".
        line.chop(1);
        if (c == u' ') {
            finish();
            continue;
        }
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank > 0) {
            const QString rest = line.mid(blank + 1);
            line.truncate(blank);
            finish();
            line = rest;
        } else {
            finish();
        }
        line += c;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

printing::Image loadLogo(const DocumentSettings &settings)
{
    // No logo file, or one that fails to load, gives a null image, which header then skips.
    if (settings.logoFile.isEmpty())
        return {};
    auto loaded = printing::Picture::load(settings.logoFile);
    return loaded.ok() ? std::move(loaded.image) : printing::Image{};
}

printing::Font scaledFont(const Font &font, int zoom)
{
    printing::Font f;
    f.family = font.face;
    // The size is scaled in 64 bits and kept at one point or more: 10 points at zoom 150 give 15,
    // and 1 point at zoom 50 gives 1.
    f.pointSize = std::max(1, int(qint64(font.points) * zoom / 100));
    // The style bits are 1 bold, 2 italic, 4 underline and 8 strikeout. The stored colour is in
    // BGR order.
    f.bold = font.style & 1;
    f.italic = font.style & 2;
    f.underline = font.style & 4;
    f.strikeOut = font.style & 8;
    f.color = printing::Color::fromBgr(std::uint32_t(font.colour));
    return f;
}

namespace {

bool isEmpty(const Address &a)
{
    // An address counts as empty when it compares equal to a default-constructed Address.
    return a == Address{};
}

// One pass over the document: every page is laid out, only the wanted ones
// (or all, when printing) are drawn.
class Layout {
public:
    // All lengths are converted from millimetres to device dots at the horizontal resolution. S is
    // the width between the side margins and g a 3 mm gap between columns. A delivery note leaves
    // out prices when the settings say so.
    Layout(Canvas &canvas, const LayoutInput &in, i18n::Translator &tr, const base::FormatSettings &format, int page,
           bool printing)
        : c(canvas), in(in), d(*in.document), s(*in.settings), tr(tr), format(format), wanted(page),
          printing(printing)
    {
        const int dpi = c.dpiX();
        W = c.pageSize().width;
        H = c.pageSize().height;
        M = mmToDots(s.marginLeftRight, dpi);
        T = mmToDots(s.marginTopBottom, dpi);
        A = mmToDots(s.addressFromTop, dpi);
        X = mmToDots(s.addressFromLeft, dpi);
        Lw = mmToDots(s.lineWidth, dpi);
        g = mmToDots(3, dpi);
        oneMm = mmToDots(1, dpi);
        S = W - 2 * M;
        noPrices = in.kind == DocumentKind::DeliveryNote && s.noPricesOnDeliveryNote;
        noVat = s.noVat;
        currency = s.currency;
    }

    // Each step leaves y, the font and the columns for the next: firstPageTop sets B, table fills
    // the totals that totalsBlock prints, and footer closes the last page. Answers the number of
    // pages.
    int run()
    {
        header();
        firstPageTop();
        table();
        if (!noPrices)
            totalsBlock();
        documentText();
        footer();
        return pageNo;
    }

private:
    // On screen every page is still laid out, so the wanted page starts where it would in print;
    // only the drawing of the other pages is skipped.
    bool drawing() const { return printing || pageNo == wanted; }

    // Font numbers are 1-based into the settings' font list and are scaled by the zoom.
    void font(int n) { c.setFont(scaledFont(s.fonts[std::size_t(n - 1)], in.zoom)); }
    int blank() { return c.textHeight(QStringLiteral(" ")); }

    void text(int x, int y, const QString &t)
    {
        if (drawing())
            c.textOut(x, y, t);
    }
    void rightText(int right, int y, const QString &t) { text(right - c.textWidth(t), y, t); }
    void centredText(int y, const QString &t) { text(M + (S - c.textWidth(t)) / 2, y, t); }
    void rule(int x1, int x2, int y)
    {
        if (!drawing())
            return;
        c.setPen({printing::Color::black(), Lw});
        c.moveTo(x1, y);
        c.lineTo(x2, y);
    }
    // A rule across the page at y, which then moves below it.
    void ruleAcross(int x1)
    {
        rule(x1, W - M, y);
        y += Lw + 1;
    }

    QString money(Decimal amount) const { return amount.toFixed(2, format.decimalSeparator) + u' ' + currency; }

    void header()
    {
        const printing::Image &logo = in.logo;
        if (!logo.isNull() && drawing()) {
            const int left = mmToDots(s.logoLeft, c.dpiX());
            const int top = mmToDots(s.logoTop, c.dpiX());
            const int width = mmToDots(s.logoWidth, c.dpiX());
            // The height keeps the picture's aspect ratio at the configured width. A size that
            // comes out zero draws nothing.
            const int height = int(qint64(width) * logo.height / logo.width);
            if (width > 0 && height > 0)
                c.stretchDraw({left, top, left + width, top + height}, logo);
        }
        c.setTextOpaque(false);
        font(2);
        text(M, T, s.headerLine);
        // Hs is the header line's height here; on the first page firstPageTop replaces it with the
        // sender line's height.
        Hs = c.textHeight(s.headerLine);
        if (s.underlineHeaderFooter)
            rule(M, W - M, T + Hs + Lw + 1);
    }

    int footerHeights()
    {
        return c.textHeight(s.footerLine) + c.textHeight(s.footerLine2) + c.textHeight(s.footerLine3);
    }

    void footerLine(int y, const QString &t)
    {
        if (s.footerCentred)
            centredText(y, t);
        else
            text(M, y, t);
    }

    void footer()
    {
        font(7);
        const QString pageText = QStringLiteral("- %1 -").arg(pageNo);
        const int h2 = c.textHeight(s.footerLine2), h3 = c.textHeight(s.footerLine3);
        // The bottom of the page number stands two blanks and a rule's width above the point where
        // the second footer line begins.
        centredText(H - T - c.textHeight(pageText) - h2 - h3 - 2 * blank() - Lw - 1, pageText);
        // The footer lines are stacked upward from the bottom margin: the third ends at H - T, and
        // the first starts the sum of all three heights above it.
        const int y1 = H - T - footerHeights();
        footerLine(y1, s.footerLine);
        if (s.underlineHeaderFooter)
            rule(M, W - M, y1 - Lw - 1);
        footerLine(H - T - h2 - h3, s.footerLine2);
        footerLine(H - T - h3, s.footerLine3);
    }

    void newPage()
    {
        // The current page's footer is drawn before the page changes. Only printing asks the
        // device for a new page; on screen just the page number moves on.
        footer();
        if (printing)
            c.newPage();
        ++pageNo;
        header();
        font(5);
        // The table continues at the height where the address started, measured with this page's
        // header height.
        y = A + 2 * Hs;
    }

    // The address lines at x = M from y on; y ends below them.
    void addressLines(const Address &a)
    {
        auto line = [&](const QString &t) {
            text(M, y, t);
            y += c.textHeight(t);
        };
        line(a.salutation);
        line(a.company);
        if (!a.firstName.isEmpty() || !a.surname.isEmpty())
            line(a.firstName + u' ' + a.surname);
        line(a.addition);
        line(a.street);
        if (s.blankLineStreetTown)
            y += blank();
        if (a.country.isEmpty() && a.postcode.isEmpty() && a.town.isEmpty())
            return;
        // Without the hyphen a blank keeps a spelt-out country ("Deutschland")
        // apart from the postcode.
        QString joint;
        if (!a.country.isEmpty())
            joint = s.hyphenCountryPostcode ? QStringLiteral("-") : QStringLiteral(" ");
        // Example: country "D", postcode "12345" and town "Town" give "D-12345 Town" with the
        // hyphen and "D 12345 Town" without it. With no country the line starts at the postcode.
        line(a.country + joint + a.postcode + u' ' + a.town);
    }

    void firstPageTop()
    {
        const bool ownPaper = in.ownLetterPaper;
        // Without the user's own letter paper, a one-line sender address is printed above the
        // window and underlined to its width.
        if (!ownPaper) {
            font(3);
            QString sender = s.company + QStringLiteral(", ");
            if (!s.additionalCompanyText.isEmpty())
                sender += s.additionalCompanyText + QStringLiteral(", ");
            sender += s.street + QStringLiteral(", ") + s.postcode + u' ' + s.town;
            text(M, A, sender);
            Hs = c.textHeight(sender);
            rule(M, M + c.textWidth(sender), A + Hs);
        }
        font(1);
        y = A + 2 * Hs;
        // A delivery note with a delivery address shows that address in the window; every other
        // case shows the billing address.
        const bool deliveryInWindow = in.kind == DocumentKind::DeliveryNote && !isEmpty(d.delivery);
        addressLines(deliveryInWindow ? d.delivery : d.billing);
        // Ya keeps the bottom of the address, so the town and date line can start three blanks
        // below whichever of address and company block ends lower.
        const int Ya = y;

        font(8);
        int yc = A;
        auto companyLine = [&](const QString &t) {
            text(X, yc, t);
            yc += c.textHeight(t);
        };
        if (!ownPaper) {
            if (!s.noAddressRight) {
                if (s.companyNameRight) {
                    companyLine(s.company);
                    if (!s.additionalCompanyText.isEmpty())
                        companyLine(s.additionalCompanyText);
                }
                companyLine(s.street);
                if (!s.postcode.isEmpty() || !s.town.isEmpty())
                    companyLine(s.postcode + u' ' + s.town);
                yc += blank();
            }
            const std::pair<int, QString> contacts[] = {
                {136, s.telephone}, {137, s.fax}, {138, s.taxNumber}, {139, s.email}, {140, s.homepage}};
            for (const auto &[message, value] : contacts)
                if (!value.isEmpty())
                    companyLine(tr.message(message) + u' ' + value);
        }
        y = std::max(yc, Ya) + 3 * blank();
        const QString townAndDate = s.town + QStringLiteral(", ") + format.formatDate(fromDayNumber(d.date).date());
        text(X, y, townAndDate);
        const int dateLeft = X, dateRight = X + c.textWidth(townAndDate), dateHeight = c.textHeight(townAndDate);

        font(4);
        QString title = tr.message(titleMessage(in.kind));
        if (NumberingMode(s.numberingMode) == NumberingMode::FromDate)
            title += u' ' + dateStamp(d);
        else if (NumberingMode(s.numberingMode) == NumberingMode::Running)
            title += u' ' + d.number;
        // The title shares the town and date line's height; when the two
        // would meet (a long title, the company block moved far left) the
        // title goes below it.
        if (M < dateRight && dateLeft < M + c.textWidth(title) + g)
            y += dateHeight;
        text(M, y, title);
        y += c.textHeight(title) + blank();

        font(1);
        bool orderFields = false;
        // Order number and order date each take a line only when set, and a blank follows only if
        // one of them was printed.
        for (const auto &[message, value] : {std::pair{152, d.orderNumber}, std::pair{153, d.orderDate}}) {
            if (value.isEmpty())
                continue;
            const QString t = tr.message(message) + u' ' + value;
            text(M, y, t);
            y += c.textHeight(t);
            orderFields = true;
        }
        if (orderFields)
            y += blank();

        // For the kinds that print the block, the delivery address is repeated in the body. On a
        // delivery note it already stood in the window when set.
        if (printsDeliveryBlock(in.kind) && !isEmpty(d.delivery)) {
            const QString t = tr.message(151);
            text(M, y, t);
            y += c.textHeight(t);
            addressLines(d.delivery);
            y += blank();
        }

        font(7);
        // B is measured in the footer font, so the bottom limit keeps five of its blanks clear
        // above the footer lines.
        B = H - T - footerHeights() - 5 * blank();
    }

    void table()
    {
        font(5);
        c1 = M;
        // Column edges are fractions of the printable width. With S = 1000 and a unit column, c2
        // to c4 fall at 100, 200 and 300, and c6 to c8 at 700, 800 and 900. A hidden unit column
        // makes c2 equal c1, so the columns after it shift left.
        c2 = s.hideUnitColumn ? c1 : int(c1 + 0.1 * S);
        c3 = int(c2 + 0.1 * S);
        c4 = int(c3 + 0.1 * S);
        c5 = int(c4 + 0.3 * S);
        c6 = int(c5 + 0.1 * S);
        c7 = int(c6 + 0.1 * S);
        c8 = int(c7 + 0.1 * S);
        // The description column starts at least a gap after the widest article number.
        for (const Position &p : d.positions)
            c4 = std::max(c4, c3 + c.textWidth(p.articleNumber) + g);

        placePriceColumns();

        text(c1, y, tr.message(82));
        if (!s.hideUnitColumn)
            text(c2, y, tr.message(144));
        text(c3, y, tr.message(145));
        text(c4, y, tr.message(146));
        if (!noPrices) {
            if (noVat) {
                rightText(grossRight, y, tr.message(264));
            } else {
                rightText(netRight, y, tr.message(66));
                rightText(vatRight, y, tr.message(67));
                rightText(grossRight, y, tr.message(68));
            }
            rightText(W - M, y, tr.message(147));
        }
        y += c.textHeight(tr.message(82));
        rule(M, W - M, y);
        y += Lw + 1;

        const QChar sep = format.decimalSeparator;
        const QString twoSpaces = QStringLiteral("  ");
        // R, the right end of the description, stays two spaces clear of the widest net amount and
        // of the first price column.
        int R = c6 - g - c.textWidth(tr.message(66)) - c.textWidth(twoSpaces);
        for (const Position &p : d.positions)
            R = std::min(R, c6 - g - c.textWidth(money(unitPrices(p).net)) - c.textWidth(twoSpaces));
        if (!noPrices)
            R = std::min(R, firstPriceLeft - c.textWidth(twoSpaces));

        // The totals are worked out here, before the rows, because the grouped rows need the group
        // list.
        totals = documentTotals(d, sep);
        // Without prices the description may use the room up to the margin.
        if (noPrices)
            R = W - M;
        auto row = [&](const Position &p) {
            text(c1, y, decimalOf(p.quantity).toString(sep));
            if (!s.hideUnitColumn)
                text(c2, y, p.unit);
            text(c3, y, p.articleNumber);
            int Yd = y;
            // Only the description wraps; the other cells and the amounts stand on the row's first
            // line.
            for (const QString &line : wrapText(c, p.description, std::max(1, R - c4))) {
                text(c4, Yd, line);
                Yd += c.textHeight(line);
            }
            if (!noPrices) {
                const UnitPrices u = unitPrices(p);
                if (!noVat) {
                    rightText(netRight, y, money(u.net));
                    rightText(vatRight, y, money(u.vat));
                }
                rightText(grossRight, y, money(u.gross));
                rightText(W - M, y, money(lineGross(p)));
            }
            // A row advances by at least one blank, or to the end of its description. Rows are not
            // split, so the page break comes after the row that crossed B.
            y = std::max(y + blank(), Yd);
            if (y > B)
                newPage();
        };
        if (noPrices || noVat) {
            // No group headings: sorting by rate would only shuffle the
            // positions the reader compares with the order.
            for (const Position &p : d.positions)
                row(p);
        } else {
            for (const VatGroup &group : totals.groups) {
                // Each position is listed under the heading of its rate, matched by the same rate
                // text that documentTotals grouped by, in document order within a group.
                text(M, y, tr.message(149) + u' ' + group.rateText + tr.message(150));
                y += blank();
                for (const Position &p : d.positions)
                    if (decimalOf(p.vatRate).toString(sep) == group.rateText)
                        row(p);
            }
        }
        rule(M, W - M, y);
        y += Lw + 1;
        // Four blanks of room are required below the table; otherwise the totals start on a new
        // page.
        if (y + 4 * blank() > B)
            newPage();
    }

    // The right edges of the price columns. Each column keeps its place
    // unless the amounts of the column to its right reach into it; then it
    // moves left so that neighbouring amounts stay at least a blank apart.
    // The description ends before the leftmost one.
    void placePriceColumns()
    {
        netRight = c6 - g;
        vatRight = c7 - g;
        grossRight = c8 - g;
        if (noPrices)
            return;
        const int apart = c.textWidth(QStringLiteral(" "));
        // widest covers the column heading and every position's amount in the current font.
        auto widest = [&](int message, const std::function<Decimal(const Position &)> &amount) {
            int w = c.textWidth(tr.message(message));
            for (const Position &p : d.positions)
                w = std::max(w, c.textWidth(money(amount(p))));
            return w;
        };
        const int totalWidth = widest(147, [](const Position &p) { return lineGross(p); });
        // The gross column must end a blank to the left of the widest line total.
        grossRight = std::min(grossRight, W - M - totalWidth - apart);
        if (noVat) {
            // "Einzeln" stands where the gross unit price would.
            firstPriceLeft = grossRight - widest(264, [](const Position &p) { return unitPrices(p).gross; });
            return;
        }
        vatRight =
            std::min(vatRight, grossRight - widest(68, [](const Position &p) { return unitPrices(p).gross; }) - apart);
        netRight =
            std::min(netRight, vatRight - widest(67, [](const Position &p) { return unitPrices(p).vat; }) - apart);
        firstPriceLeft = netRight - widest(66, [](const Position &p) { return unitPrices(p).net; });
    }

    void totalsBlock()
    {
        font(5);
        const int half = W / 2;
        auto totalLine = [&](int message, Decimal amount) {
            const QString label = tr.message(message);
            text(half, y, label);
            rightText(W - M, y, money(amount));
            y += c.textHeight(label);
        };
        if (!noVat) {
            totalLine(148, totals.net);
            totalLine(67, totals.vat);
            ruleAcross(half);
        }
        totalLine(57, totals.gross);
        ruleAcross(half);
        // The grand total is closed by a double rule, one millimetre apart.
        y += oneMm;
        ruleAcross(half);
    }

    void documentText()
    {
        font(6);
        y += 2 * blank();
        for (const QString &line : wrapText(c, d.text, S)) {
            // A new page that does not make room (odd margins) is not
            // repeated: the line is drawn where it is.
            if (y > B) {
                newPage();
                // newPage leaves the table font set, so the text font is chosen again.
                font(6);
            }
            if (!line.isEmpty())
                text(M, y, line);
            y += blank();
        }
    }

    Canvas &c;
    const LayoutInput &in;
    const Document &d;
    const DocumentSettings &s;
    i18n::Translator &tr;
    const base::FormatSettings &format;
    int wanted;
    bool printing;
    int pageNo = 1;
    int W = 0, H = 0, M = 0, T = 0, A = 0, X = 0, Lw = 0, g = 0, oneMm = 0, S = 0, B = 0;
    int Hs = 0, y = 0;
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0, c6 = 0, c7 = 0, c8 = 0;
    int netRight = 0, vatRight = 0, grossRight = 0, firstPriceLeft = 0;
    bool noPrices = false, noVat = false;
    QString currency;
    DocumentTotals totals;
};

}  // namespace

int drawDocument(Canvas &canvas, const LayoutInput &input, i18n::Translator &translator,
                 const base::FormatSettings &format, int page, bool printing)
{
    // Without a document or settings nothing is laid out and zero pages are answered.
    if (!input.document || !input.settings)
        return 0;
    return Layout(canvas, input, translator, format, page, printing).run();
}

}  // namespace morvane::sales
