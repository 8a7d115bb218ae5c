/*
 * Covers delivery documents. It checks the delivery number file and its lock marker, and
 * DeliveryRows filled by scanning, by hand or from the article drop-down. It also checks booking
 * those rows into stock, handing them over, and drawing the printout on a RecordingCanvas whose
 * recorded operations are inspected. The fixture saves two articles in German format. Apfel's
 * article number spans two lines and carries a batch; Birne has no batch. texts and printed
 * compare whole strings among the recorded text outputs, so a cell counts only when its entire
 * text matches.
 */
#include "core/sales/delivery_number.h"
#include "core/sales/delivery_print.h"
#include "core/sales/delivery_rows.h"

#include "core/articles/article_io.h"
#include "core/printing/picture_writer.h"
#include "core/printing/recording_canvas.h"
#include "core/booking/journal.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::sales;
using printing::RecordingCanvas;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

struct Delivery : ::testing::Test {
    Delivery()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Apfel"), {{ArtikelNr, s("A\r\nA2")}, {Barcode, s("111")}, {Menge, s("10")},
                                     {VkPreis, s("119")}, {MwstSatz, s("19")}, {Chargennr, s("C1")}}),
            makeArticle(s("Birne"), {{ArtikelNr, s("B")}, {Barcode, s("222")}, {Menge, s("5")}, {VkPreis, s("10")},
                                     {MwstSatz, s("19")}}),
        };
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }
    // A fresh ArticleIndex is built on every call, so scans see articles that a test added or
    // swapped.
    ArticleIndex index() const { return ArticleIndex(t.ws->articles); }
    // This returns the stored Menge text, so checks compare formatted strings such as "9,00".
    QString stock(int row) const { return t.ws->articles[std::size_t(row)].field(Menge); }

    std::vector<QString> texts(const RecordingCanvas &canvas) const
    {
        std::vector<QString> found;
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            found.push_back(op.text);
        return found;
    }
    bool printed(const RecordingCanvas &canvas, const QString &text) const
    {
        const auto all = texts(canvas);
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    test::TempWorkspace t;
    settings::Session session;
};

TEST_F(Delivery, FirstNumberIsStoredAndEachTakeCountsOn)
{
    DeliveryNumberFile file(ws());
    const QString path = ws().dataFile(DeliveryNumberFile::kFileName);
    // With no number file present, the first take yields 6300001 and has written it to disk before
    // returning.
    const auto first = file.takeNext();
    ASSERT_TRUE(first) << first.error.toStdString();
    EXPECT_EQ(first.value.number, 6300001);
    EXPECT_EQ(parseDeliveryNumber(test::readAll(path))->number, 6300001);
    // A print that is cancelled afterwards has still used its number.
    EXPECT_EQ(file.takeNext().value.number, 6300002);

    // Another workstation counted on while we printed: our unchanged numbers
    // do not set it back; numbers the user typed are stored.
    test::writeAll(path, deliveryNumberBytes({6300009, {}}));
    // storeEdited receives the number as taken and as edited. An unchanged one leaves the file's
    // 6300009 alone; a different one, 17 with prefix LS-, replaces it.
    ASSERT_TRUE(file.storeEdited(first.value, first.value));
    EXPECT_EQ(parseDeliveryNumber(test::readAll(path))->number, 6300009);
    ASSERT_TRUE(file.storeEdited(first.value, {17, s("LS-")}));
    EXPECT_EQ(*parseDeliveryNumber(test::readAll(path)), (DeliveryNumber{17, s("LS-")}));
    // No lock marker remains after the takes and stores.
    EXPECT_FALSE(QFile::exists(ws().dataFile(DeliveryNumberFile::kLockName)));
}

TEST_F(Delivery, DamagedNumberFileIsRefusedAndKept)
{
    struct Case {
        const char *why;
        QByteArray bytes;
    };
    const QByteArray good = deliveryNumberBytes({17, s("LS-")});
    // Each case damages the good encoding in a different way.
    const Case cases[] = {
        {"short", good.left(6)},
        {"prefix cut", good.left(good.size() - 1)},
        {"trailing byte", good + 'x'},
        {"negative length", QByteArray::fromHex("11000000ffffffff")},
        {"length past the end", QByteArray::fromHex("11000000ffffff7f4100")},
    };
    // For every case the parse refuses, takeNext fails, and the file stays byte for byte as
    // written. A damaged counter is therefore never overwritten.
    for (const Case &c : cases) {
        EXPECT_FALSE(parseDeliveryNumber(c.bytes)) << c.why;
        test::writeAll(ws().dataFile(DeliveryNumberFile::kFileName), c.bytes);
        EXPECT_FALSE(DeliveryNumberFile(ws()).takeNext()) << c.why;
        EXPECT_EQ(test::readAll(ws().dataFile(DeliveryNumberFile::kFileName)), c.bytes) << c.why;
    }
    // The undamaged bytes parse back to the same number, so each refusal comes from the damage
    // alone.
    EXPECT_EQ(*parseDeliveryNumber(good), (DeliveryNumber{17, s("LS-")}));
}

TEST_F(Delivery, MarkerOfACrashedWorkstationIsTakenOverOnlyWhenOld)
{
    // An older build leaves an empty "liefernrschreibe.dat" when it crashes.
    const QString marker = ws().dataFile(DeliveryNumberFile::kLockName);
    const QString path = ws().dataFile(DeliveryNumberFile::kFileName);
    test::writeAll(path, deliveryNumberBytes({41, {}}));
    const struct {
        const char *why;
        qint64 ageSeconds;
        bool taken;
    } cases[] = {{"just made: another workstation is counting", 0, false}, {"an hour old", 3600, true}};
    for (const auto &c : cases) {
        test::writeAll(marker, {});
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-c.ageSeconds),
                                  QFileDevice::FileModificationTime));
        f.close();
        DeliveryNumberFile file(ws());
        // The short wait keeps the fresh-marker case brief, since that take must give up.
        file.lockWaitMs = 50;
        const auto taken = file.takeNext();
        EXPECT_EQ(bool(taken), c.taken) << c.why << ": " << taken.error.toStdString();
        // Fresh marker: the take fails, the file stays at 41 and the marker stays. Old marker: it
        // is taken over, the number becomes 42 and the marker is removed.
        EXPECT_EQ(parseDeliveryNumber(test::readAll(path))->number, c.taken ? 42 : 41) << c.why;
        EXPECT_EQ(QFile::exists(marker), !c.taken) << c.why;
    }
}

TEST_F(Delivery, SameArticleTwiceIsOneRowOnlyOnDeliveryNotes)
{
    const struct {
        DeliveryKind kind;
        std::size_t rows;
    } cases[] = {{DeliveryKind::DeliveryNote, 2}, {DeliveryKind::GoodsReceipt, 3}, {DeliveryKind::PackingList, 3}};
    for (const auto &c : cases) {
        DeliveryRows rows(c.kind);
        // "A2" matches the second line of Apfel's article number and "222" is Birne's barcode. "a"
        // matches Apfel's first line in the other case, so Apfel is scanned twice.
        for (const char *code : {"A2", "222", "a"})
            EXPECT_NE(rows.scan(ws().articles, index(), s(code)).outcome, ScanRowOutcome::NotFound) << code;
        ASSERT_EQ(rows.rows().size(), c.rows) << int(c.kind);
        // The delivery note merges the second Apfel into row 0 with quantity 2. The other kinds
        // add a third row and leave row 0 at 1.
        EXPECT_EQ(rows.rows()[0].quantity, dec(c.rows == 2 ? "2" : "1")) << int(c.kind);
        EXPECT_EQ(rows.rows()[0].article, ArticleIdentity::of(ws().articles, 0));
    }
    DeliveryRows rows(DeliveryKind::GoodsReceipt);
    rows.scan(ws().articles, index(), s("A"));
    // The goods receipt keeps both lines with their CR LF, whereas the hand-over returns only "A".
    EXPECT_EQ(rows.rows()[0].articleNumber, s("A\r\nA2"));  // the whole field on a goods receipt
}

TEST_F(Delivery, QuantityAfterTheLastCommaAndUnknownCodes)
{
    const struct {
        const char *text, *code, *quantity;
    } cases[] = {{"111,5", "111", "5"}, {"111,x", "111", "3"}, {"1,2,3", "1,2", "3"}, {"111,0", "111", "0,01"}};
    for (const auto &c : cases) {
        DeliveryRows rows(DeliveryKind::PackingList);
        // The preset quantity shows which texts leave it untouched.
        rows.quantity = dec("3");
        const ScanRowResult r = rows.scan(ws().articles, index(), s(c.text));
        // The returned code is checked only for how the text was split, whether or not it found an
        // article.
        EXPECT_EQ(r.code, s(c.code)) << c.text;
        EXPECT_EQ(rows.quantity, dec(c.quantity)) << c.text;
    }
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    EXPECT_EQ(rows.scan(ws().articles, index(), s("999")).outcome, ScanRowOutcome::NotFound);
    EXPECT_TRUE(rows.rows().empty());
}

TEST_F(Delivery, DecreaseModeBooksTheOtherWay)
{
    // Delivery notes issue, so a negative row is a receipt; goods receipts
    // the other way round.
    const struct {
        DeliveryKind kind;
        const char *stockAfter;
    } cases[] = {{DeliveryKind::DeliveryNote, "11,00"}, {DeliveryKind::GoodsReceipt, "10,00"}};
    for (const auto &c : cases) {
        DeliveryRows rows(c.kind);
        rows.decrease = true;
        rows.scan(ws().articles, index(), s("111"));
        ASSERT_EQ(rows.rows().size(), 1u);
        EXPECT_EQ(rows.rows()[0].quantity.toFixed(2, u','), s("-1,00"));
        const auto booked = bookRows(ws(), session, rows, {});
        ASSERT_EQ(booked.size(), 1u);
        EXPECT_EQ(booked[0].result, RowBooking::Booked);
        EXPECT_EQ(stock(0), s(c.stockAfter)) << int(c.kind);
    }
}

TEST_F(Delivery, RowsWithoutArticleOrQuantityAreReportedAndTheRestBooked)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    rows.scan(ws().articles, index(), s("111"));
    // This row has no article behind it, so booking can only report it.
    rows.addByHand(s("Kirsche"), s("K"), {}, dec("1"), dec("7"));
    rows.scan(ws().articles, index(), s("222"));
    // A default Decimal zeroes Birne's quantity.
    rows.rows()[2].quantity = base::Decimal();
    // Another workstation's save moved the rows: the identity still finds Apfel.
    std::swap(ws().articles[0], ws().articles[1]);
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);

    // Booking finds Apfel at its new position 1 by identity and issues 1, giving 9,00. Birne, now
    // at 0, is not booked and keeps its stored "5".
    const auto booked = bookRows(ws(), session, rows, {});
    ASSERT_EQ(booked.size(), 3u);
    EXPECT_EQ(booked[0].result, RowBooking::Booked);
    EXPECT_EQ(booked[1].result, RowBooking::NoArticle);
    EXPECT_EQ(booked[2].result, RowBooking::ZeroQuantity);
    EXPECT_EQ(stock(1), s("9,00"));
    EXPECT_EQ(stock(0), s("5"));
    // A row by hand gets no batch, stock or shelf life.
    EXPECT_TRUE(rows.rows()[1].batch.isEmpty() && rows.rows()[1].stock.isEmpty() && rows.rows()[1].shelfLife.isEmpty());
}

TEST_F(Delivery, NetPricesAreMadeGross)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    rows.netPrices = true;
    rows.scan(ws().articles, index(), s("B"));
    // A net 10 plus 19 % gives the gross 11,9, which is also the whole sum.
    EXPECT_EQ(rows.rows()[0].unitPrice, dec("11,9"));
    EXPECT_EQ(rows.sum(), dec("11,9"));
}

TEST_F(Delivery, PrintoutHeadingAndMoneyColumns)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    // Apfel's gross 119 at 19 % splits into a net 100,00 and a tax of 19,00.
    rows.scan(ws().articles, index(), s("111"));
    rows.addByHand(s("Gebühr"), {}, {}, dec("5"), dec("-100"));
    DeliveryPrintSettings settings;
    settings.date = QDate(2026, 12, 11);
    settings.numbered = true;
    settings.number = {17, s("LS-")};
    settings.columns[ColBatch] = true;
    RecordingCanvas canvas;
    drawDelivery(canvas, ws(), rows, settings);
    // The heading carries the date, then the prefix and the number.
    EXPECT_TRUE(printed(canvas, s("Lieferschein 11.12.2026 LS-17")));
    for (const char *cell : {"100,00 €", "19,00 €", "119,00 €", "19%", "C1", "5,00 €"})
        EXPECT_TRUE(printed(canvas, s(cell))) << cell;
    // A rate of -100 % has no net price: no cell for it, nothing divided by 0.
    EXPECT_FALSE(printed(canvas, s("0,00 €")));
}

TEST_F(Delivery, LongEndTextContinuesOnANewPageBelowTheHeader)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    rows.scan(ws().articles, index(), s("111"));
    DeliveryPrintSettings settings;
    QStringList lines;
    // Eighty lines are more than the page holds below the table.
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    settings.endText = lines.join(u'\n');
    RecordingCanvas canvas({2000, 2000}, 300);
    drawDelivery(canvas, ws(), rows, settings);
    EXPECT_FALSE(canvas.opsOf(RecordingCanvas::Kind::NewPage).empty());
    // This is the bottom print limit, converted to dots at the canvas's 300 dpi.
    const int bottom = 2000 - int(std::nearbyint(15 / 25.39995 * 300));
    int seen = 0;
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut)) {
        EXPECT_LT(op.points[0].y, bottom) << op.text.toStdString();
        seen += op.text.startsWith(s("Zeile")) ? 1 : 0;
    }
    // All 80 lines arrived, so none was lost at the page break.
    EXPECT_EQ(seen, 80);
}

TEST_F(Delivery, HandOverKeepsQuantitiesPricesAndTheArticle)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    // The quantity set before the scan goes to the scanned row.
    rows.quantity = dec("2,5");
    rows.scan(ws().articles, index(), s("111"));
    // The hand-over carries quantity, gross price and rate, the first line of the article number,
    // and the article row, which starts with the name.
    const auto handed = handOverRows(ws().articles, rows, s("Stück"));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].quantity, dec("2,5"));
    EXPECT_EQ(handed[0].price, dec("119"));
    EXPECT_EQ(handed[0].vatRate, dec("19"));
    EXPECT_EQ(handed[0].articleNumber, s("A"));
    EXPECT_EQ(handed[0].articleRow.value(0), s("Apfel"));
}

}  // namespace

namespace {

TEST_F(Delivery, WideTableIsMadeToFitThePaper)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    rows.scan(ws().articles, index(), s("111"));
    rows.addByHand(s("Ein langer Artikelname"), s("N-1"), {}, dec("1"), dec("7"));
    DeliveryPrintSettings settings;
    settings.columns.fill(true);
    // With every column switched on at 150 dpi, the table is wider than 1400 dots unless it is
    // shrunk.
    const int width = 1400, dpi = 150;
    RecordingCanvas canvas({width, 2000}, dpi);
    drawDelivery(canvas, ws(), rows, settings);
    const int right = width - int(std::nearbyint(15 / 25.39995 * dpi));
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut)) {
        // The heading is not part of the table, so it is left out of the fit check.
        if (op.text.startsWith(s("Lieferschein")))
            continue;
        // Measuring in the font the text was drawn with catches a table font that was made smaller
        // to fit.
        canvas.setFont(op.font);
        EXPECT_LE(op.points[0].x + canvas.textWidth(op.text), right)
            << op.text.toStdString();
    }
    EXPECT_TRUE(printed(canvas, s("119,00 €")));
}

}  // namespace

TEST_F(Delivery, ArticleDropDownSearchesOnAndAddsOnce)
{
    const QStringList entries = articleChoices(ws().articles);
    // Each entry shows only the first line of the article number.
    ASSERT_EQ(entries, QStringList({s("Apfel A 111"), s("Birne B 222")}));
    const struct {
        const char *text;
        int after;
        int found;
    } cases[] = {{"birne", -1, 1}, {"1", -1, 0}, {"1", 0, -1}, {"e", 0, 1}, {"x", -1, -1}, {"", 1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(findArticleChoice(entries, s(c.text), c.after), c.found) << c.text << " after " << c.after;

    // "Artikel hinzufügen" twice: one row with the quantity twice. A row of
    // the same name with another barcode is another article.
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    rows.addChosen(ws().articles, 0);
    // addChosen returns the row it changed. Adding Apfel again merges into row 0 and raises its
    // quantity to 2.
    EXPECT_EQ(rows.addChosen(ws().articles, 0), 0);
    ws().articles.push_back(makeArticle(s("Apfel"), {{ArtikelNr, s("A\r\nA2")}, {Barcode, s("999")}}));
    // Same name and number but barcode 999 counts as another article, so it gets the new row 1.
    EXPECT_EQ(rows.addChosen(ws().articles, 2), 1);
    // An article index past the end adds nothing and returns -1.
    EXPECT_EQ(rows.addChosen(ws().articles, 5), -1);
    ASSERT_EQ(rows.rows().size(), 2u);
    EXPECT_EQ(rows.rows()[0].quantity, dec("2"));
}

TEST_F(Delivery, RowsByHandHaveNoBatchShelfLifeOrStockButKeepTheArticle)
{
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    // The first row is added with the flag set, the second without it.
    rows.addArticle(ws().articles, 0, {}, true);
    rows.addArticle(ws().articles, 0);
    const DeliveryRow &byHand = rows.rows()[0];
    EXPECT_TRUE(byHand.batch.isEmpty() && byHand.shelfLife.isEmpty() && byHand.stock.isEmpty());
    EXPECT_EQ(byHand.unitPrice, dec("119"));
    EXPECT_EQ(rows.rows()[1].batch, s("C1"));
    const auto booked = bookRows(ws(), session, rows, {});
    EXPECT_EQ(booked[0].result, RowBooking::Booked);
    // Both Apfel rows are issued, so 10 - 2 = 8,00.
    EXPECT_EQ(stock(0), s("8,00"));
}

TEST_F(Delivery, PackingListAsksThePlaceOfEachNewRow)
{
    int asked = 0;
    for (const DeliveryKind kind : {DeliveryKind::PackingList, DeliveryKind::DeliveryNote}) {
        DeliveryRows rows(kind);
        rows.placeFor = [&asked](const Article &a) {
            ++asked;
            return a.name + s("-Platz");
        };
        rows.scan(ws().articles, index(), s("111"));
        rows.scan(ws().articles, index(), s("111"));
        EXPECT_EQ(rows.rows()[0].place, kind == DeliveryKind::PackingList ? s("Apfel-Platz") : QString());
    }
    // The counter spans both kinds, so a total of 1 shows the delivery note never asked.
    EXPECT_EQ(asked, 1);  // once for the new packing-list row, never on a delivery note
}

TEST_F(Delivery, ClosedPlacePromptKeepsThePlaceItShowed)
{
    // The prompter is scripted: the first prompt is closed without a value, the second is answered
    // with R7.
    t.prompter.expectValue(booking::PromptStoragePlace, std::nullopt);
    base::ValueAnswer typed;
    typed.text = s("R7");
    t.prompter.expectValue(booking::PromptStoragePlace, typed);
    // A closed prompt yields an empty place.
    EXPECT_EQ(askPackingPlace(ws(), ws().articles[0]), QString());
    EXPECT_EQ(askPackingPlace(ws(), ws().articles[0]), s("R7"));
    ASSERT_FALSE(t.prompter.valuePrompts().isEmpty());
    // The prompt names the article in its heading.
    EXPECT_EQ(t.prompter.valuePrompts().front().heading, s("Apfel"));
}

TEST_F(Delivery, CapturedReceiptTakesDateSupplierAndBatchFromTheWindow)
{
    // Batch and delivery-date prompts are switched on, yet not asked.
    booking::BookingRequest base;
    base.switches.onReceipt[booking::PromptBatch] = true;
    base.switches.onReceipt[booking::PromptDelivDate] = true;
    CaptureEntry entry{ArticleIdentity::of(ws().articles, 1), dec("3"), QDate(2026, 12, 1), s("Obsthof"), s("L-9")};
    // Date, supplier and batch come from the entry and not from prompts. Birne receives 3, so 5 +
    // 3 = 8,00, and its batch field takes L-9.
    const auto outcome = bookCaptured(ws(), session, entry, base);
    EXPECT_EQ(outcome.result, booking::BookingResult::Booked);
    EXPECT_TRUE(t.prompter.valuePrompts().isEmpty());
    EXPECT_EQ(stock(1), s("8,00"));
    EXPECT_EQ(ws().articles[1].field(Chargennr), s("L-9"));
    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0][booking::JKind].trimmed(), s("+"));
    EXPECT_EQ(journal[0][booking::JDelivDate].trimmed(), s("01.12.2026"));
    EXPECT_EQ(journal[0][booking::JSupplier].trimmed(), s("Obsthof"));
    EXPECT_EQ(journal[0][booking::JBatchNo].trimmed(), s("L-9"));
}

TEST_F(Delivery, CustomerLinesLeaveNoDoubleBlanks)
{
    Address a;
    a.company = s("Obsthof");
    a.firstName = s("Eva");
    a.surname = s("Kern");
    a.street = s("Weg 1");
    a.postcode = s("12345");
    a.town = s("Au");
    // Postcode and town share one line, and the list ends with an empty line.
    EXPECT_EQ(customerLines(a), QStringList({s("Obsthof"), s("Eva Kern"), s("Weg 1"), s("12345 Au"), QString()}));
    a.salutation = s("Frau");
    EXPECT_EQ(customerLines(a)[1], s("Frau Eva Kern"));
}

TEST_F(Delivery, LogoAboveTheDeliveryNoteAndNothingForAMissingFile)
{
    // The image is a 4 by 2 picture with three bytes per pixel.
    printing::Image image{4, 2, std::vector<std::uint8_t>(4 * 2 * 3, 200)};
    const QString logo = t.path(s("logo.bmp"));
    ASSERT_TRUE(printing::PictureWriter::save(image, logo).isEmpty());
    DeliveryRows rows(DeliveryKind::DeliveryNote);
    rows.scan(ws().articles, index(), s("111"));
    auto headingY = [&](const QString &file, RecordingCanvas &canvas) {
        DeliveryPrintSettings settings;
        // With the date off, the heading is the bare word "Lieferschein" that the lambda looks
        // for.
        settings.printDate = false;
        settings.logoFile = file;
        settings.logoWidth = 40;
        drawDelivery(canvas, ws(), rows, settings);
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            if (op.text == s("Lieferschein"))
                return op.points[0].y;
        return -1;
    };
    RecordingCanvas with, without, missing;
    const int plain = headingY({}, without);
    // A missing logo file draws nothing and leaves the heading where it stands without a logo.
    EXPECT_EQ(headingY(t.path(s("none.bmp")), missing), plain);
    EXPECT_TRUE(missing.opsOf(RecordingCanvas::Kind::StretchDraw).empty());
    EXPECT_GT(headingY(logo, with), plain);
    const auto drawn = with.opsOf(RecordingCanvas::Kind::StretchDraw);
    ASSERT_EQ(drawn.size(), 1u);
    // The logo width of 40 is converted to dots. Its height is half of that because the picture is
    // twice as wide as it is tall.
    const int width = int(40 / 25.39995 * with.dpiX());
    EXPECT_EQ(drawn[0].rect.width(), width);
    EXPECT_EQ(drawn[0].rect.height(), width / 2);
}

TEST_F(Delivery, BarcodePicturesTakeTheirHeightButNotOnGoodsReceipts)
{
    // An EAN 13 the default symbology draws; the rows by hand have none.
    ws().articles[0].setField(Barcode, s("4006381333931"));
    // One Apfel row with a barcode is followed by two rows by hand without one.
    const auto rowsOf = [&](DeliveryKind kind) {
        DeliveryRows rows(kind);
        rows.addArticle(ws().articles, 0);
        rows.addByHand(s("Ohne"), s("O"), {}, dec("1"), dec("7"));
        rows.addByHand(s("Ende"), s("E"), {}, dec("1"), dec("7"));
        return rows;
    };
    auto yOf = [](const RecordingCanvas &canvas, const QString &text) {
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            if (op.text == text)
                return op.points[0].y;
        return -1;
    };
    DeliveryPrintSettings settings;
    settings.columns[ColBarcode] = true;
    settings.barcodePictures = true;
    RecordingCanvas note, receipt;
    drawDelivery(note, ws(), rowsOf(DeliveryKind::DeliveryNote), settings);
    drawDelivery(receipt, ws(), rowsOf(DeliveryKind::GoodsReceipt), settings);

    // One line of the table's font (it may have been made smaller to fit).
    const auto lineOf = [](RecordingCanvas &canvas, const QString &text) {
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            if (op.text == text)
                canvas.setFont(op.font);
        return canvas.textHeight(s("L"));
    };
    // On the delivery note the Apfel row is exactly one barcode picture high.
    const int picture = printing::mmToDots(17, note.dpiX());
    EXPECT_EQ(yOf(note, s("Ohne")) - yOf(note, s("Apfel")), picture);
    // A row without a barcode takes one line.
    EXPECT_EQ(yOf(note, s("Ende")) - yOf(note, s("Ohne")), lineOf(note, s("Ohne")));
    // The barcode is drawn as filled bars and its digits are not printed; the goods receipt prints
    // the digits and gives the row a single line.
    EXPECT_FALSE(note.opsOf(RecordingCanvas::Kind::FillRect).empty());
    EXPECT_FALSE(printed(note, s("4006381333931")));
    EXPECT_TRUE(printed(receipt, s("4006381333931")));
    EXPECT_EQ(yOf(receipt, s("Ohne")) - yOf(receipt, s("Apfel")), lineOf(receipt, s("Ohne")));
}
