/*
 * Builds the two XMP rdf:Description elements for a hybrid invoice PDF and returns them as bytes
 * to splice into an XMP packet. The first element carries the fx: values: a fixed document type
 * plus the file name, version and conformance level. The second declares the extension schema that
 * defines those same four properties under the same namespace. Caller-supplied strings are
 * XML-escaped, while the schema text is fixed literal markup.
 */
#include "core/printing/pdf_facturx_xmp.h"

#include "core/printing/pdf_archive.h"

namespace morvane::printing {

namespace {

// Used both as the fx prefix binding and as the schema's namespaceURI, so the values and their
// declaration stay tied to one namespace.
constexpr const char *kNamespace = "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#";

// Builds one rdf:li property entry of value type Text and category external. The name and
// description go in unescaped, so only fixed literals are passed here.
QByteArray property(const char *name, const char *description)
{
    return QByteArray("<rdf:li rdf:parseType=\"Resource\">\n<pdfaProperty:name>") + name
        + "</pdfaProperty:name>\n<pdfaProperty:valueType>Text</pdfaProperty:valueType>\n"
          "<pdfaProperty:category>external</pdfaProperty:category>\n<pdfaProperty:description>"
        + description + "</pdfaProperty:description>\n</rdf:li>\n";
}

}  // namespace

QByteArray facturXXmpDescriptions(const QString &documentFileName, const QString &conformanceLevel,
                                  const QString &version)
{
    using archive::xmlEscaped;
    QByteArray x = QByteArray("<rdf:Description rdf:about=\"\" xmlns:fx=\"") + kNamespace + "\">\n";
    x += "<fx:DocumentType>INVOICE</fx:DocumentType>\n";
    // Escaped because these are caller strings and could contain &, < or quotes.
    x += "<fx:DocumentFileName>" + xmlEscaped(documentFileName) + "</fx:DocumentFileName>\n";
    x += "<fx:Version>" + xmlEscaped(version) + "</fx:Version>\n";
    x += "<fx:ConformanceLevel>" + xmlEscaped(conformanceLevel) + "</fx:ConformanceLevel>\n";
    x += "</rdf:Description>\n";

    x += "<rdf:Description rdf:about=\"\" xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\""
         " xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\""
         " xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
         "<pdfaExtension:schemas>\n<rdf:Bag>\n<rdf:li rdf:parseType=\"Resource\">\n"
         "<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>\n"
         "<pdfaSchema:namespaceURI>";
    x += kNamespace;
    x += "</pdfaSchema:namespaceURI>\n<pdfaSchema:prefix>fx</pdfaSchema:prefix>\n"
         "<pdfaSchema:property>\n<rdf:Seq>\n";
    // One entry for each fx: element written above; an element without a matching entry here would
    // be left undeclared.
    x += property("DocumentFileName", "name of the embedded XML invoice file");
    x += property("DocumentType", "INVOICE");
    x += property("Version", "The actual version of the Factur-X XML schema");
    x += property("ConformanceLevel", "The conformance level of the embedded Factur-X data");
    x += "</rdf:Seq>\n</pdfaSchema:property>\n</rdf:li>\n</rdf:Bag>\n</pdfaExtension:schemas>\n</rdf:Description>\n";
    return x;
}

}  // namespace morvane::printing
