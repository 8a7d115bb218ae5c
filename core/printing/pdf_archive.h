#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Pieces of an archivable PDF that do not depend on the page content: the
// colour profile of the output intent and the XMP metadata packet.
namespace morvane::printing::archive {

// A monitor profile (ICC version 2.1) of sRGB IEC 61966-2.1: D50-adapted
// primaries and the sRGB tone curve as a table. Built here, so the program
// ships no third-party profile.
QByteArray srgbIccProfile();

struct XmpFields {
    QString title, author, subject, creator, producer;
    QDateTime created;  // also the modification date
    bool pdfA3 = true;
    QByteArray extraDescriptions;  // rdf:Description elements, inserted as they are
};

// The packet for the catalog's /Metadata stream, UTF-8. Each value says the
// same as its twin in the document information dictionary.
QByteArray xmpPacket(const XmpFields &fields);

// Date forms of the same instant for the two places.
QByteArray pdfDate(const QDateTime &time);   // D:20261213062100+00'00'
QByteArray xmpDate(const QDateTime &time);   // 2026-12-13T06:21:00+00:00

// A text for a PDF string: literal "( )" with escapes when it is plain
// ASCII, else hexadecimal UTF-16BE with a byte order mark.
QByteArray pdfTextString(const QString &text);

// Characters XML requires escaped in element content.
QByteArray xmlEscaped(const QString &text);

}  // namespace morvane::printing::archive
