/*
 * Writes and reads the program's quoted CSV lines. encodeValue quotes and escapes one value,
 * joinLine joins such values, and Writer::line turns the joined text into Windows-1252 bytes
 * followed by CRLF. On reading, fileLines decodes a file's bytes and cuts them into lines, and
 * splitLine, splitBookingLine or splitAddressLine cuts a line into values. Every reading path ends
 * in unescape, so all readers undo the escapes the same way.
 */
#include "core/base/csv.h"

#include "core/base/cp1252.h"

namespace morvane::base::csv {

QString encodeValue(QStringView value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\"\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

QString joinLine(const QStringList &values, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += separator;
        line += encodeValue(values.at(i));
    }
    return line;
}

void Writer::line(const QStringList &values)
{
    // bytes_ is never cleared, so each call appends one line after the earlier ones. A character
    // Windows-1252 lacks becomes "?".
    Cp1252::encodeInto(joinLine(values, separator_), bytes_);
    bytes_ += "\r\n";
}

QString unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar n = value[i + 1];
        if (n == u'r')
            out += u'\r';
        else if (n == u'n')
            out += u'\n';
        else if (n == u'\\')
            out += u'\\';
        else {
            // An unknown escape keeps both characters, so \t stays a backslash followed by t.
            out += c;
            out += n;
        }
        // Skipping the escaped character keeps it from starting a new escape. The three characters
        // \\n give a backslash and n, not a line break.
        ++i;
    }
    return out;
}

QString decodeValue(QStringView piece)
{
    // Each quote is removed on its own, so a piece with only a leading quote loses just that one.
    if (piece.startsWith(u'"'))
        piece = piece.sliced(1);
    if (piece.endsWith(u'"'))
        piece.chop(1);
    QString undoubled;
    undoubled.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i) {
        undoubled += piece[i];
        // Doubling is undone before the escapes, so a""b gives a"b, while a single quote stays.
        if (piece[i] == u'"' && i + 1 < piece.size() && piece[i + 1] == u'"')
            ++i;
    }
    return unescape(undoubled);
}

namespace {

// Any character of `separators` ends a value. Example: a;;b gives a, an empty value and b, and
// a;b; gives a and b.
QStringList splitAt(QStringView line, QStringView separators)
{
    QStringList values;
    const qsizetype n = line.size();
    if (n == 0)
        return values;
    auto isSeparator = [&](QChar c) { return separators.contains(c); };
    qsizetype i = 0;
    while (true) {
        // Quotes are resolved while scanning, so the raw text goes to unescape rather than to
        // decodeValue.
        if (line[i] == u'"') {
            QString raw;
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        raw += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                raw += line[i++];
            }
            // Whatever stands between the closing quote and the separator
            // still belongs to the value.
            while (i < n && !isSeparator(line[i]))
                raw += line[i++];
            values << unescape(raw);
        } else {
            const qsizetype start = i;
            while (i < n && !isSeparator(line[i]))
                ++i;
            values << decodeValue(line.sliced(start, i - start));
        }
        if (i >= n)
            break;
        ++i;  // the separator
        // This check can only end the loop after a separator, because a value that ran to the end
        // already left at the check above.
        if (i >= n)
            break;  // one at the very end adds no empty value
    }
    return values;
}

}  // namespace

QStringList splitLine(QStringView line, QChar separator)
{
    return splitAt(line, QStringView(&separator, 1));
}

QStringList splitBookingLine(QStringView line)
{
    // The first character decides for the whole line: only a line that starts with a quote is also
    // split at commas.
    return splitAt(line, line.startsWith(u'"') ? QStringView(u",;") : QStringView(u";"));
}

QStringList splitAddressLine(QStringView line)
{
    QStringList values;
    if (line.isEmpty())
        return values;
    if (line.front() != u'"') {
        if (line.endsWith(u';'))
            line.chop(1);
        // tokenize keeps empty pieces here, so a;;b gives three values. Quotes in these pieces
        // stay, since only unescape is applied.
        for (QStringView piece : line.tokenize(u';'))
            values << unescape(piece);
        return values;
    }
    const qsizetype n = line.size();
    qsizetype i = 0;
    QString value;
    while (true) {
        // The search for the next opening quote skips whatever stands between values. For "a","b"
        // it resumes after the first closing quote and finds the quote before b.
        const qsizetype open = line.indexOf(u'"', i);
        if (open < 0)
            break;
        value.clear();
        qsizetype j = open + 1;
        bool closed = false;
        while (j < n) {
            if (line[j] == u'"') {
                if (j + 1 < n && line[j + 1] == u'"') {
                    value += u'"';
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            value += line[j++];
        }
        if (!closed)
            break;
        values << unescape(value);
        // The search resumes just past the closing quote.
        i = j + 1;
    }
    return values;
}

QString decodeText(QByteArrayView bytes)
{
    // The three bytes of the byte-order mark are cut off, so the text does not start with U+FEFF.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    return Cp1252::decode(bytes);
}

QStringList fileLines(QByteArrayView bytes)
{
    const QString text = decodeText(bytes);
    QStringList lines;
    if (text.isEmpty())
        return lines;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line.toString();
    }
    // A final line end leaves an empty last piece, which is dropped. Example: a CRLF b CRLF gives
    // a, b and an empty piece, and keeps a and b. Blank lines in the middle stay.
    if (!lines.isEmpty() && lines.back().isEmpty() && text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

}  // namespace morvane::base::csv
