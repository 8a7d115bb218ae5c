#pragma once

#include <QByteArray>
#include <QString>

namespace morvane::base {

// The program's "ANSI" code page. Every text in the binary data files and the
// CSV files is Windows-1252; a character it cannot hold is written as "?".
class Cp1252 {
public:
    static QString decode(QByteArrayView bytes);
    // Writes bytes.size() characters to `out`.
    static void decodeInto(QByteArrayView bytes, QChar *out);
    static QByteArray encode(QStringView text);
    // Appends the encoded text to `out`.
    static void encodeInto(QStringView text, QByteArray &out);
    // Writes at most text.size() bytes to `out`; answers how many.
    static qsizetype encodeTo(QStringView text, char *out)
    {
        // Short plain ASCII texts, most of an article's, right here.
        const char16_t *src = text.utf16();
        const qsizetype n = text.size();
        if (n >= 16)
            return encodeLong(text, out);
        for (qsizetype i = 0; i < n; ++i) {
            if (src[i] >= 0x80) [[unlikely]]
                return i + encodeLong(text.sliced(i), out + i);
            out[i] = static_cast<char>(src[i]);
        }
        return n;
    }
    // How many bytes encodeTo writes for `text`.
    static qsizetype encodedSize(QStringView text);
    static QChar toUnicode(unsigned char byte);

    // -1 when the character has no CP1252 code.
    static int fromUnicode(char16_t ch);

private:
    static qsizetype encodeLong(QStringView text, char *out);
};

}  // namespace morvane::base
