// The delivery-note window driven through its controls in the main window.
#include "core/articles/article_io.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/sales/delivery_note_form.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace morvane;
using test::s;

TEST(DeliveryNoteWindow, ScannedRowsAreSummedAndBooked)
{
    QTemporaryDir data;
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = {
            test::makeArticle(s("Apfel"), {{articles::ArtikelNr, s("A")}, {articles::Menge, s("10")},
                                           {articles::VkPreis, s("2")}}),
            test::makeArticle(s("Birne"), {{articles::Barcode, s("222")}, {articles::Menge, s("5")},
                                           {articles::VkPreis, s("3")}}),
        };
        ASSERT_EQ(articles::SaveFile(ws), articles::SaveResult::Saved);
    }
    ui::TMainForm main(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle().contains(u" - "); }, 10000));

    QAction *item = main.findChild<QAction *>(ui::menuItemName(s("Lieferschein drucken...")));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F3));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QTest::qWait(50);
    auto *form = main.findChild<ui::TLieferscheinDruckenForm *>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());

    auto *scan = form->findChild<QLineEdit *>(QStringLiteral("ScanEd"));
    for (const char *code : {"A", "222", "a"}) {
        scan->setText(s(code));
        QTest::keyClick(scan, Qt::Key_Return);
    }
    auto *list = form->findChild<QTreeWidget *>(QStringLiteral("RowList"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), s("2,00"));
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("SummeLabel"))->text().endsWith(s("7,00")));

    form->findChild<QPushButton *>(QStringLiteral("BuchenBtn"))->click();
    EXPECT_EQ(main.workspace().articles[0].field(articles::Menge), s("8,00"));
    EXPECT_EQ(main.workspace().articles[1].field(articles::Menge), s("4,00"));
}
