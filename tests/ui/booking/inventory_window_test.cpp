// The inventory window: counting by scan and button, and its takeover.
#include "core/articles/article_io.h"
#include "core/base/scripted_prompter.h"
#include "core/booking/journal.h"
#include "ui/app/main_form.h"
#include "ui/booking/inventory_form.h"

#include "support/temp_workspace.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

struct InventoryWindow : ::testing::Test {
    InventoryWindow()
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Barcode, s("4711")}, {Menge, s("5")}}),
                       makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("5")}})};
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({s("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
    }

    QTemporaryDir data;
    std::unique_ptr<ui::TMainForm> form;
};

TEST_F(InventoryWindow, ScansCountAndTheTakeoverBooksTheDifference)
{
    app::Workspace &ws = form->workspace();
    const settings::Session session;
    ui::TInventurForm inventur(ws, session, *form->bookingActions(), nullptr, form.get());
    inventur.show();
    ASSERT_EQ(inventur.List->rowCount(), 2);
    for (const char *code : {"4711", "7", "4711"}) {
        QTest::keyClicks(inventur.ArtNrEd, s(code));
        QTest::keyClick(inventur.ArtNrEd, Qt::Key_Return);
    }
    EXPECT_EQ(inventur.List->item(0, 4)->text(), s("3,00"));
    EXPECT_EQ(inventur.List->item(0, 9)->text(), s("-2,00"));
    EXPECT_TRUE(inventur.ArtNrEd->text().isEmpty());

    // Mutter was not counted after all.
    inventur.List->selectRow(1);
    inventur.NichtUeberprueftBtnClick();
    EXPECT_EQ(inventur.List->item(1, 4)->text(), ws.translator.message(192));
    EXPECT_EQ(inventur.List->item(0, 9)->text(), s("-2,00"));

    base::ScriptedPrompter script;
    script.expectAsk(93, base::Answer::Yes).expectAsk(96, base::Answer::No);
    base::Prompter *before = ws.prompter;
    ws.prompter = &script;
    inventur.UebertragenBtnClick();
    ws.prompter = before;
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    EXPECT_EQ(ws.articles[0].field(Menge), s("3,00"));
    EXPECT_EQ(ws.articles[1].field(Menge), s("5"));
    const auto journal = booking::readJournal(ws);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0][booking::JCustomer], s("Inventur"));
}

}  // namespace
