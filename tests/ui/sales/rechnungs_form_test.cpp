/*
 * Drives the invoice window through its named buttons and edit boxes and checks the data folder
 * after each step. The Window helpers find widgets by object name; type selects the box's text
 * first so the new text replaces it, and keyClicks sends key by key, so every intermediate text
 * reaches the window. Tests that open a modal dialog schedule its handling with a zero-delay timer
 * before the click or call, so that code runs inside the dialog's own event loop.
 * expectScriptFollowed checks that no prompt went wrong and that the scripted ones all came.
 */
#include "ui/sales/rechnungs_form.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "core/sales/document_columns.h"
#include "core/sales/document_editing.h"
#include "core/sales/document_store.h"
#include "ui/sales/artikel_auswahl_form.h"
#include "ui/sales/document_models.h"

#include "document_window_fixture.h"
#include "support/temp_workspace.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using test::makeArticle;
using test::s;

namespace {

struct Window : test::DocumentWindowFixture {
    void click(const char *name) { child<QPushButton>(name)->click(); }
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void expectScriptFollowed()
    {
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
        EXPECT_TRUE(t.prompter.finished());
    }
};

TEST_F(Window, EveryKeystrokeIsSavedAndAnotherWorkstationsSaveAppearsOnTheNextTick)
{
    form->show();
    EXPECT_FALSE(form->PageControl2->isVisible());
    // The first new document gets the number 6300000 and is selected; the detail tabs are only
    // visible with a selection.
    click("NeuBtn");
    ASSERT_EQ(form->selectedDocument(), 0);
    EXPECT_TRUE(form->PageControl2->isVisible());
    type("FirmaEd", s("Mueller GmbH"));
    type("PLZEd", s("12345"));
    // Each keystroke was saved, so a second store already sees both fields.
    auto f = onDisk();
    ASSERT_EQ(f.documents.size(), 1u);
    EXPECT_EQ(f.documents[0].billing.company, s("Mueller GmbH"));
    EXPECT_EQ(f.documents[0].billing.postcode, s("12345"));
    EXPECT_EQ(f.documents[0].number, s("6300000"));
    EXPECT_EQ(child<QLineEdit>("FirmaEd")->text(), s("Mueller GmbH"));

    // Another workstation adds a document in front of ours and renames ours.
    {
        // A second store on the same folder saves in between, as another workstation would; the
        // block ends it before the window reads.
        sales::DocumentStore other(ws());
        other.load();
        ASSERT_EQ(other.change([&](sales::DocumentFile &file) {
            sales::Document d;
            d.billing.company = s("Davor");
            file.documents.insert(file.documents.begin(), d);
            return true;
        }), sales::DocumentStore::Change::Saved);
    }
    // One tick rereads the file: the list now has the foreign document in front, at row 0.
    form->Timer1Timer();
    EXPECT_EQ(form->ListView1->model()->rowCount(), 2);
    // Typing goes on in our document, found again by number and date.
    type("OrtEd", s("Berlin"));
    // Ours moved to index 1, and the town landed there, not in the new document at index 0.
    f = onDisk();
    ASSERT_EQ(f.documents.size(), 2u);
    EXPECT_TRUE(f.documents[0].billing.town.isEmpty());
    EXPECT_EQ(f.documents[1].billing.town, s("Berlin"));

    form->selectDocument(1);
    // The delete asks first; the scripted Yes lets it go on, and only our document is removed.
    t.prompter.expectAsk(131, base::Answer::Yes);
    click("LoeschenBtn");
    f = onDisk();
    ASSERT_EQ(f.documents.size(), 1u);
    EXPECT_EQ(f.documents[0].billing.company, s("Davor"));
    expectScriptFollowed();
}

TEST_F(Window, ADocumentWithoutAPaidDateShowsAnEmptyCellAndField)
{
    form->show();
    click("NeuBtn");
    ASSERT_EQ(form->selectedDocument(), 0);
    // Reads the list model's text for row 0 in the given column.
    const auto cell = [&](int column) {
        QAbstractItemModel *list = form->ListView1->model();
        return list->data(list->index(0, column)).toString();
    };
    EXPECT_FALSE(cell(sales::ColDate).isEmpty());
    // A missing paid date is an empty text, not a formatted zero day.
    EXPECT_EQ(cell(sales::ColPaid), QString());
    EXPECT_EQ(child<QLineEdit>("BezahltEd")->text(), QString());

    type("BezahltEd", s("05.01.2026"));
    // The typed date shows in the list only after the next tick.
    form->Timer1Timer();
    EXPECT_EQ(cell(sales::ColPaid), s("05.01.2026"));
    QLineEdit *paid = child<QLineEdit>("BezahltEd");
    // Selecting all and one backspace empty the box in a single edit, which clears the paid date
    // again.
    paid->selectAll();
    QTest::keyClick(paid, Qt::Key_Backspace);
    form->Timer1Timer();
    EXPECT_EQ(cell(sales::ColPaid), QString());
}

TEST_F(Window, NetAndGrossPriceBoxesFollowEachOther)
{
    form->show();
    click("NeuBtn");
    // Tab 2 holds the position buttons and boxes.
    form->PageControl2->setCurrentIndex(2);
    click("PosNeuBtn");
    ASSERT_EQ(form->selectedPosition(), 0);
    type("MwstEd", s("19"));
    type("PreisNettoEd", s("10"));
    // 10 net at 19 % gives 10 × 1,19 = 11,90 gross, shown with a German comma.
    EXPECT_EQ(child<QLineEdit>("PreisEd")->text(), s("11,90"));
    type("PreisEd", s("23,80"));
    // Back the other way: 23,80 / 1,19 = 20,00 net.
    EXPECT_EQ(child<QLineEdit>("PreisNettoEd")->text(), s("20,00"));
    // A rate that would divide by zero, and a text that is no number, leave
    // the values (pasted whole, so no shorter text is saved on the way).
    for (const auto &[name, text] : {std::pair{"MwstEd", "-100"}, {"MengeEd", "abc"}, {"MengeEd", "0"}}) {
        QLineEdit *edit = child<QLineEdit>(name);
        // setText alone raises no textEdited, so the signal is sent by hand with the full text.
        edit->setText(s(text));
        emit edit->textEdited(s(text));
    }
    // After the three bad inputs the position still holds rate 19, the gross price 23,8 and
    // quantity 1, so quantity 0 is refused as well.
    const auto f = onDisk();
    ASSERT_EQ(f.documents[0].positions.size(), 1u);
    EXPECT_EQ(f.documents[0].positions[0].vatRate, 19);
    EXPECT_EQ(f.documents[0].positions[0].price, 23.8);
    EXPECT_EQ(f.documents[0].positions[0].quantity, 1);
}

TEST_F(Window, AThreePositionDocumentFromTheChooserIsBookedOutWhole)
{
    // A hundred thousand articles, each with its index as article number, stock 50 and price 2,50.
    articles::ArticleList list;
    for (int i = 0; i < 100000; ++i)
        list.push_back(makeArticle(s("Artikel %1").arg(i), {{articles::ArtikelNr, QString::number(i)},
                                                             {articles::Menge, s("50")},
                                                             {articles::VkPreis, s("2,50")},
                                                             {articles::MwstSatz, s("19")}}));
    ws().articles = std::move(list);
    ASSERT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
    form->show();
    click("NeuBtn");
    // Each click opens the chooser modally; the timer set just before runs inside it, checks that
    // all rows are listed and scans one number.
    for (const char *number : {"7", "99999", "123"}) {
        // number is captured by value, as the loop moves on before the lambda runs.
        QTimer::singleShot(0, [&, number] {
            TArtikelAuswahlForm *chooser = form->ArtikelAuswahl;
            EXPECT_EQ(chooser->model()->rowCount(), 100000);
            QTest::keyClicks(chooser->ScanEd, s(number));
            QTest::keyClick(chooser->ScanEd, Qt::Key_Return);
        });
        click("PosNeuMorvaneBtn");
    }
    auto f = onDisk();
    ASSERT_EQ(f.documents[0].positions.size(), 3u);
    // Position 1 is article 99999: its name, its price and the copied article row.
    EXPECT_EQ(f.documents[0].positions[1].description, s("Artikel 99999"));
    EXPECT_EQ(f.documents[0].positions[1].price, 2.5);
    EXPECT_EQ(f.documents[0].positions[1].articleRow.value(0), s("Artikel 99999"));

    // Booking out writes one memo line and one journal record of kind V per position.
    click("VerkaufAusbuchenBtn");
    const QStringList lines = form->AusbuchenMemo->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(s("abgebucht"))) << line.toStdString();
    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1][booking::JArticle], s("Artikel 99999"));
    EXPECT_EQ(journal[1][booking::JKind], s("V"));
    expectScriptFollowed();
}

TEST_F(Window, AHandOverBecomesANewNumberedDocumentShownWithItsPositions)
{
    // Two default positions, the second with a description so they can be told apart.
    std::vector<sales::Position> positions(2);
    positions[1].description = s("Zweite");
    // takeOver shows the window modally; this runs inside it, checks the new document is selected
    // with both positions, then closes the window.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form->selectedDocument(), 0);
        EXPECT_EQ(form->PosListView->model()->rowCount(), 2);
        form->reject();
    });
    form->takeOver(positions);
    // The handed-over positions became one document with the first number, stored unchanged.
    const auto f = onDisk();
    ASSERT_EQ(f.documents.size(), 1u);
    EXPECT_EQ(f.documents[0].number, s("6300000"));
    EXPECT_EQ(f.documents[0].positions, positions);
}

TEST_F(Window, ChooserWithoutAChosenRowSaysSoAndStaysOpen)
{
    // Two articles, only the first with a barcode.
    ws().articles = {makeArticle(s("Schraube"), {{articles::ArtikelNr, s("1")}, {articles::Barcode, s("400")}}),
                     makeArticle(s("Mutter"), {{articles::ArtikelNr, s("2")}})};
    TArtikelAuswahlForm chooser(ws());
    std::array<bool, sales::kColumnFlagCount> flags{};
    QTimer::singleShot(0, [&] {
        // OK with no row chosen shows the scripted message and leaves the chooser open.
        t.prompter.expectInform(129);
        chooser.OkBtn->click();
        EXPECT_TRUE(chooser.isVisible());
        // The lower-case "schr" finds Schraube alone.
        QTest::keyClicks(chooser.ScanEd, s("schr"));
        chooser.SuchenBtn->click();
        EXPECT_EQ(chooser.model()->rowCount(), 1);
        chooser.ScanEd->clear();
        QTest::keyClicks(chooser.ScanEd, s("400"));  // the barcode
        QTest::keyClick(chooser.ScanEd, Qt::Key_Return);
    });
    // chooseArticle runs the dialog modally and returns the chosen row, 0 for Schraube.
    EXPECT_EQ(chooser.chooseArticle(flags), 0);
    expectScriptFollowed();
}

}  // namespace
