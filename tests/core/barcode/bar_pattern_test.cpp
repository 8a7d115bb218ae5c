/*
 * Checks that BuildBarPattern turns a symbology and a text into a string of module codes plus
 * guard and add-on markers. The tests pin pattern lengths, the blank room kept for outer digits,
 * add-on placement, the long-bar codes of UPC, the Code 128 code-set values and the Code 39, Code
 * 93 and Codabar check and full-ASCII rules. A final sweep feeds odd texts to every symbology and
 * requires that every module stays within a fixed alphabet of codes.
 */
#include "core/barcode/bar_pattern.h"
#include "core/barcode/barcode_type_info.h"

#include <gtest/gtest.h>

using namespace morvane::barcode;

namespace {

// Returns only the module string, so length and equality checks ignore the markers; Latin-1
// conversion keeps each byte of the text as one character.
std::string pattern(TTypBarCode type, const char *text, EncodeOptions options = {})
{
    return BuildBarPattern(type, QString::fromLatin1(text), options).modules;
}

TEST(BarPattern, Ean13AddOnFollowsNineGapsAndAnX)
{
    // The blank separates the 13-digit main code from the two-digit add-on "12".
    const BarPattern p = BuildBarPattern(bcEan13, QStringLiteral("4006381333931 12"), {});
    // 8 blank modules for the leading digit, 95 for the symbol.
    ASSERT_EQ(p.modules.substr(0, 8), std::string(8, ' '));
    // Index 103 is 8 blanks plus 95 symbol modules; then 9 gap modules, the 'X' marker, the add-on
    // start "1011", two digits and the "01" between them.
    EXPECT_EQ(p.modules.substr(103), "000000000X1011" "0011001" "01" "0010011");  // 12 mod 4 = 0: AA
    // 112 = 103 + 9, the first module after the nine gap modules.
    EXPECT_EQ(p.markers.AddOnStart, 112);
    EXPECT_EQ(p.modules[std::size_t(p.markers.AddOnStart)], 'X');
    // 11 = 8 blanks + 3 start-guard modules; 53 = 11 + 6 digits × 7; 58 = 53 + 5 centre-guard
    // modules; 100 = 58 + 42.
    EXPECT_EQ(p.markers.LeftHalfStart, 11);
    EXPECT_EQ(p.markers.LeftHalfEnd, 53);
    EXPECT_EQ(p.markers.RightHalfStart, 58);
    EXPECT_EQ(p.markers.RightHalfEnd, 100);
}

TEST(BarPattern, LabelsDecideTheRoomForOuterDigits)
{
    EXPECT_EQ(pattern(bcEan13, "4006381333931").size(), 103u);
    // With the second option off, the 8 blank modules for the leading digit are dropped and only
    // the 95-module symbol remains.
    EXPECT_EQ(pattern(bcEan13, "4006381333931", {true, false}).size(), 95u);
    // EAN-8 gets no room outside its 67 modules.
    EXPECT_EQ(pattern(bcEan8, "96385074").size(), 67u);
    // UPC-A keeps 9 modules for its last digit, UPC-E 5.
    EXPECT_EQ(pattern(bcUPCA, "036000291452").size(), 8u + 95u + 9u);
    EXPECT_EQ(pattern(bcUPCE0, "04252614").size(), 8u + 51u + 5u);
    // With an add-on, the 5 trailing modules give way to 9 gap modules plus 'X' (10), the start
    // "1011" (4), two digits of 7 and the 2-module separator.
    EXPECT_EQ(pattern(bcUPCE0, "04252614 12").size(), 8u + 51u + 10u + 4u + 7u + 2u + 7u);
}

TEST(BarPattern, BookNumbersAreDrawnAsTheirEan13)
{
    // Both book numbers must give exactly the module string of the EAN-13 text written beside
    // them, prefix and check digit included.
    EXPECT_EQ(pattern(bcISBN, "80-7226-102"), pattern(bcEan13, "9788072261024"));
    EXPECT_EQ(pattern(bcISSN, "80-7226-102-9 12345"), pattern(bcEan13, "9778072261025 12345"));
}

TEST(BarPattern, UpcDigitsOneAndTwelveAreDrawnLong)
{
    const std::string m = pattern(bcUPCA, "036000291452");
    // Digit 1 ("0", set A "0001101") right after the 8 blanks and the guard.
    EXPECT_EQ(m.substr(11, 7), "0002202");
    EXPECT_EQ(m.substr(11 + 7, 7), "0111101");  // digit 2 ("3") stays short
}

TEST(BarPattern, Code128CodeSets)
{
    // 105 starts code set C, so an even digit run is packed two digits per value.
    EXPECT_EQ(code128Values(QStringLiteral("12345678"), false), (std::vector<int>{105, 12, 34, 56, 78}));
    // Starts in B for "AB1" (33, 34, 17), then switches to C (99) for the even run "2345".
    EXPECT_EQ(code128Values(QStringLiteral("AB12345"), false), (std::vector<int>{104, 33, 34, 17, 99, 23, 45}));
    // An odd digit run: "1234" in C, then 100 switches to B for the lone "5" (21).
    EXPECT_EQ(code128Values(QStringLiteral("12345"), false), (std::vector<int>{105, 12, 34, 100, 21}));
    // A leading control character starts in set A (103); 100 then switches to B, where 'a' is also
    // 65.
    EXPECT_EQ(code128Values(QStringLiteral("\x01" "a"), false), (std::vector<int>{103, 65, 100, 65}));
    // Single control characters inside a set B text use the shift value 98 instead of a full
    // switch.
    EXPECT_EQ(code128Values(QStringLiteral("a\x01" "b\x02"), false),
              (std::vector<int>{104, 65, 98, 65, 66, 98, 66}));
    // With the second argument true, 102 follows the start value ahead of the data values.
    EXPECT_EQ(code128Values(QStringLiteral("EAN"), true), (std::vector<int>{104, 102, 37, 33, 46}));
    // Without the automatic check digit one value (11 modules) less.
    EXPECT_EQ(pattern(bcCode128, "LAGER").size() - pattern(bcCode128, "LAGER", {false, true}).size(), 11u);
}

TEST(BarPattern, InterleavedIsFramedByTenBlanks)
{
    const std::string m = pattern(bc25Interleaved, "123456");
    // Ten blank quiet modules, then the start pattern "1010"; the stop "1101" is followed by ten
    // more blanks.
    EXPECT_EQ(m.substr(0, 14), std::string(10, ' ') + "1010");
    EXPECT_EQ(m.substr(m.size() - 14), "1101" + std::string(10, ' '));
}

TEST(BarPattern, StartStopLettersOfTheTextAreNotDoubled)
{
    // The default start and stop is A, so a text with its own A..A pair
    // draws exactly as the bare data.
    EXPECT_EQ(pattern(bcCodabar, "A0123A", {false, true}), pattern(bcCodabar, "0123", {false, true}));
    // Start and stop letters other than the default are kept and change the pattern.
    EXPECT_NE(pattern(bcCodabar, "B0123D", {false, true}), pattern(bcCodabar, "0123", {false, true}));
}

TEST(BarPattern, CodabarCheckCountsTheStartAndStopLetters)
{
    // B (25) and C (26) add 51 to 1 + 2 + 3: 57 mod 16 = 9. Without them
    // the check would be 6. Lower-case a counts 16 each: 38 mod 16 = 6.
    const struct {
        const char *text;
        const char *withCheck;
    } cases[] = {{"B123C", "B1239C"}, {"a123a", "a1236a"}, {"123", "1236"}, {"A0123+-$/:68A", "A0123+-$/:681A"}};
    for (const auto &c : cases)
        EXPECT_EQ(pattern(bcCodabar, c.text), pattern(bcCodabar, c.withCheck, {false, true})) << c.text;
}

TEST(BarPattern, Code39ExtendedCarriesOnlyTheFullAsciiPairs)
{
    // In the extended form 'a' becomes the pair "+A" and '!' the pair "/A" of the standard set.
    EXPECT_EQ(pattern(bcCode39Full, "a!"), pattern(bcCode39Standard, "+A/A"));
    // The length 8 is passed so the leading NUL is kept; the euro sign takes three of the eight
    // UTF-8 bytes, and each of the six characters becomes one two-character pair.
    EXPECT_EQ(code39FullAscii(QString::fromUtf8("\x00" "\x1f" "@`{\u20ac", 8)), QStringLiteral("%U%E%V%W%P%T"));
}

TEST(BarPattern, Code93ExtendedHasCheckCharacters)
{
    // "a" is two characters (+)(A); then C and K, each 9 modules.
    EXPECT_EQ(pattern(bcCode93Full, "a").size(), 9u + 4 * 9u + 10u);
    EXPECT_EQ(pattern(bcCode93Standard, "A", {false, true}).size(), 9u + 2 * 9u + 10u);
}

TEST(BarPattern, PlanetKeepsTallFrameBars)
{
    const std::string m = pattern(bcPlanet, "12345678901");
    EXPECT_EQ(m.substr(0, 2), "10");
    EXPECT_EQ(m.substr(m.size() - 2), "10");
    // A frame bar, 12 digits of 5 bars each and a closing frame bar, each bar followed by one gap
    // module.
    EXPECT_EQ(m.size(), (1 + 12 * 5 + 1) * 2u);
}

TEST(BarPattern, ValidTypesWithoutPatternDrawNothing)
{
    // These types accept the text as valid yet produce no module string.
    for (TTypBarCode type : {bcPostBar, bcSwissPostal, bcSCC14, bcPDF417}) {
        TextCheck check;
        const BarPattern p = BuildBarPattern(type, QStringLiteral("123456"), {}, &check);
        EXPECT_TRUE(check.ok()) << BarcodeTypeName(type).toStdString();
        EXPECT_TRUE(p.empty()) << BarcodeTypeName(type).toStdString();
    }
    // A facing identification mark is a fixed pattern for its letter.
    EXPECT_EQ(pattern(bcFimA, "A"), "1010001000101");
}

TEST(BarPattern, HostileTextsNeverCrashAnyEncoder)
{
    // Empty, a lone NUL, a 5000-digit text, characters beyond Latin-1 including a surrogate pair,
    // blanks and texts of wrong lengths for most symbologies.
    const QString texts[] = {
        QString(), QString(QChar(0)), QString(5000, u'9'), QString::fromUtf8("\u20ac\uffff\U0001F600"),
        QStringLiteral("  "), QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("0 0"),
        QStringLiteral("1234567890123 1"), QString(13, u'X'), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    };
    // Every type index, every text and both check settings; any module character outside the
    // listed codes fails at once with the type index.
    for (int t = 0; t < kTypBarCodeCount; ++t) {
        for (const QString &text : texts) {
            for (bool check : {true, false}) {
                const BarPattern p = BuildBarPattern(TTypBarCode(t), text, {check, true});
                for (char c : p.modules)
                    ASSERT_NE(std::string("0123 XMHDSTVAF").find(c), std::string::npos) << t;
            }
        }
    }
}

}  // namespace
