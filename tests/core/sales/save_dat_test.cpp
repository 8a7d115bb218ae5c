/*
 * Tests the SaveDat document file format. Write and parse must round-trip every group byte for
 * byte, and older files that end after an earlier group must load with later values at their
 * defaults. Cut or corrupt input must be refused or keep only the groups that are whole.
 * everything() supplies the reference file. Several tests derive group offsets from 4-byte length
 * prefixes of texts, 4-byte counts and 8-byte numbers, so a change of layout in the writer must be
 * mirrored in those sums.
 */
#include "core/sales/save_dat.h"

#include "core/base/binary_writer.h"

#include "support/temp_workspace.h"

#include <limits>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::sales;
using test::s;

namespace {

// Every field set to something of its own, so that a field written to the
// wrong place or read from the wrong group shows.
DocumentFile everything()
{
    // Two documents that differ by their index i. The first gets two positions and the second
    // three, and only the second has a paid date and an e-invoice due date, so a value read into
    // the wrong document shows.
    DocumentFile f;
    for (int i = 0; i < 2; ++i) {
        Document d;
        d.billing = {s("Herr"), s("Firma %1").arg(i), s("Müller"), s("Jörg"), s("Hinterhaus"), s("Weg 1"), s("D"),
                     s("12345"), s("Ort")};
        d.telephone = s("0301");
        d.fax = s("0302");
        d.email = s("a@b.de");
        d.number = s("P630000%1").arg(i);
        d.text = s("Zeile 1\r\nZeile 2");
        d.date = 46000.5 + i;
        d.paidDate = i ? 46010.0 : 0.0;
        d.orderNumber = s("B-%1").arg(i);
        d.orderDate = s("1.2.2026");
        d.delivery = {s("Frau"), s("Lager"), s("Schmidt"), s("Anna"), s("Tor 3"), s("Hafen 2"), s("A"), s("1010"),
                      s("Wien")};
        d.einvoice = {s("04011000-1234512345-%1").arg(i), s("rechnung%1@kunde.de").arg(i), i ? 46030.0 : 0.0};
        for (int p = 0; p <= i + 1; ++p) {
            Position pos;
            pos.quantity = 1.5 + p;
            pos.unit = s("Stück");
            pos.articleNumber = s("A-%1").arg(p);
            pos.vatRate = 19;
            pos.description = s("Schraube %1").arg(p);
            pos.price = 11.9;
            // Only positions after the first carry an article row, so each document also
            // round-trips a position with an empty one.
            if (p)
                pos.articleRow = {s("Schraube"), s("A-1"), s("€ und ✓")};
            d.positions.push_back(pos);
        }
        f.documents.push_back(d);
    }
    f.articles.push_back({s("kg"), s("L-1"), s("Mehl"), 7, 2.49});
    DocumentSettings &st = f.settings;
    st.company = s("Korvell GmbH");
    st.taxNumber = s("DE123");
    st.footerLine = s("Fuß 1");
    st.footerLine2 = s("Fuß 2");
    st.footerLine3 = s("Fuß 3");
    st.marginLeftRight = 12.5;
    st.email = s("info@k.de");
    st.footerCentred = true;
    st.numberingMode = 1;
    st.fonts[3].face = s("Courier New");
    st.fonts[3].style = 5;
    st.fonts[7].points = 14;
    st.logoFile = s("logo.bmp");
    st.logoWidth = 40;
    st.nextNumber = s("6300002");
    st.blankLineStreetTown = true;
    st.underlineHeaderFooter = true;
    st.currency = s("CHF");
    st.numberPrefix = s("P");
    st.hideUnitColumn = true;
    st.noAddressRight = true;
    st.noPricesOnDeliveryNote = true;
    st.hyphenCountryPostcode = true;
    st.companyNameRight = true;
    st.additionalCompanyText = s("Mehr");
    st.noVat = true;
    // Flags at index 0 and 100 are set, so their positions must survive the round trip, not just a
    // count.
    f.columnFlags[0] = f.columnFlags[100] = true;
    f.modules.push_back({s("Gruß"), s("Mit freundlichen Grüßen ✓")});
    f.seller = {s("DE123456789"), s("DE02120300000000202051"), s("BYLADEM1001"), s("Zahlbar in 14 Tagen ohne Abzug ✓"),
                s("rechnung@korvell.de")};
    return f;
}

TEST(SaveDat, EveryGroupComesBackAndIsWrittenAgainByteForByte)
{
    const DocumentFile f = everything();
    const QByteArray bytes = SaveDat::write(f);
    const auto back = SaveDat::parse(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, f);
    // Writing the parsed file again must reproduce the same bytes, so parse may neither drop nor
    // normalise anything the writer emits.
    EXPECT_EQ(SaveDat::write(*back), bytes);
}

TEST(SaveDat, AnOldFileEndingAfterTheCompanySettingsKeepsTheLaterDefaults)
{
    // f is reduced to what a file ending after the company settings can hold. Document fields of
    // later groups, the seller, settings beyond four company values, column flags and modules all
    // go back to defaults.
    DocumentFile f = everything();
    // Values that only the later groups carry.
    for (Document &d : f.documents) {
        d.number.clear();
        d.delivery = {};
        d.orderDate.clear();
        d.orderNumber.clear();
        for (Position &p : d.positions)
            p.articleRow.clear();
        d.einvoice = {};
    }
    f.seller = {};
    const DocumentSettings defaults;
    DocumentSettings &st = f.settings;
    const DocumentSettings first = st;
    st = defaults;
    st.company = first.company;
    st.taxNumber = first.taxNumber;
    st.footerLine = first.footerLine;
    st.marginLeftRight = first.marginLeftRight;
    f.columnFlags = {};
    f.modules.clear();

    const QByteArray full = SaveDat::write(f);
    // What follows the company settings in a file without documents: two
    // counts, nine texts (one byte a character) and five numbers.
    qsizetype companySettings = 4 + 4 + 5 * 8;
    // Each text adds a 4-byte length plus its characters.
    for (const QString *text : {&defaults.company, &defaults.street, &defaults.postcode, &defaults.town,
                                &defaults.telephone, &defaults.fax, &defaults.taxNumber, &defaults.headerLine,
                                &defaults.footerLine})
        companySettings += 4 + text->size();
    // The tail is what a document-free default file holds after its company settings. Cutting that
    // many bytes off the end of full is taken as the end of f's company settings. Parsing it must
    // give back f with every later value at the defaults set above.
    const QByteArray tail = SaveDat::write(DocumentFile{{}, {}, defaults, {}, {}}).mid(companySettings);
    const QByteArray old = full.left(full.size() - tail.size());
    const auto back = SaveDat::parse(old);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, f);
}

TEST(SaveDat, TheEInvoiceGroupsFollowTheOlderGroupsWhichStayAsTheyWere)
{
    const DocumentFile f = everything();
    // before is f with both e-invoice groups empty, so the writer emits them at a size known
    // exactly.
    DocumentFile before = f;
    before.seller = {};
    for (Document &d : before.documents)
        d.einvoice = {};
    // The two new groups, empty: five texts, then the count and per
    // document two texts and the due date.
    const qsizetype emptyGroups = 5 * 4 + 4 + qsizetype(f.documents.size()) * (4 + 4 + 8);
    const QByteArray beforeBytes = SaveDat::write(before);
    const QByteArray older = beforeBytes.left(beforeBytes.size() - emptyGroups);

    // A file with the new groups filled must still begin with the exact bytes of the older layout.
    EXPECT_EQ(SaveDat::write(f).left(older.size()), older);
    // A file written before the groups existed loads with them empty and
    // gains them behind its own bytes.
    const auto back = SaveDat::parse(older);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, before);
    // Writing the loaded older file appends the new groups, empty, and so matches beforeBytes.
    EXPECT_EQ(SaveDat::write(*back), beforeBytes);
}

TEST(SaveDat, CutFilesKeepWhatWasWholeAndNeverFailAfterTheOldestGroups)
{
    const DocumentFile f = everything();
    const QByteArray bytes = SaveDat::write(f);
    // firstReadable holds the shortest prefix length that parses, and −1 until one does.
    qsizetype firstReadable = -1;
    // Every prefix length from 0 up to the whole file is tried, so each possible cut point is
    // covered.
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        const auto back = SaveDat::parse(bytes.left(n));
        if (back && firstReadable < 0)
            firstReadable = n;
        // Once the oldest groups are there, every longer cut reads.
        if (firstReadable >= 0)
            ASSERT_TRUE(back) << n;
        if (back) {
            ASSERT_EQ(back->documents.size(), f.documents.size()) << n;
            // The last document's billing address lies in the oldest groups, so it must be whole
            // as soon as anything reads.
            EXPECT_EQ(back->documents[1].billing, f.documents[1].billing) << n;
            // A group cut part-way never applies: the documents' e-invoice
            // fields come last and only with the whole file.
            EXPECT_EQ(back->documents[1].einvoice == f.documents[1].einvoice, n == bytes.size()) << n;
            // One byte short of the end the seller group is already whole. It therefore lies
            // before the documents' e-invoice group and applies even though that last group is
            // dropped.
            if (n == bytes.size() - 1) {
                EXPECT_EQ(back->seller, f.seller);
            }
        }
    }
    // The empty prefix never reads, so the first readable length is above zero.
    ASSERT_GT(firstReadable, 0);
}

TEST(SaveDat, CountsThatDoNotFitTheRemainingBytesAreRefused)
{
    struct Case { const char *why; QByteArray bytes; bool readable; };
    base::BinaryWriter huge;
    // A count far beyond the 100 zero bytes that follow it must be refused.
    huge.writeInt32(0x7fffffff);
    base::BinaryWriter negative;
    negative.writeInt32(-1);
    // A later group's document count that differs from the documents: the
    // group is dropped, the older groups stay.
    DocumentFile one = everything();
    QByteArray mismatched = SaveDat::write(one);
    // The needle is the document count 2 followed by the first document number as a 4-byte length
    // and its text.
    const QByteArray numbers = QByteArray("\x02\x00\x00\x00", 4) + QByteArray("\x08\x00\x00\x00", 4) + "P6300000";
    const qsizetype at = mismatched.indexOf(numbers);
    ASSERT_GT(at, 0);
    // Raising the count's low byte to 3 makes that group claim one document more than the file
    // holds.
    mismatched[at] = 3;
    const Case cases[] = {
        {"document count beyond the file", huge.data() + QByteArray(100, 0), false},
        {"negative document count", negative.data() + QByteArray(100, 0), false},
        {"empty", QByteArray(), false},
        {"count of a later group", mismatched, true},
    };
    for (const Case &c : cases) {
        const auto back = SaveDat::parse(c.bytes);
        EXPECT_EQ(bool(back), c.readable) << c.why;
        if (back) {
            // The documents keep their count of two, and the number group's values are gone.
            // nextNumber is back at its default, while logoFile is kept as written.
            EXPECT_EQ(back->documents.size(), 2u) << c.why;
            EXPECT_TRUE(back->documents[0].number.isEmpty()) << c.why;
            EXPECT_EQ(back->settings.nextNumber, DocumentSettings().nextNumber) << c.why;
            EXPECT_EQ(back->settings.logoFile, s("logo.bmp")) << c.why;
        }
    }
}

}  // namespace

TEST(SaveDat, AGroupCutPartWayOrAValueNoProgramWritesIsDamage)
{
    const DocumentFile f = everything();
    const QByteArray full = SaveDat::write(f);
    // withDouble overwrites the first place where the 8 native-order bytes of from occur with
    // those of to.
    auto withDouble = [&](double from, double to) {
        QByteArray bytes = full;
        const QByteArray needle(reinterpret_cast<const char *>(&from), 8);
        const qsizetype at = bytes.indexOf(needle);
        EXPECT_GT(at, 0);
        bytes.replace(at, 8, QByteArray(reinterpret_cast<const char *>(&to), 8));
        return bytes;
    };
    // Without its last group the file is an older version's.
    DocumentFile older = f;
    for (Document &d : older.documents)
        d.einvoice = {};
    const QByteArray olderBytes = SaveDat::write(older);
    // The documents' e-invoice group holds one count plus, per document, two empty text lengths
    // and the 8-byte due date: 4 + 2 × 16 = 36 bytes here.
    const qsizetype lastGroup = 4 + qsizetype(f.documents.size()) * (4 + 4 + 8);
    const struct {
        const char *why;
        QByteArray bytes;
        bool damaged;
        bool documentsShown;
    } cases[] = {
        {"whole", full, false, true},
        {"an older file without the last group", olderBytes.left(olderBytes.size() - lastGroup), false, true},
        {"last byte missing", full.left(full.size() - 1), true, true},
        {"cut inside the document numbers", full.left(full.indexOf("P6300000") + 3), true, true},
        {"price is no number", withDouble(11.9, std::numeric_limits<double>::quiet_NaN()), true, false},
        {"quantity is infinite", withDouble(1.5, std::numeric_limits<double>::infinity()), true, false},
        {"quantity beyond any stock", withDouble(1.5, 1e300), true, false},
        {"quantity too small to be one", withDouble(1.5, 1e-300), true, false},
        {"VAT rate is no number", withDouble(19, std::numeric_limits<double>::quiet_NaN()), true, false},
    };
    // read tells a readable older file from damage. A cut group or a non-finite or out-of-range
    // number sets damagedAt, which must lie inside the bytes. A bad number also withholds the
    // documents, while a cut still shows them.
    for (const auto &c : cases) {
        const SaveDat::Read read = SaveDat::read(c.bytes);
        EXPECT_EQ(read.damagedAt.has_value(), c.damaged) << c.why;
        EXPECT_EQ(read.file.has_value(), c.documentsShown) << c.why;
        if (read.damagedAt)
            EXPECT_LT(*read.damagedAt, c.bytes.size()) << c.why;
    }
}
