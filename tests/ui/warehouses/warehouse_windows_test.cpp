/*
 * Tests the warehouse menu items: renaming a warehouse, copying marked articles into another one,
 * and booking an article across to another. The fixture stores lists for warehouses 1 and 3 and a
 * protocol for the first one, then opens the main form on that folder. Other warehouses are read
 * back through otherWarehouse in a separate TempWorkspace, so checks leave the form's workspace
 * alone. answering plays one queued step on each modal window that opens while an action runs. It
 * returns the names it met, so a test checks both which windows appeared, in order, and what the
 * action did.
 */
#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "core/warehouses/warehouse_switch.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/warehouses/lager_forms.h"
#include "ui/warehouses/warehouse_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

using Step = std::function<void(QWidget *)>;

// Plays `steps` on the modal windows that open while `work` runs, one step
// per window in order; answers the names of the windows seen. A window
// beyond the steps is rejected and named with a "!".
QStringList answering(std::deque<Step> steps, const std::function<void()> &work)
{
    QStringList seen;
    QWidget *last = nullptr;
    // The timer lives on the stack and fires inside the nested modal loops that work() runs.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        // A window gets one step: ticks skip it while it is not yet visible or is still the one
        // last handled.
        if (!w || !w->isVisible() || w == last)
            return;
        last = w;
        // `last` is cleared on the next event pass, so a dialog shown again at the same address
        // counts as a new window.
        QMetaObject::invokeMethod(qApp, [&] { last = nullptr; }, Qt::QueuedConnection);
        // Windows without an object name go by class name, e.g. "QMessageBox".
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (steps.empty()) {
            seen << name + u'!';
            // Queued, so the reject runs after this slot returns, in the window's own loop.
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        seen << name;
        // The step is taken off the queue before it runs, so windows it causes meet the following
        // steps.
        const Step step = std::move(steps.front());
        steps.pop_front();
        step(w);
    });
    timer.start();
    work();
    timer.stop();
    return seen;
}

void accept(QWidget *w)
{
    // Queued, so the timer slot finishes before the dialog's exec loop ends.
    QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
}

void pressOk(QWidget *w)
{
    // Windows other than message boxes are left open by this step.
    if (auto *box = qobject_cast<QMessageBox *>(w))
        QMetaObject::invokeMethod(box->button(QMessageBox::Ok), "click", Qt::QueuedConnection);
}

struct WarehouseWindows : ::testing::Test {
    WarehouseWindows()
    {
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        // Warehouse 1 holds two articles, warehouse 3 holds one, and warehouse 2 has no file.
        store(1, {makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s("10")}}),
                  makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("4")}})});
        store(3, {makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s("1")}})});
        // Written with CRLF; the memo is expected to show it with a plain line break.
        test::writeAll(data.filePath(s("protokoll.txt")), "im ersten Didur\r\n");
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({s("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
    }
    ~WarehouseWindows() override
    {
        // The next start would open the warehouse last checked.
        form->warehouseActions()->warehouseItems().first()->setChecked(true);
        form->close();
    }

    void store(int warehouse, const ArticleList &list)
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        // The files of `warehouse` are selected, so SaveFile writes that warehouse's list.
        ws.files = warehouses::WarehouseFiles::forWarehouse(warehouse);
        ws.articles = list;
        ASSERT_EQ(SaveFile(ws), SaveResult::Saved);
    }
    ArticleList stored(int warehouse)
    {
        test::TempWorkspace other;
        // progpath points at the test folder, so otherWarehouse finds the files the fixture and
        // the form wrote there.
        other.ws->folders.progpath = data.path() + u'/';
        auto there = warehouses::otherWarehouse(*other.ws, warehouse);
        OpenFile(*there);
        return there->articles;
    }
    std::size_t journalRecords(int warehouse)
    {
        test::TempWorkspace other;
        other.ws->folders.progpath = data.path() + u'/';
        return booking::readJournal(*warehouses::otherWarehouse(*other.ws, warehouse)).size();
    }
    QAction *item(const char *caption)
    {
        return form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
    }
    QString memo() const
    {
        return form->findChild<QPlainTextEdit *>(s("ProtokollMemo"))->toPlainText();
    }
    // The text after the last " - " of the title, i.e. the current warehouse's name.
    QString caption() const { return form->windowTitle().section(s(" - "), -1); }

    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<ui::TMainForm> form;
};

TEST_F(WarehouseWindows, RenamedWarehouseIsSwitchedToWithItsOwnListAndProtocol)
{
    const QStringList seen = answering(
        {[](QWidget *w) {
             // Row 1 of the grid is the second warehouse, which later shows as "Keller".
             w->findChild<QTableWidget *>(s("StringGrid1"))->item(1, 1)->setText(s("Keller"));
             accept(w);
         },
         pressOk},
        [&] { item("Didur umbenennen...")->trigger(); });
    EXPECT_EQ(seen, QStringList({"LagerUmbennenForm", "QMessageBox"}));
    // Renaming does not switch; the current warehouse keeps its name.
    EXPECT_EQ(caption(), s("Didur 1"));

    form->warehouseActions()->warehouseItems()[1]->trigger();
    EXPECT_EQ(caption(), s("Keller"));
    // Switching also switches the booking file to that warehouse's own.
    EXPECT_EQ(form->workspace().files.buchungendbf, s("buchungen2.dbf"));
    EXPECT_EQ(form->articleModel()->rowCount(), 0);
    EXPECT_EQ(memo(), QString()) << "warehouse 2 has no protocol";

    form->warehouseActions()->warehouseItems()[0]->trigger();
    EXPECT_EQ(caption(), s("Didur 1"));
    EXPECT_EQ(form->articleModel()->rowCount(), 2);
    // The CRLF in the protocol file shows as a single "\n".
    EXPECT_EQ(memo(), s("im ersten Didur\n"));
}

TEST_F(WarehouseWindows, CopyingMarkedArticlesOpensTheTargetWarehouse)
{
    form->articleView()->selectAll();
    auto choose = [](int index) {
        return [index](QWidget *w) {
            w->findChild<QComboBox *>(s("LagerCombo"))->setCurrentIndex(index);
            accept(w);
        };
    };
    // The current warehouse is no target.
    QStringList seen = answering({choose(0), pressOk}, [&] { item("Kopie der markierten Artikels in einem anderen Didur erstellen...")->trigger(); });
    EXPECT_EQ(seen, QStringList({"LagerForm", "QMessageBox"}));
    // Index 0 is the current warehouse, so the copy is refused and nothing is switched.
    EXPECT_EQ(form->workspace().files.alagernr, 1);

    seen = answering({choose(1)}, [&] { item("Kopie der markierten Artikels in einem anderen Didur erstellen...")->trigger(); });
    EXPECT_EQ(seen, QStringList({"LagerForm"}));
    EXPECT_EQ(form->workspace().files.alagernr, 2);
    EXPECT_TRUE(form->warehouseActions()->warehouseItems()[1]->isChecked());
    EXPECT_EQ(form->articleModel()->rowCount(), 2);
    // Both marked articles were copied, so the two lists match.
    EXPECT_EQ(stored(2), stored(1));
}

TEST_F(WarehouseWindows, TransferFromThePopupSelectsTheArticleInTheTarget)
{
    // Warehouse 3 now holds Bolzen first and Schraube second; Mutter is missing there.
    store(3, {makeArticle(s("Bolzen"), {{ArtikelNr, s("9")}}),
              makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s("1")}})});
    // The booking is an outgoing quantity of 5.
    form->findChild<QDoubleSpinBox *>(s("MengeEd"))->setValue(5);
    form->findChild<QRadioButton *>(s("AbgangCheck"))->setChecked(true);
    QMenu *targets = item("In anderes Didur umbuchen...")->menu();
    ASSERT_NE(targets, nullptr);

    // "Nein" for an article warehouse 3 lacks: nothing is booked and the
    // user stays with the chosen article.
    form->articleView()->selectRow(1);
    const auto before = stored(1);
    QStringList seen = answering({[](QWidget *w) {
                                      if (auto *box = qobject_cast<QMessageBox *>(w))
                                          QMetaObject::invokeMethod(box->button(QMessageBox::No), "click",
                                                                    Qt::QueuedConnection);
                                  }},
                                 [&] { targets->actions()[2]->trigger(); });
    EXPECT_EQ(seen, QStringList({"QMessageBox"}));
    EXPECT_EQ(form->workspace().files.alagernr, 1);
    EXPECT_EQ(stored(1), before);
    EXPECT_EQ(journalRecords(1), 0u);
    EXPECT_EQ(form->articleView()->selectionModel()->selectedRows().value(0).row(), 1);

    form->articleView()->selectRow(0);
    // Row 0 is Schraube, which warehouse 3 has, so no window is expected.
    seen = answering({}, [&] { targets->actions()[2]->trigger(); });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u',').toStdString();

    // Action index 2 is warehouse 3, which the form now shows.
    EXPECT_EQ(form->workspace().files.alagernr, 3);
    EXPECT_EQ(caption(), s("Didur 3"));
    const QModelIndexList selected = form->articleView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(form->workspace().articles[std::size_t(selected[0].row())].name, s("Schraube"));
    // 10 − 5 leaves "5,00" in warehouse 1, written with two decimals and a decimal comma.
    EXPECT_EQ(stored(1)[0].field(Menge), s("5,00"));
    // Schraube is row 1 there, behind Bolzen: 1 + 5 gives "6,00".
    EXPECT_EQ(stored(3)[1].field(Menge), s("6,00"));
    EXPECT_EQ(journalRecords(1), 1u);
    EXPECT_EQ(journalRecords(3), 1u);
    EXPECT_TRUE(memo().contains(s("Schraube"))) << "the target's protocol is shown";
}

}  // namespace
