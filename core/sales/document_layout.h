#pragma once

#include "core/base/decimal.h"
#include "core/base/format_settings.h"
#include "core/i18n/translator.h"
#include "core/printing/canvas.h"
#include "core/sales/document.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace morvane::sales {

// What a document is printed as; chosen at output, never stored with it.
enum class DocumentKind { Invoice, DeliveryNote, Quote, CreditNote, OrderConfirmation, Proforma, Reminder, Order };
inline constexpr int kDocumentKindCount = 8;

// The title message of a kind ("Rechnung", "Lieferschein", ...).
int titleMessage(DocumentKind kind);
// The command-line names: invoice, delivery-note, quote, credit-note,
// order-confirmation, proforma, reminder, order.
std::optional<DocumentKind> kindFromName(const QString &name);
// Kinds that print the "Versandadresse:" block below the order fields.
bool printsDeliveryBlock(DocumentKind kind);

// The document's date and time as yyyyMMddhhmm, the suffix of the title and
// the PDF name when documents are numbered by date.
QString dateStamp(const Document &document);
// The file name offered for the PDF: by date "yyyyMMddhhmm.pdf", by number
// "<number>.pdf", nothing otherwise.
QString proposedPdfName(const Document &document, const DocumentSettings &settings);

// One VAT rate of a document with what its positions add up to. The gross
// is the sum of the printed line totals; the net is taken from it once per
// rate, so that net + VAT = gross to the cent.
struct VatGroup {
    base::Decimal rate;
    QString rateText;
    base::Decimal net, vat, gross;
};

struct DocumentTotals {
    std::vector<VatGroup> groups;  // in order of first appearance
    base::Decimal net, vat, gross;
};

DocumentTotals documentTotals(const Document &document, QChar decimalSeparator);

// The gross unit price split as printed in a position's row (to the cent).
struct UnitPrices {
    base::Decimal net, vat, gross;
};
UnitPrices unitPrices(const Position &position);

// A text broken into lines no wider than `width`: a line breaks before the
// blank that would overflow, else after the last blank, else inside the
// word. Carriage returns end a line, line feeds are ignored.
QStringList wrapText(printing::Canvas &canvas, const QString &text, int width);

struct LayoutInput {
    const Document *document = nullptr;  // null: nothing is drawn
    const DocumentSettings *settings = nullptr;
    DocumentKind kind = DocumentKind::Invoice;
    printing::Image logo;  // null: no logo
    int zoom = 100;        // font scale in percent
    // "Firmenanschrift nicht einblenden": the paper already carries the
    // company's address, so neither the sender line nor the block is drawn.
    // The documents file has no place for it, so it lives with the window.
    bool ownLetterPaper = false;
};

// DrawPage: lays the document out on the canvas's page at its resolution.
// With `printing` every page is drawn and new pages are started on the
// canvas; otherwise only page `page` (from 1) is drawn and the others are
// only measured. Answers the number of pages (0 without a document).
int drawDocument(printing::Canvas &canvas, const LayoutInput &input, i18n::Translator &translator,
                 const base::FormatSettings &format, int page, bool printing);

// The logo of the settings; a file that cannot be read gives no logo.
printing::Image loadLogo(const DocumentSettings &settings);

// A font of the settings at a zoom: its size scaled, at least 1 pt.
printing::Font scaledFont(const Font &font, int zoom);

}  // namespace morvane::sales
