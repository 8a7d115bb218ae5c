/*
 * Tests base::Cp1252 in both directions. Decoding every byte must round-trip through encoding, and
 * the Windows characters in 0x80–0x9F must map correctly. Characters outside the code page become
 * a single '?', and a surrogate pair counts as one character. Encoding must agree with fromUnicode
 * at every position in a text, and encodedSize must agree with encode on broken surrogates.
 */
#include "core/base/cp1252.h"

#include <gtest/gtest.h>

using morvane::base::Cp1252;

TEST(Cp1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Every one of the 256 bytes must decode to some character that encodes back to that same
    // byte.
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(all)), all);
}

TEST(Cp1252, MapsTheWindowsCharacters)
{
    // 0x80 is €, 0x84 is „, 0x96 is – and 0xE4 is ä.
    EXPECT_EQ(Cp1252::decode("\x80\x84\x96\xE4"), QString::fromUtf8("€„–ä"));
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("€ ä ß")), QByteArray("\x80 \xE4 \xDF"));
}

TEST(Cp1252, WritesQuestionMarkForCharactersItCannotHold)
{
    // U+4E2D and U+1F600 each give one '?', even though U+1F600 is stored as two UTF-16 units.
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("a\u4e2db\U0001F600c")), QByteArray("a?b?c"));
}

// The encoder takes plain ASCII in runs and everything else one by one: every
// character must come out the same wherever it stands in a text.
TEST(Cp1252, EncodesEveryCharacterAlikeInsideAndOutsideAsciiRuns)
{
    const struct {
        int length;
        int position;
    } places[] = {{1, 0}, {5, 0}, {5, 4}, {16, 0}, {16, 7}, {16, 8}, {16, 15}, {27, 20}};
    for (const auto [length, position] : places) {
        // Covers every non-surrogate BMP unit. ASSERT stops at the first mismatch instead of
        // reporting thousands of them.
        for (char32_t ch = 0; ch < 0x10000; ++ch) {
            if (QChar::isSurrogate(ch))
                continue;
            QString text(length, u'x');
            text[position] = QChar(char16_t(ch));
            const int code = Cp1252::fromUnicode(char16_t(ch));
            QByteArray expected(length, 'x');
            // A negative code from fromUnicode means "not representable", which must come out as
            // '?'.
            expected[position] = code < 0 ? '?' : char(code);
            ASSERT_EQ(Cp1252::encode(text), expected) << "U+" << std::hex << unsigned(ch) << " at " << position;
        }
    }
}

TEST(Cp1252, SizeOfSurrogatesMatchesWhatIsWritten)
{
    const char16_t high = 0xD83D;
    const char16_t low = 0xDE00;
    const struct {
        std::u16string text;
        QByteArray bytes;
    } cases[] = {
        {{u'a', high, low, u'b'}, "a?b"},
        {{u'a', high}, "a?"},
        {{low, u'a'}, "?a"},
        {{low, high}, "??"},
        {{high, high, low}, "??"},
        {u"abcdefgh" + std::u16string{high, low} + u"abcdefgh", "abcdefgh?abcdefgh"},
    };
    for (const auto &c : cases) {
        const QStringView text(c.text.data(), qsizetype(c.text.size()));
        EXPECT_EQ(Cp1252::encode(text), c.bytes);
        // The predicted size must match the written bytes, e.g. 3 for "a?b".
        EXPECT_EQ(Cp1252::encodedSize(text), c.bytes.size());
    }
}
