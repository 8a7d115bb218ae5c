// The inventory window: counting by scan and button, and its takeover.
#include "core/articles/article_io.h"
#include "core/base/scripted_prompter.h"
#include "core/booking/journal.h"
#include "ui/app/main_form.h"
#include "ui/booking/booking_import_form.h"
#include "ui/booking/inventory_form.h"
#include "ui/booking/inventur_drucken_form.h"
#include "ui/printing/print_preview_form.h"

#include "support/temp_workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

// Fixture that gives each test a main window over its own data folder, holding two saved articles:
// "Schraube" (number 7, barcode 4711, quantity 5) and "Mutter" (number 8, no barcode, quantity 5).
struct InventoryWindow : ::testing::Test {
    InventoryWindow()
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        // All three folders point at the one temporary directory. The clock, prompter and
        // workspace here only live for the save; the tests use the main form's own workspace.
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Barcode, s("4711")}, {Menge, s("5")}}),
                       makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("5")}})};
        // gtest's fatal assertions cannot be used in a constructor, so a failed save is recorded
        // as a failure and setup carries on.
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({s("-setpath"), data.path()}));
        form->show();
        // The title gaining " - " is taken as the sign that the main form has opened the data
        // folder; the wait gives up after 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
    }

    // Declared before `form`, so the window is destroyed before the temporary folder is removed.
    QTemporaryDir data;
    std::unique_ptr<ui::TMainForm> form;
};

TEST_F(InventoryWindow, ScansCountAndTheTakeoverBooksTheDifference)
{
    // The main form's workspace is used, so the count and the takeover act on the data the window
    // loaded.
    app::Workspace &ws = form->workspace();
    const settings::Session session;
    ui::TInventurForm inventur(ws, session, *form->bookingActions(), form.get());
    inventur.load(nullptr);
    inventur.show();
    ASSERT_EQ(inventur.List->rowCount(), 2);
    // All three codes resolve to "Schraube": the barcode twice and the article number once. That
    // gives a count of 3, and a difference in column 9 of 3 - 5 = -2, shown with a decimal comma.
    // The entry field is emptied after each Return.
    for (const char *code : {"4711", "7", "4711"}) {
        QTest::keyClicks(inventur.ArtNrEd, s(code));
        QTest::keyClick(inventur.ArtNrEd, Qt::Key_Return);
    }
    EXPECT_EQ(inventur.List->item(0, 4)->text(), s("3,00"));
    EXPECT_EQ(inventur.List->item(0, 9)->text(), s("-2,00"));
    EXPECT_TRUE(inventur.ArtNrEd->text().isEmpty());

    // Mutter was not counted after all.
    inventur.List->selectRow(1);
    // Column 4 then shows message 192 instead of a count, and the other row's difference stays as
    // it was.
    inventur.NichtUeberprueftBtnClick();
    EXPECT_EQ(inventur.List->item(1, 4)->text(), ws.translator.message(192));
    EXPECT_EQ(inventur.List->item(0, 9)->text(), s("-2,00"));

    base::ScriptedPrompter script;
    // Question 93 is answered Yes and question 96 No. Any other or missing question shows up in
    // `failures()`.
    script.expectAsk(93, base::Answer::Yes).expectAsk(96, base::Answer::No);
    base::Prompter *before = ws.prompter;
    ws.prompter = &script;
    inventur.UebertragenBtnClick();
    // Put back before `script` goes out of scope, because the workspace outlives this test body.
    ws.prompter = before;
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    // Only the counted article takes its count. The unchecked "Mutter" keeps 5, and the single
    // journal record is booked for the customer "Inventur".
    EXPECT_EQ(ws.articles[0].field(Menge), s("3,00"));
    EXPECT_EQ(ws.articles[1].field(Menge), s("5"));
    const auto journal = booking::readJournal(ws);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0][booking::JCustomer], s("Inventur"));
}

// Two articles share the barcode 4711: the choice decides which one is
// counted, Cancel counts nothing; a comma suffix is the quantity, and the
// multi-code lines count as scans one after the other.
TEST_F(InventoryWindow, ScansWithQuantitySuffixChoiceAndSeveralCodes)
{
    app::Workspace &ws = form->workspace();
    // A third article with the same barcode 4711 and quantity 1, so the list has three rows.
    ws.articles.push_back(makeArticle(s("Schraube lang"), {{ArtikelNr, s("9")}, {Barcode, s("4711")}, {Menge, s("1")}}));
    const settings::Session session;
    ui::TInventurForm inventur(ws, session, *form->bookingActions(), form.get());
    inventur.load(nullptr);
    std::vector<std::vector<QString>> offered;
    std::optional<int> answer = 1;
    // Replaces the choice dialog. It records the names offered, in the order of `entries`, and
    // returns `answer`. Index 1 picks the second entry, and an empty optional acts as Cancel.
    inventur.chooseArticle = [&](const std::vector<booking::ArticleChoice> &entries) {
        std::vector<QString> names;
        for (const booking::ArticleChoice &e : entries)
            names.push_back(ws.articles[std::size_t(e.row)].name);
        offered.push_back(names);
        return answer;
    };
    inventur.show();
    ASSERT_EQ(inventur.List->rowCount(), 3);

    // "4711,3" scans barcode 4711 with quantity 3. Choice 1 counts "Schraube lang" (row 2), row 0
    // stays at 0, and the quantity field takes the 3.
    QTest::keyClicks(inventur.ArtNrEd, s("4711,3"));
    QTest::keyClick(inventur.ArtNrEd, Qt::Key_Return);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (std::vector<QString>{s("Schraube"), s("Schraube lang")}));
    EXPECT_EQ(inventur.List->item(0, 4)->text(), s("0"));
    EXPECT_EQ(inventur.List->item(2, 4)->text(), s("3,00"));
    EXPECT_EQ(inventur.MengeEd->value(), 3.0);

    // With no answer the choice is cancelled, so neither row changes.
    answer.reset();
    QTest::keyClicks(inventur.ArtNrEd, s("4711"));
    QTest::keyClick(inventur.ArtNrEd, Qt::Key_Return);
    EXPECT_EQ(inventur.List->item(0, 4)->text(), s("0"));
    EXPECT_EQ(inventur.List->item(2, 4)->text(), s("3,00"));

    // The multi-code lines: "8,2" sets the quantity 2 for it and what follows.
    inventur.scanCodes({s("8,2"), s(""), s("unbekannt"), s("8")});
    EXPECT_EQ(inventur.List->item(1, 4)->text(), s("4,00"));

    // Without the comma option the whole text is the code.
    inventur.setCommaQuantity(false);
    // "8,1" is now looked up as a code as a whole. No article has it, so "Mutter" stays at 4,00.
    inventur.scanCodes({s("8,1")});
    EXPECT_EQ(inventur.List->item(1, 4)->text(), s("4,00"));
}

// "Drucken" opens "Inventur drucken"; its preview shows the counted list.
TEST_F(InventoryWindow, PrintDialogPreviewsTheCount)
{
    app::Workspace &ws = form->workspace();
    const settings::Session session;
    ui::TInventurForm inventur(ws, session, *form->bookingActions(), form.get());
    inventur.load(nullptr);
    inventur.show();
    inventur.scanCodes({s("7")});

    int previewPages = 0;
    QImage page;
    bool sawDialog = false;
    // Clicking "Drucken" blocks in the dialog's modal loop, so this timer polls the top modal
    // window every 20 ms from inside that loop. The preview is read and closed. The print dialog
    // is checked on its first turn; when it is on top again after the preview, it is rejected so
    // that `click()` returns.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *preview = qobject_cast<ui::TPrintPreviewForm *>(top)) {
            previewPages = preview->pageCount();
            page = preview->pageImage();
            preview->reject();
        } else if (auto *dialog = qobject_cast<ui::TInventurDruckenForm *>(top)) {
            if (sawDialog) {
                dialog->reject();
                return;
            }
            sawDialog = true;
            EXPECT_EQ(dialog->settings().heading, s("Inventur"));
            EXPECT_TRUE(dialog->columnBoxes[0]->isChecked());
            // The first column box starts checked and the box at index IMaker + 1 starts
            // unchecked.
            EXPECT_FALSE(dialog->columnBoxes[booking::IMaker + 1]->isChecked());
            // Clicked after this timer's turn, so the timer can reach the preview.
            QTimer::singleShot(0, dialog->findChild<QPushButton *>(s("VorschauBtn")), &QPushButton::click);
        }
    });
    driver.start(20);
    inventur.findChild<QPushButton *>(s("DruckenBtn"))->click();
    driver.stop();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(previewPages, 1);
    ASSERT_FALSE(page.isNull());
    // Something was drawn on the white page.
    bool ink = false;
    // Every second pixel in each direction is sampled, and any pixel with a gray value below 128
    // counts as ink.
    for (int y = 0; y < page.height() && !ink; y += 2)
        for (int x = 0; x < page.width() && !ink; x += 2)
            ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

}  // namespace

namespace {

// Every control of the import window carries its own setting back.
TEST(ImportBookingsWindow, ShowsAndReturnsEverySetting)
{
    test::TempWorkspace t;
    // The window reads its labels from the translator. Its defaults are Receipt as the direction
    // and column 2 for the quantity.
    ui::TImportBookingsForm window(t.ws->translator);
    const booking::ImportBookingsSettings defaults = window.settings();
    EXPECT_EQ(defaults.direction, booking::Direction::Receipt);
    EXPECT_EQ(defaults.quantityColumn, 2);
    booking::ImportBookingsSettings want;
    want.direction = booking::Direction::Issue;
    want.identify = booking::ImportIdentify::Barcode;
    // Every field is given a value other than its default, including the large supplier column
    // 1000, so that a control that drops its setting changes the written result.
    want.nameColumn = 2, want.numberColumn = 3, want.barcodeColumn = 4, want.quantityColumn = 5;
    want.pointAsDecimal = want.customer = want.costCentre = want.serialNo = want.delivDate = want.supplier = want.ignoreFirstLine = true;
    want.customerColumn = 6, want.costCentreColumn = 7, want.serialNoColumn = 8, want.delivDateColumn = 9;
    want.supplierColumn = 1000;
    window.setSettings(want);
    QTemporaryDir dir;
    // The wanted settings and the settings read back from the window are written through the same
    // store into two INI files. Each key of the first file must hold the same value in the second;
    // keys that only the second file has are not compared.
    QSettings a(dir.filePath(s("a.ini")), QSettings::IniFormat), b(dir.filePath(s("b.ini")), QSettings::IniFormat);
    booking::ImportBookingsStore::write(a, want);
    booking::ImportBookingsStore::write(b, window.settings());
    for (const QString &key : a.allKeys())
        EXPECT_EQ(a.value(key), b.value(key)) << key.toStdString();
}

}  // namespace
