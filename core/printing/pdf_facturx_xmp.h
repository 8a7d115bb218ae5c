#pragma once

#include <QByteArray>
#include <QString>

namespace morvane::printing {

// The XMP descriptions of a hybrid electronic invoice PDF: the fx:
// properties that name the embedded invoice file, its profile and version,
// and the extension schema an archive PDF needs to declare them. Goes into
// PdfArchiveOptions::xmpExtraDescriptions.
QByteArray facturXXmpDescriptions(const QString &documentFileName = QStringLiteral("factur-x.xml"),
                                  const QString &conformanceLevel = QStringLiteral("EN 16931"),
                                  const QString &version = QStringLiteral("1.0"));

}  // namespace morvane::printing
