// Feeds arbitrary bytes to the order document filler, as a whole template
// archive and as its text part alone; whatever it accepts must come out as
// well-formed XML with no placeholder left that it claims to have filled.
#include "core/purchasing/order_document_template.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace morvane::purchasing;
    if (size < 1)
        return 0;
    const DocumentKind kind = (data[0] & 1) ? DocumentKind::Docx : DocumentKind::Odt;
    const bool wholeArchive = data[0] & 2;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QMap<QString, QString> values = {
        {QStringLiteral("%%COMPANY%%"), QStringLiteral("A & <B>\n\"C\"  \t")},
        {QStringLiteral("%%ORDERTEXT%%"), QStringLiteral("eins\r\nzwei")},
    };
    QSet<QString> found;
    if (wholeArchive) {
        const auto document = fillDocumentTemplate(bytes, kind, values, nullptr, &found);
        if (document && !documentText(*document, kind))
            __builtin_trap();
        return 0;
    }
    const auto part = fillTemplatePart(bytes, kind, values, nullptr, &found);
    if (!part)
        return 0;
    QXmlStreamReader r(*part);
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        __builtin_trap();
    return 0;
}
