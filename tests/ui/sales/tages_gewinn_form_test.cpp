/*
 * Drives the daily profit window by scanning codes into its article box and checks its grid,
 * protocol, export and journal. The fixture saves two articles to the data folder and sets a
 * booking request hook with autobooking on before building the window. Scans collect rows in the
 * day's list, and the stock is only booked when the day is taken over. The list stays until the
 * next opening, which asks before emptying it.
 */
#include "ui/sales/tages_gewinn_form.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"

#include "support/temp_workspace.h"
#include "typed_amounts.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using test::makeArticle;
using test::s;

namespace {

struct DailyProfitWindow : ::testing::Test {
    DailyProfitWindow()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Apfel"), {{articles::ArtikelNr, s("A1")}, {articles::Barcode, s("4001")},
                                     {articles::Menge, s("10")}, {articles::EkPreis, s("2")},
                                     {articles::VkPreis, s("5")}}),
            makeArticle(s("Brot"), {{articles::ArtikelNr, s("B2")}, {articles::Menge, s("5")},
                                    {articles::EkPreis, s("1")}, {articles::VkPreis, s("2")}}),
        };
        EXPECT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
        hooks.session = &session;
        hooks.bookingRequest = [] {
            booking::BookingRequest request;
            request.autobooking = true;
            return request;
        };
        form = std::make_unique<TTagesGewinnForm>(ws(), hooks);
    }
    app::Workspace &ws() { return *t.ws; }
    // Types the code and ends it with Return, as a scanner would.
    void scan(const char *code)
    {
        QTest::keyClicks(form->ArtNrEd, s(code));
        QTest::keyClick(form->ArtNrEd, Qt::Key_Return);
    }
    QString cell(int row, int column) { return form->Grid->item(row, column)->text(); }

    test::TempWorkspace t;
    settings::Session session;
    TTagesGewinnForm::Hooks hooks;
    std::unique_ptr<TTagesGewinnForm> form;
};

TEST_F(DailyProfitWindow, ScansCountTheDayAndTheProtocolKeepsTheTotal)
{
    EXPECT_EQ(form->windowTitle(), s("Tagesgewinnermittlung "));
    // Three scans of one barcode add up in one row: quantity −3,00, and column 6 shows 9,00, which
    // is 3 × (5 − 2).
    for (int i = 0; i < 3; ++i)
        scan("4001");
    ASSERT_EQ(form->Grid->rowCount(), 1);
    EXPECT_EQ(cell(0, 3), s("-3,00"));
    EXPECT_EQ(cell(0, 6), s("9,00"));
    // The amount in column 4 is right aligned.
    EXPECT_EQ(form->Grid->item(0, 4)->textAlignment() & Qt::AlignRight, Qt::AlignRight);

    scan("X9");  // unknown: stays to be corrected
    EXPECT_EQ(form->ArtNrEd->text(), s("X9"));
    form->ArtNrEd->clear();

    // Increase mode with quantity 2 adds to the stock instead of taking off.
    form->ErhoehenRadio->setChecked(true);
    form->MengeEd->setValue(2);
    scan("B2");
    // The protocol starts with its heading, ends with the total, and the line before the total
    // describes the last scan.
    const QStringList protocol = form->ProtokollMemo->toPlainText().split(u'\n');
    EXPECT_EQ(protocol.first(), s("Protokoll"));
    EXPECT_TRUE(protocol[protocol.size() - 2].startsWith(s("Menge 2 wird auf Artikelbestand Brot (B2) hinzugerechnet.")));
    // 7,00 matches the 9,00 above less the 2 × (2 − 1) margin of the two Brot added back.
    EXPECT_EQ(protocol.last(), s("= 7,00"));

    // "Abgang/Zugang buchen" counts the selected row again.
    form->Grid->selectRow(0);
    form->findChild<QPushButton *>(QStringLiteral("BuchenBtn"))->click();
    // Row 0 holds the apples; increase mode with quantity 2 turns −3 into −1.
    EXPECT_EQ(cell(0, 3), s("-1,00"));
    EXPECT_TRUE(booking::readJournal(ws()).empty());  // the stock is untouched until the end of the day
}

TEST_F(DailyProfitWindow, TakingOverBooksTheRowsAndReopeningAsksFirst)
{
    for (int i = 0; i < 3; ++i)
        scan("A1");
    form->ErhoehenRadio->setChecked(true);
    form->MengeEd->setValue(2);
    scan("B2");
    const QString csv = t.path(s("tag.csv"));
    // askFileName is replaced so the export writes to a fixed path without a file dialog.
    form->askFileName = [&] { return csv; };
    form->findChild<QPushButton *>(QStringLiteral("ExportBtn"))->click();
    // The export is semicolon separated and quoted, and starts with the apple row, its quantity in
    // German format.
    EXPECT_TRUE(test::readAll(csv).startsWith("\"Apfel\";\"A1\";\"4001\";\"-3,00\""));

    form->show();
    // Taking over books every row and hides the window; it was shown just before so the hide can
    // be seen.
    form->findChild<QPushButton *>(QStringLiteral("UebernehmenBtn"))->click();
    EXPECT_FALSE(form->isVisible());
    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    // The apples are booked as an outgoing 3,00 and the bread as an incoming 2,00, amounts without
    // sign.
    EXPECT_EQ(journal[0][booking::JKind], s("-"));
    EXPECT_EQ(journal[0][booking::JAmount], s("3,00"));
    EXPECT_EQ(journal[1][booking::JKind], s("+"));
    EXPECT_EQ(journal[1][booking::JAmount], s("2,00"));

    // The list is kept until the next opening, which asks before emptying it.
    t.prompter.expectAsk(0, base::Answer::No);
    form->openDay();
    EXPECT_EQ(form->list().rows().size(), 2u);
    form->hide();
    t.prompter.expectAsk(0, base::Answer::Yes);
    form->openDay();
    // Yes empties the list.
    EXPECT_TRUE(form->list().rows().empty());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(DailyProfitWindow, AFailedExportIsReported)
{
    scan("A1");
    // The folder fehlt does not exist, so writing fails and the scripted message is shown.
    form->askFileName = [&] { return t.path(s("fehlt/tag.csv")); };
    t.prompter.expectInform(12);
    form->findChild<QPushButton *>(QStringLiteral("ExportBtn"))->click();
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(DailyProfitWindow, QuantityBoxTakesCommaAndPoint)
{
    form->openDay();
    test::expectCommaAndPointTaken(form->MengeEd, "quantity");
}

}  // namespace
