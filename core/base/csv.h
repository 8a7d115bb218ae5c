#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morvane::base::csv {

// The program's CSV files: every value in double quotes, a quote inside a
// value doubled, carriage return and line feed written as the two characters
// "\r" and "\n", and a backslash written as "\\", so that a value holding the
// characters backslash and "n" does not come back as a line break. Values are
// joined by a configurable separator (";" by default); lines are Windows-1252
// with CRLF after each.
//
// Every reader undoes the same escapes: "\\" is one backslash, "\r" and "\n"
// are line breaks, and a backslash before anything else (files of older
// versions, which did not double it) stays as it stands.

QString encodeValue(QStringView value);
QString joinLine(const QStringList &values, QChar separator = u';');

// Lines in the file's form: joined, Windows-1252, CRLF after each.
class Writer {
public:
    explicit Writer(QChar separator = u';') : separator_(separator) {}
    void line(const QStringList &values);
    const QByteArray &bytes() const { return bytes_; }
    QByteArray take() { return std::move(bytes_); }

private:
    QChar separator_;
    QByteArray bytes_;
};

// The escapes above undone.
QString unescape(QStringView value);

// A piece that stood without quotes of its own: one quote at the start and
// one at the end are removed, each doubled quote becomes one, then the
// escapes are undone. Files of other programs quote and double this way too.
QString decodeValue(QStringView piece);

// The quote-aware splitter: values separated by `separator`; a value that
// starts with a quote runs to its closing quote ("" inside is one quote), and
// a separator inside the quotes belongs to the value. Unquoted pieces are
// decoded with decodeValue. A separator at the very end adds no empty value;
// an empty line has no values.
QStringList splitLine(QStringView line, QChar separator = u';');

// The address tables' splitter. A line starting with a quote takes the
// quoted values one after the other, whatever stands between them ("," or
// ";"); an unterminated value at the end is dropped. Any other line is split
// at ";". Values are unescaped.
QStringList splitAddressLine(QStringView line);

// The booking import's splitter. A line starting with a quote is split at
// "," as well as ";", quote-aware; any other line at ";" alone. Values are
// decoded as decodeValue does.
QStringList splitBookingLine(QStringView line);

// A file's text: a UTF-8 byte-order mark selects UTF-8, anything else is
// read as Windows-1252.
QString decodeText(QByteArrayView bytes);
// The lines of a file: LF or CRLF; a carriage return at a line's end is
// dropped; a last line without line end counts, an empty end does not.
QStringList fileLines(QByteArrayView bytes);

}  // namespace morvane::base::csv
