/*
 * Writes a ZUGFeRD / Factur-X PDF. writeZugferdPdf runs the EN 16931 checks first and returns
 * their list when any fail, without writing anything. Only after that does it build the CII XML
 * and wrap it in PDF/A-3 archive options, which carry the XML as an attachment and the matching
 * XMP descriptions. Those options go to the PDF printer together with the page routine.
 * kEmbeddedName gives both the attachment's file name and the name passed to the XMP descriptions,
 * so the two agree.
 */
#include "core/sales/einvoice_pdf.h"

#include "core/printing/pdf_facturx_xmp.h"

namespace morvane::sales {

namespace {

constexpr auto kEmbeddedName = "factur-x.xml";

printing::PdfArchiveOptions zugferdArchive(const DocumentFile &file, const Document &document, DocumentKind kind,
                                           const QByteArray &xml, i18n::Translator &translator)
{
    printing::PdfArchiveOptions archive;
    archive.pdfA3 = true;
    archive.title = translator.message(titleMessage(kind)) + u' ' + document.number;
    archive.author = file.settings.company;
    archive.subject = archive.title;
    archive.creator = QStringLiteral("Morvane");
    printing::PdfAttachment invoice;
    invoice.fileName = QString::fromLatin1(kEmbeddedName);
    invoice.data = xml;
    invoice.description = QStringLiteral("Factur-X/ZUGFeRD invoice");
    archive.attachments.push_back(std::move(invoice));
    archive.xmpExtraDescriptions = printing::facturXXmpDescriptions(QString::fromLatin1(kEmbeddedName));
    return archive;
}

}  // namespace

EInvoiceFileResult writeZugferdPdf(const QString &path, const DocumentFile &file, const Document &document,
                                   DocumentKind kind, const printing::PageGeometry &paper,
                                   const printing::PageDrawing &draw, i18n::Translator &translator)
{
    EInvoiceFileResult result;
    result.problems = eInvoiceProblems(file, document, kind, CiiProfile::En16931, translator);
    if (!result.problems.isEmpty())
        return result;
    const QByteArray xml = ciiInvoiceXml(file, document, kind, CiiProfile::En16931);
    const auto written =
        printing::printToPdf(path, paper, draw, zugferdArchive(file, document, kind, xml, translator));
    if (!written)
        result.error = written.error.isEmpty() ? QStringLiteral("?") : written.error;
    return result;
}

}  // namespace morvane::sales
