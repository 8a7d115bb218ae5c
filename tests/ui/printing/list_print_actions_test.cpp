// The print functions of the main window print the rows chosen and leave the
// article list's selection as it was.
#include "core/articles/article_io.h"
#include "core/articles/sample_articles.h"
#include "core/printing/recording_canvas.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/printing/individuell_drucken_form.h"
#include "ui/printing/list_print_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using printing::RecordingCanvas;

namespace {

// Writes 8 sample articles into a temporary data folder, starts the main window on it with
// -setpath and waits up to 10 s for " - " in its title. It then looks up the list print actions
// object by name.
struct MainWindowPrinting : ::testing::Test {
    void SetUp() override
    {
        // Set before anything is built, so whatever is read or written under the XDG data location
        // during the test stays inside userHome.
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        QFile::remove(ui::WindowStateStorage::filePath());
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        // The same folder serves for all three Folders entries, so SaveFile writes where -setpath
        // points.
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = articles::generateSampleArticles(8, 3);
        ASSERT_EQ(articles::SaveFile(ws), articles::SaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        actions = form->findChild<ui::ListPrintActions *>(QStringLiteral("ListPrintActions"));
        ASSERT_TRUE(actions);
    }
    void TearDown() override { QFile::remove(ui::WindowStateStorage::filePath()); }

    // Replaces the selection with whole rows, one per number given.
    void select(std::initializer_list<int> rows)
    {
        QTableView *view = form->articleView();
        view->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Sorted, because selectedRows gives no row order.
    std::vector<int> selected() const
    {
        std::vector<int> rows;
        for (const QModelIndex &i : form->articleView()->selectionModel()->selectedRows())
            rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The names the open print window would print, then the window closes.
    void whenPrintWindowOpens(QStringList &names)
    {
        // Fires 50 ms later inside the print window's modal loop. It collects the drawn texts that
        // equal an article name, in the order drawn, then rejects the window so nothing prints.
        QTimer::singleShot(50, form.get(), [this, &names] {
            ui::TIndividuellDruckenForm *w = actions->IndividuellDruckenForm();
            ASSERT_TRUE(w->isVisible());
            // 2480 × 3508 pixels is an A4 page at 300 dpi; the window's drawing fills page 1 of
            // it.
            RecordingCanvas canvas({2480, 3508}, 300, true);
            w->drawing()(canvas, 1, true);
            for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
                for (const auto &a : form->workspace().articles)
                    if (op.text == a.name)
                        names << op.text;
            w->reject();
        });
    }

    // Declared before form, so form is destroyed first, while both folders still exist.
    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<ui::TMainForm> form;
    ui::ListPrintActions *actions = nullptr;
};

}  // namespace

TEST_F(MainWindowPrinting, ChosenArticlesPrintAndTheListSelectionStays)
{
    const auto &list = form->workspace().articles;
    select({2, 5});

    // "Drucken..." with "Nur markierte Zeilen drucken": the list's selection.
    actions->IndividuellDruckenForm()->findChild<QCheckBox *>(QStringLiteral("PrintSelectedCheck"))->setChecked(true);
    QStringList names;
    whenPrintWindowOpens(names);
    form->findChild<QPushButton *>(QStringLiteral("PrintBtn"))->click();
    EXPECT_EQ(names, (QStringList{list[2].name, list[5].name}));
    actions->IndividuellDruckenForm()->findChild<QCheckBox *>(QStringLiteral("PrintSelectedCheck"))->setChecked(false);

    // "Artikel auswählen und drucken...": rows 0 and 3 checked in the pick
    // list print, whatever the list has selected, and the selection stays.
    const auto mode = form->articleView()->selectionMode();
    names.clear();
    // Ticks rows 0 and 3 in the pick list. It then queues the print window check before accept, so
    // that check fires in the print window that follows.
    QTimer::singleShot(50, form.get(), [&] {
        auto *pick = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(pick);
        auto *lines = pick->findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
        ASSERT_EQ(lines->count(), int(list.size()));
        EXPECT_TRUE(lines->item(1)->text().startsWith(list[1].name));
        lines->item(0)->setCheckState(Qt::Checked);
        lines->item(3)->setCheckState(Qt::Checked);
        whenPrintWindowOpens(names);
        pick->accept();
    });
    form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8("Artikel auswählen und drucken...")))->trigger();
    EXPECT_EQ(names, (QStringList{list[0].name, list[3].name}));
    // The list keeps rows 2 and 5 selected and its selection mode, although other rows were
    // printed.
    EXPECT_EQ(selected(), (std::vector<int>{2, 5}));
    EXPECT_EQ(form->articleView()->selectionMode(), mode);
    EXPECT_FALSE(actions->IndividuellDruckenForm()->printSelected()) << "the flag ends with the window";
}
