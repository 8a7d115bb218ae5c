#pragma once

#include "core/printing/page_drawing.h"
#include "core/sales/einvoice_cii.h"

namespace morvane::sales {

// A ZUGFeRD / Factur-X invoice: the printed document as an archivable
// PDF/A-3 that carries the same invoice as "factur-x.xml" (profile EN 16931),
// so a person reads the pages and the buyer's software reads the XML.
// Checks the document first; nothing is written when anything is missing.
// `draw` is the document's page routine, as the printout draws it.
EInvoiceFileResult writeZugferdPdf(const QString &path, const DocumentFile &file, const Document &document,
                                   DocumentKind kind, const printing::PageGeometry &paper,
                                   const printing::PageDrawing &draw, i18n::Translator &translator);

}  // namespace morvane::sales
