// The windows of sets and places: what they show and what their buttons do.
#include "core/booking/place_balances.h"
#include "core/booking/set_links.h"
#include "core/dbase/table.h"
#include "ui/booking/place_overview_form.h"
#include "ui/booking/verkn_form.h"

#include "support/temp_workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using test::s;

namespace {

// Fixture: a workspace with two articles and one stored set link from number "100" to barcode
// "4001" with ratio "2", shown in a link window that is reopened so its fields hold that record.
struct LinkWindow : ::testing::Test {
    LinkWindow()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {test::makeArticle(s("Korb"), {{articles::ArtikelNr, s("100")}}),
                         test::makeArticle(s("Wein"), {{articles::Barcode, s("4001")}})};
        // An empty string back means the link was stored.
        EXPECT_EQ(booking::appendSetLink(ws(), {s("100"), s("4001"), s("2"), {}}), QString());
        form.show();
        form.reopen();
    }
    app::Workspace &ws() { return *t.ws; }

    // Joins set, component, ratio and mode of each stored link with '|', so "100|4001|2|" is a
    // link whose mode is empty.
    QStringList records()
    {
        QStringList out;
        for (const booking::SetLink &l : booking::readSetLinks(ws()))
            out << QStringList{l.set, l.component, l.ratio, l.mode}.join(u'|');
        return out;
    }

    // Declared before form because members are built in declaration order, and form takes the
    // workspace of t through ws().
    test::TempWorkspace t;
    ui::TVerknForm form{ws()};
};

TEST_F(LinkWindow, FieldsShowTheCurrentRecordWithTheNamesOfItsArticles)
{
    EXPECT_EQ(form.DBEdit1->text(), s("100"));
    EXPECT_EQ(form.NameLabel1->text(), s("Korb"));
    EXPECT_EQ(form.NameLabel2->text(), s("Wein"));
    // Article "Wein" has no number, "Korb" no barcode: neither is named by
    // an empty field.
    for (const char *text : {"999", ""}) {
        // "999" matches no article number, and the empty text must not match "Wein", whose number
        // field is empty.
        form.DBEdit1->setText(s(text));
        EXPECT_EQ(form.NameLabel1->text(), QString()) << text;
    }
    EXPECT_TRUE(form.CSVImportBtn->isDefault());
    EXPECT_EQ(form.DBGrid1->model()->columnCount(), 4);
}

TEST_F(LinkWindow, OkSaysWhyARecordCouldNotBeStoredAndStaysOpen)
{
    form.DBEdit2->setText(s("300"));
    // Another workstation is changing the same record.
    dbase::Table other;
    other.setFolder(ws().folders.progpath);
    other.setFileName(ws().files.linksdbf);
    other.open();
    other.first();
    other.edit();
    bool boxSeen = false;
    // Runs inside the modal loop of the click below; waits up to 5 s for the message box, checks
    // that it mentions the lock and accepts it so the click can return.
    QTimer::singleShot(0, [&] {
        QTest::qWaitFor([&] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }, 5000);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxSeen = box->text().contains(u"locked");
            box->accept();
        }
    });
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
    // Releasing the record lets the second OK store it and close the window.
    other.cancel();

    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(records(), QStringList{s("100|300|2|")});
}

TEST_F(LinkWindow, CsvImportAddsRecordsWithQuotedSeparators)
{
    const QString file = t.path(s("links.csv"));
    // Semicolon-separated with quotes: "1;5" stays one field and becomes the ratio, "1" the mode;
    // the fifth field "frei" is not among the stored values.
    test::writeAll(file, "\"100\";\"300\";\"1;5\";\"1\";\"frei\"\r\n");
    form.chooseCsvFile = [&] { return file; };
    QTest::mouseClick(form.CSVImportBtn, Qt::LeftButton);
    EXPECT_EQ(records(), (QStringList{s("100|4001|2|"), s("100|300|1;5|1")}));
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(form.DBEdit2->text(), s("300"));
}

TEST(PlaceWindows, BinOverviewListsTheBinsAndWhatLiesOnThem)
{
    test::TempWorkspace t;
    auto rec = [](const char *kind, const char *article, const char *amount, const char *area) {
        booking::JournalRecord r;
        r[booking::JKind] = s(kind);
        r[booking::JArticle] = s(article);
        r[booking::JAmount] = s(amount);
        r[booking::JArea] = s(area);
        return r;
    };
    // Wein gets +2 and then -2 on "Regal 2", so 0; Käse has no area and lands on a bin with an
    // empty name; Brot adds 1 on "Regal 2". This gives two bins.
    const booking::PlaceSummary summary = booking::summarisePlaces(
        {rec("+", "Wein", "2,00", "Regal 2"), rec("+", "Käse", "1", ""), rec("-", "Wein", "2", "Regal 2"),
         rec("+", "Brot", "1", "Regal 2")},
        base::FormatSettings::german());
    ui::TStellPlatzBelForm form(*t.ws);
    form.fill(summary);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.ListView2->model()->rowCount(), 0);  // no bin chosen yet
    QAbstractItemModel *bins = form.ListView1->model();
    ASSERT_EQ(bins->rowCount(), 2);
    // The bin with the empty name is in row 0, so "Regal 2" is row 1.
    EXPECT_EQ(bins->index(0, 0).data().toString(), QString());
    EXPECT_EQ(bins->headerData(0, Qt::Horizontal).toString(), s("Stellplatz"));

    // Lower-case "regal" still finds "Regal 2"; Enter selects it and clears the field, listing
    // Wein with 0 and Brot.
    QTest::keyClicks(form.SuchEd, s("regal"));
    QTest::keyClick(form.SuchEd, Qt::Key_Return);
    EXPECT_EQ(form.SuchEd->text(), QString());
    QAbstractItemModel *articles = form.ListView2->model();
    ASSERT_EQ(articles->rowCount(), 2);
    EXPECT_EQ(articles->index(0, 3).data().toString(), s("0"));
    // Checking the box drops Wein's row with amount 0, leaving only Brot.
    form.Menge0Check->setChecked(true);
    ASSERT_EQ(articles->rowCount(), 1);
    EXPECT_EQ(articles->index(0, 0).data().toString(), s("Brot"));
    EXPECT_EQ(articles->headerData(3, Qt::Horizontal).toString(), s("Menge"));

    // A text found nowhere leaves the field and the choice as they are.
    QTest::keyClicks(form.SuchEd, s("Keller"));
    QTest::keyClick(form.SuchEd, Qt::Key_Return);
    EXPECT_EQ(form.SuchEd->text(), s("Keller"));
    // Row 1 is still "Regal 2", chosen by the earlier search.
    EXPECT_EQ(form.ListView1->currentIndex().row(), 1);
    // Enter searched; it did not close the window.
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
