/*
 * Drives the program's main window end to end. Each test builds a Fixture that writes an article
 * file into a temporary data folder, then starts one or more main windows on that folder and
 * checks captions, menus, saved files and window state through the widgets' object names. Many
 * tests change something, close the window and start a new one on the same folder to see what was
 * kept. Modal windows are answered by a zero-delay timer queued before the action that opens them,
 * because that action blocks in the dialog's own event loop until the timer's callback closes it.
 * Several tests put an option back at their end, as their own comments note.
 */
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/articles/sample_articles.h"
#include "core/settings/rights.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_registry.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_actions.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/articles/neuer_artikel_form_ausblenden.h"
#include "ui/articles/spalten_ausblenden_form.h"
#include "ui/booking/buchung_form.h"
#include "ui/booking/inventory_form.h"
#include "ui/booking/journal_actions.h"
#include "ui/printing/print_settings_forms.h"
#include "ui/settings/einloggen_form.h"
#include "ui/settings/user_actions.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QSettings>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;

namespace {

// A data folder with an article file, and the per-user folder kept apart.
struct Fixture {
    // Points XDG_DATA_HOME at the private user folder first, then saves the given list through a
    // short-lived Workspace whose three folders all name the data folder with a trailing slash. A
    // width of 0 for the Chargennr column is stored, which the first test checks as a hidden
    // column; column indexes are the field index plus one, as header column 3 showing "Menge" and
    // fieldWidths[0] sizing column 0 bear out.
    explicit Fixture(const ArticleList &list)
    {
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = list;
        ws.articleSettings.fieldWidths[1 + Chargennr] = 0;
        // If this save fails, every later start() would open on a folder without the article file.
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
    }

    // Each call makes a new, independent window on the same data folder, so two calls stand for
    // two workstations or a restart. The window is built from a parsed "-setpath" command line,
    // shown, and given up to 10 s until its title holds " - ", the caption it carries once
    // started.
    std::unique_ptr<ui::TMainForm> start()
    {
        auto form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        return form;
    }

    // Holds the article file and the markers written beside it; removed with the fixture.
    QTemporaryDir data;
    // Receives per-user files, kept apart from the data folder by the environment variable set in
    // the constructor.
    QTemporaryDir userHome;
};

// Short form for the UTF-8 literals in button and caption lists.
QString s(const char *text) { return QString::fromUtf8(text); }

// Finds an action by the object name ui::menuItemName derives from its German caption; gives
// nullptr when no action has that name, so callers assert before using it where a missing item is
// possible.
QAction *menuAction(QWidget &form, const char *caption)
{
    return form.findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
}

}  // namespace

// Thirty sample articles; the title is the program name and version, " - ", then the caption of
// warehouse 1.
TEST(MainForm, StartsOnTheGivenFolderWithCaptionListAndMenus)
{
    Fixture fixture(generateSampleArticles(30, 5));
    auto form = fixture.start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvell Tessaro 1.0 - Didur 1"));
    EXPECT_EQ(form->workspace().folders.progpath, fixture.data.path() + u'/');
    EXPECT_EQ(form->articleModel()->rowCount(), 30);
    EXPECT_EQ(form->articleModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Menge"));
    EXPECT_TRUE(form->articleView()->isColumnHidden(1 + Chargennr)) << "stored width 0 hides the column";

    // Captions with the visibility the default options give them; the hidden ones appear only
    // after "Alle Funktionen anzeigen".
    struct Item { const char *caption; bool visible; };
    const Item items[] = {
        {"Beenden", true}, {"Spalten umsortieren...", true}, {"Kundenverwaltung...", true},
        {"Backup der Buchungen...", false}, {"Packliste drucken...", false}, {"Übersetzen...", true},
        {"Bedienungsanleitung als PDF Datei...", true},
    };
    for (const Item &item : items) {
        QAction *a = menuAction(*form, item.caption);
        ASSERT_NE(a, nullptr) << item.caption;
        EXPECT_EQ(a->isVisible(), item.visible) << item.caption;
    }
    // Function keys reach the two printouts without the menu.
    EXPECT_EQ(menuAction(*form, "Barcode drucken")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(menuAction(*form, "Lieferschein drucken...")->shortcut(), QKeySequence(Qt::Key_F3));
    // Found directly by object name with the "Action" suffix, not through menuItemName, so each
    // must exist or the dereference fails.
    for (const char *hiddenMenu : {"Berechnungen1Action", "Lieferanten1Action", "Didur1Action"})
        EXPECT_FALSE(form->findChild<QAction *>(QLatin1String(hiddenMenu))->isVisible()) << hiddenMenu;
    // The two counts sit in their own hidden menu "Inventur" under "Funktionen".
    for (const char *count : {"Inventur...", "Inventur nur eines Lagerplatzes..."}) {
        QAction *a = menuAction(*form, count);
        ASSERT_NE(a, nullptr) << count;
        // Each count item belongs to exactly one menu, whose own action is hidden and sits under
        // "Funktionen".
        ASSERT_EQ(a->associatedObjects().size(), 1) << count;
        auto *menu = qobject_cast<QMenu *>(a->associatedObjects().first());
        ASSERT_NE(menu, nullptr) << count;
        EXPECT_EQ(menu->title(), QStringLiteral("Inventur"));
        EXPECT_FALSE(menu->menuAction()->isVisible());
        // The first object associated with the submenu's action is the menu that contains it.
        EXPECT_EQ(qobject_cast<QMenu *>(menu->menuAction()->associatedObjects().first())->title(),
                  QStringLiteral("Funktionen"));
    }
    // These only need to exist, whatever their visibility.
    for (const char *caption : {"Buchungen aus CSV Datei importieren und ausführen...",
                                "Alle Artikel mit Menge und Mindestbestand 0 löschen..."})
        EXPECT_NE(menuAction(*form, caption), nullptr) << caption;
    // The new-article button is shown while the booking button is not.
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("NewArtikelBtn"))->isVisible());
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("BuchenBtn"))->isVisible());
    // The style menu offers 22 styles.
    EXPECT_EQ(ui::styleNames().size(), 22);
}

// Scans every top-level window's button boxes; any button still carrying one of Qt's default
// English texts was not translated.
TEST(MainForm, NoWindowShowsQtsEnglishButtonCaptions)
{
    Fixture fixture(generateSampleArticles(3, 1));
    auto form = fixture.start();
    const QStringList english = {s("Cancel"), s("&Yes"), s("&No"), s("Yes"), s("No"), s("Close"), s("Apply"),
                                 s("Save"), s("&OK"), s("&Cancel")};
    int boxes = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QDialogButtonBox *box : window->findChildren<QDialogButtonBox *>()) {
            ++boxes;
            for (QAbstractButton *b : box->buttons())
                EXPECT_FALSE(english.contains(b->text())) << window->objectName().toStdString() << ": "
                                                          << b->text().toStdString();
        }
    }
    // Without this count a scan that found no boxes at all would pass.
    EXPECT_GT(boxes, 10) << "the program's windows are made at start";
}

// With a default session, GrayOutFunctions lists everything rights can disable; each entry must
// name a real action or graying it would reach nothing.
TEST(MainForm, EveryItemTheRightsGreyOutIsAMenuItemOfTheWindow)
{
    Fixture fixture(generateSampleArticles(3, 1));
    auto form = fixture.start();
    const settings::GrayOut g = settings::GrayOutFunctions(form->workspace().options, settings::Session{}, false);
    for (const settings::GrayOutItem &item : g.items) {
        const QString name = ui::menuItemName(item.name);
        // A menu item is found by its derived name; a top menu either by that name plus "Action"
        // or, for an item on the bar itself, by the name alone.
        if (item.target == settings::GrayOutItem::Target::MenuItem)
            EXPECT_NE(form->findChild<QAction *>(name), nullptr) << item.name.toStdString();
        else if (item.target == settings::GrayOutItem::Target::TopMenu)  // a menu, or an item of the bar itself
            EXPECT_TRUE(form->findChild<QAction *>(name + s("Action")) || form->findChild<QAction *>(name))
                << item.name.toStdString();
    }
}

// Quantities 1, 7 and the text "x", which cannot be read as a number.
TEST(MainForm, HeaderClickSortsAndSavesTheFile)
{
    Fixture fixture({test::makeArticle(u"b"_qs, {{Menge, u"1"_qs}}), test::makeArticle(u"a"_qs, {{Menge, u"7"_qs}}),
                     test::makeArticle(u"c"_qs, {{Menge, u"x"_qs}})});
    auto form = fixture.start();
    const QString file = fixture.data.filePath(QStringLiteral("lager.dat"));
    const QByteArray before = test::readAll(file);

    // Emitting the header's signal stands in for a mouse click on the Menge column.
    form->articleView()->horizontalHeader()->sectionClicked(1 + Menge);
    ASSERT_NE(test::readAll(file), before);
    auto names = [&] {
        QStringList out;
        for (const Article &a : form->workspace().articles)
            out << a.name;
        return out.join(u',');
    };
    // First click sorts descending: 7 (a), 1 (b), and "x" (c) last.
    EXPECT_EQ(names(), QStringLiteral("a,b,c")) << "largest number first, unconvertible last";
    // A second click on the same column reverses to 1 (b), 7 (a), with c still last.
    form->articleView()->horizontalHeader()->sectionClicked(1 + Menge);
    EXPECT_EQ(names(), QStringLiteral("b,a,c"));
    // The marker file lagerschreibe.dat must not remain once the save is done.
    EXPECT_FALSE(QFile::exists(fixture.data.filePath(QStringLiteral("lagerschreibe.dat"))));

    // What was saved is what a fresh start shows.
    auto second = fixture.start();
    // The new window reads back the order, the sort column and the direction of the second click.
    EXPECT_EQ(second->workspace().articles, form->workspace().articles);
    EXPECT_EQ(second->workspace().articleSettings.sortspalte, 1 + Menge);
    EXPECT_TRUE(second->workspace().articleSettings.sortdir);

    // A read-only user's click changes neither the order nor the file.
    const QByteArray sorted = test::readAll(file);
    // Making the session's user unable to write turns the next click into a no-op for the file.
    second->userActions()->session().aktusercannotwrite = true;
    second->articleView()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(test::readAll(file), sorted);
}

// A sort whose save failed must not stay in the list: the next unrelated
// save would write it after all.
TEST(MainForm, HeaderClickWhoseSaveFailsLeavesTheOrderAsItWas)
{
    // Two articles, shown in the order b, a before any click.
    Fixture fixture({test::makeArticle(u"b"_qs, {{Menge, u"1"_qs}}), test::makeArticle(u"a"_qs, {{Menge, u"7"_qs}})});
    auto form = fixture.start();
    const QString file = fixture.data.filePath(QStringLiteral("lager.dat"));
    const QByteArray before = test::readAll(file);
    const ArticleList order = form->workspace().articles;
    const int sortBefore = form->workspace().articleSettings.sortspalte;
    // Replaces the window's prompter so the save failure's message is taken by the script instead
    // of a real box.
    base::ScriptedPrompter scripted;
    form->workspace().prompter = &scripted;
    scripted.expectInform(12);
    {
        // For this block only, renaming a path ending in "/lager.dat" fails with EIO; leaving the
        // block ends the fault before the checks.
        const test::SimulatedFault saveFails(test::SimulatedFault::Call::Rename, "/lager.dat", EIO);
        form->articleView()->horizontalHeader()->sectionClicked(1 + Menge);
    }
    // Every scripted message was shown.
    EXPECT_TRUE(scripted.finished());
    // List order, sort column, file bytes and the first shown row all remain as before the click.
    EXPECT_EQ(form->workspace().articles, order);
    EXPECT_EQ(form->workspace().articleSettings.sortspalte, sortBefore);
    EXPECT_EQ(test::readAll(file), before);
    EXPECT_EQ(form->articleModel()->data(form->articleModel()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("b"));
}

// Forty sample articles; two windows on one folder act as two workstations.
TEST(MainForm, AnotherWorkstationsSaveShowsWithinASecondKeepingTheMarkedArticle)
{
    Fixture fixture(generateSampleArticles(40, 9));
    auto a = fixture.start();
    auto b = fixture.start();
    b->articleView()->selectRow(12);
    const Article marked = b->workspace().articles[12];

    // Window a drops the first article and saves; b must notice the changed file on its own,
    // polled here for up to 3 s.
    a->workspace().articles.erase(a->workspace().articles.begin());
    ASSERT_EQ(SaveFile(a->workspace()), SaveResult::Saved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->articleModel()->rowCount() == 39; }, 3000));
    // The row moved up with the list; a booking must not land on its neighbour.
    EXPECT_EQ(b->articleView()->currentIndex().row(), 11);
    EXPECT_EQ(b->workspace().articles[11], marked);
}

// A fresh window for each caption; only the second caption sets noAutoExport.
TEST(MainForm, BeendenClosesAndTheVariantWithoutExportSkipsIt)
{
    Fixture fixture({});
    for (const char *caption : {"Beenden", "Beenden ohne automatischen Export"}) {
        auto form = fixture.start();
        menuAction(*form, caption)->trigger();
        EXPECT_FALSE(form->isVisible()) << caption;
        EXPECT_EQ(form->noAutoExport(), QLatin1String(caption) != QLatin1String("Beenden"));
    }
}

// Row count from MORVANE_UI_ROWS, or 20000 when it is unset or 0 through the GNU ?: extension. The
// printed time covers start, resize, one event pass and the grab; only a null pixmap fails the
// test, so slowness is reported, not judged.
TEST(MainForm, FirstPaintOfALargeList)
{
    Fixture fixture(generateSampleArticles(qEnvironmentVariableIntValue("MORVANE_UI_ROWS") ?: 20000, 1));
    QElapsedTimer timer;
    timer.start();
    auto form = fixture.start();
    form->resize(1280, 800);
    QApplication::processEvents();
    const QPixmap shot = form->grab();
    std::printf("first paint after %lld ms\n", static_cast<long long>(timer.elapsed()));
    // A screenshot is written only when MORVANE_SCREENSHOT names a file.
    if (const QByteArray path = qgetenv("MORVANE_SCREENSHOT"); !path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));
    EXPECT_FALSE(shot.isNull());
}

TEST(MainForm, LanguageSwitchShowsAfterTheRestart)
{
    // Twelve sample articles; the first window switches language, the second checks it.
    Fixture fixture(generateSampleArticles(12, 2));
    {
        auto form = fixture.start();
        // The switch announces the restart in a message box; answer it.
        QTimer::singleShot(0, [] {
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
            if (QWidget *box = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        });
        menuAction(*form, "English")->trigger();
        // Choosing English stores language 1 in the options.
        EXPECT_EQ(form->workspace().options.language, 1);
        form->close();
    }
    // The new window shows menus, column headers and title in English.
    auto form = fixture.start();
    EXPECT_TRUE(menuAction(*form, "English")->isChecked());
    EXPECT_EQ(form->findChild<QMenu *>(QStringLiteral("Datei1"))->title(), QStringLiteral("File"));
    EXPECT_EQ(form->articleModel()->headerData(1 + Menge, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Quantity"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvell Tessaro 1.0 - Warehouse 1"));
    // Optional screenshot, taken at a fixed size so it is comparable.
    if (const QByteArray path = qgetenv("MORVANE_SCREENSHOT_LANGUAGE"); !path.isEmpty()) {
        form->resize(1000, 500);
        QApplication::processEvents();
        form->grab().save(QString::fromLocal8Bit(path));
    }
}

TEST(MainForm, CheckMarksAndStyleSurviveARestart)
{
    Fixture fixture(generateSampleArticles(3, 4));
    {
        auto form = fixture.start();
        // Unchecking multiple selection, choosing a style and forcing German formats, all to be
        // read back after the restart.
        menuAction(*form, "Mehrfachauswahl fürs Löschen und Drucken erlauben")->setChecked(false);
        menuAction(*form, "Metro Blue")->trigger();
        menuAction(*form, "Deutsches Datums und Zahlenformat immer verwenden (System Einstellungen gelten nicht)")
            ->setChecked(true);
        form->close();
    }
    auto form = fixture.start();
    EXPECT_FALSE(menuAction(*form, "Mehrfachauswahl fürs Löschen und Drucken erlauben")->isChecked());
    // Unchecked multiple selection makes the list select one row at a time.
    EXPECT_EQ(form->articleView()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(menuAction(*form, "Metro Blue")->isChecked());
    EXPECT_FALSE(menuAction(*form, "Windows")->isChecked());
    // German formats mean a decimal comma and day.month.year dates.
    EXPECT_EQ(form->workspace().format.decimalSeparator, QChar(u','));
    EXPECT_EQ(form->workspace().format.shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    menuAction(*form, "Windows")->trigger();  // leave the default look for the tests after this one
}

TEST(MainForm, SizeMemoHeightAndWarehouseOfTheLastRun)
{
    Fixture fixture(generateSampleArticles(3, 4));
    {
        auto form = fixture.start();
        // Size, memo height and the chosen warehouse are each to come back after the restart.
        form->resize(860, 540);
        auto *memo = form->findChild<QWidget *>(QStringLiteral("ProtokollMemo"));
        memo->setVisible(true);
        auto *splitter = form->findChild<QSplitter *>(QStringLiteral("Splitter1"));
        // The first event pass lays out the splitter so its height is real; the second applies the
        // new sizes, giving the memo 120 px.
        QApplication::processEvents();
        splitter->setSizes({splitter->height() - 120, 120});
        QApplication::processEvents();
        ASSERT_EQ(memo->height(), 120);
        // Checking the warehouse 3 item switches to that warehouse.
        menuAction(*form, "Didur 3")->setChecked(true);
        form->close();
    }
    auto form = fixture.start();
    EXPECT_EQ(form->size(), QSize(860, 540));
    EXPECT_EQ(form->workspace().files.alagernr, 3);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvell Tessaro 1.0 - Didur 3"));
    // Warehouse 3 has no file yet, so its list is empty.
    EXPECT_EQ(form->articleModel()->rowCount(), 0) << "warehouse 3 has no articles yet";
    auto *memo = form->findChild<QWidget *>(QStringLiteral("ProtokollMemo"));
    memo->setVisible(true);
    QApplication::processEvents();
    // The memo's height returns once it is shown again.
    EXPECT_EQ(memo->height(), 120);
    // Leave warehouse 1 checked for the tests after this one.
    menuAction(*form, "Didur 1")->setChecked(true);
    form->close();
}

TEST(MainForm, RedRowDaysAreSetKeptAndTheAboutWindowShowsTheVersion)
{
    Fixture fixture(generateSampleArticles(2, 1));
    {
        auto form = fixture.start();
        EXPECT_EQ(form->workspace().listOptions.tageBisRot, 30);
        // The days window already exists before its menu item is used.
        auto *days = form->findChild<QDialog *>(QStringLiteral("AnzahlderTageForm"));
        ASSERT_TRUE(days);
        auto *edit = days->findChild<QSpinBox *>(QStringLiteral("TageEd"));
        // Typed beyond the range, the field keeps to 1..10000; Cancel changes nothing.
        for (const auto &[typed, button] : {std::pair{"99999", "AbbrechenBtn"}, {"12", "OKBtn"}}) {
            // Structured bindings cannot be captured by a C++17 lambda, so typed and button are
            // copied into init-captures; parenting the timer to days drops it if the window goes
            // away.
            QTimer::singleShot(0, days, [days, edit, typed = typed, button = button] {
                EXPECT_TRUE(QTest::qWaitFor([days] { return days->isVisible(); }, 5000));
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(typed));
                EXPECT_LE(edit->value(), 10000);
                days->findChild<QPushButton *>(QLatin1String(button))->click();
            });
            menuAction(*form, "Anzahl der Tage einstellen, bis die Zeile rot hinterlegt wird...")->trigger();
        }
        EXPECT_EQ(form->workspace().listOptions.tageBisRot, 12);
        form->close();
    }
    auto form = fixture.start();
    EXPECT_EQ(form->workspace().listOptions.tageBisRot, 12);

    // The about window is made at start; its Version label reads "1.0".
    auto *about = form->findChild<QDialog *>(QStringLiteral("AboutBox"));
    ASSERT_TRUE(about);
    QTimer::singleShot(0, about, [about] {
        EXPECT_TRUE(QTest::qWaitFor([about] { return about->isVisible(); }, 5000));
        EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("Version"))->text(), QStringLiteral("1.0"));
        // When MORVANE_SCREENSHOTS names a folder, about.png is written there before closing.
        if (const QByteArray dir = qgetenv("MORVANE_SCREENSHOTS"); !dir.isEmpty())
            about->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/about.png"));
        about->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    menuAction(*form, "Über das Programm...")->trigger();
}

TEST(MainForm, FocusReturnsToTheScanFieldAfterReadingTheProtocol)
{
    Fixture fixture(generateSampleArticles(2, 1));
    auto form = fixture.start();
    // Timer3 is the timer armed while the protocol memo is in use.
    auto *timer = form->findChild<QTimer *>(QStringLiteral("Timer3"));
    auto *memo = form->findChild<QPlainTextEdit *>(QStringLiteral("ProtokollMemo"));
    ASSERT_TRUE(timer && memo);
    memo->setVisible(true);
    QApplication::processEvents();

    // Clicking into the memo arms a 5000 ms timer.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    // Working in the list keeps the focus there.
    QTest::mouseClick(form->articleView()->viewport(), Qt::LeftButton, {}, form->articleView()->visualRect(form->articleModel()->index(0, 1)).center());
    EXPECT_FALSE(timer->isActive());
    // A key in the memo arms the timer again with the same interval.
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
}

TEST(MainForm, AllFunctionsAreShownOnlyAfterTheAdministratorPassword)
{
    Fixture fixture(generateSampleArticles(2, 1));
    auto form = fixture.start();
    // Set straight in the options, so the password window has something to compare with.
    form->workspace().options.adminPassword = QStringLiteral("geheim");
    QAction *all = menuAction(*form, "Alle Funktionen anzeigen");
    QAction *hidden = menuAction(*form, "Packliste drucken...");
    ASSERT_TRUE(all && hidden);
    auto *pass = form->findChild<QDialog *>(QStringLiteral("AdminPassForm"));
    ASSERT_TRUE(pass);
    // The wrong password first, then the right one.
    for (const char *typed : {"falsch", "geheim"}) {
        // Runs inside the password window's loop: types the password, queues the check for a
        // message box, then accepts.
        QTimer::singleShot(0, pass, [pass, typed] {
            EXPECT_TRUE(QTest::qWaitFor([pass] { return pass->isVisible(); }, 5000));
            QTest::keyClicks(pass->findChild<QLineEdit *>(QStringLiteral("Edit1")), QString::fromLatin1(typed));
            // A wrong password is answered by a message box after the window.
            QTimer::singleShot(0, [typed] {
                const bool wrong = QLatin1String(typed) != QLatin1String("geheim");
                EXPECT_EQ(QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
                                          wrong ? 5000 : 500),
                          wrong)
                    << typed;
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->accept();
            });
            pass->accept();
        });
        all->trigger();
        const bool right = QLatin1String(typed) == QLatin1String("geheim");
        // The menu item is checked and the hidden item shown only after the right password.
        EXPECT_EQ(all->isChecked(), right) << typed;
        EXPECT_EQ(hidden->isVisible(), right) << typed;
    }
    // Unchecking goes through without the password window.
    all->trigger();
    EXPECT_FALSE(hidden->isVisible()) << "hiding again needs no password";
}

TEST(MainForm, LogoutMinutesAreSetAndKept)
{
    Fixture fixture(generateSampleArticles(2, 1));
    {
        auto form = fixture.start();
        // Five minutes by default.
        EXPECT_EQ(form->userActions()->autoLogout().minutes, 5);
        auto *minutes = form->findChild<QDialog *>(QStringLiteral("MinutenForm"));
        ASSERT_TRUE(minutes);
        // Selects the field's text so typing replaces the 5 rather than adding to it.
        QTimer::singleShot(0, minutes, [minutes] {
            EXPECT_TRUE(QTest::qWaitFor([minutes] { return minutes->isVisible(); }, 5000));
            auto *edit = minutes->findChild<QSpinBox *>(QStringLiteral("MinutenEd"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("7"));
            minutes->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        menuAction(*form, "Minutenanzahl zum Abmelden einstellen...")->trigger();
        EXPECT_EQ(form->userActions()->autoLogout().minutes, 7);
        // Timer8 takes the new value at once: 7 minutes is 420000 ms.
        EXPECT_EQ(form->findChild<QTimer *>(QStringLiteral("Timer8"))->interval(), 7 * 60000);
        form->close();
    }
    auto form = fixture.start();
    EXPECT_EQ(form->userActions()->autoLogout().minutes, 7);
}

TEST(MainForm, ReorderedColumnsShowTheSameValuesAfterARestart)
{
    // One article whose Artikel Nr. and Barcode differ, so swapped columns would show swapped
    // values.
    Fixture fixture({test::makeArticle(u"Mutter"_qs, {{ArtikelNr, u"A-7"_qs}, {Barcode, u"4001"_qs}})});
    {
        auto form = fixture.start();
        // Move "Artikel Nr." one down in the reorder dialog and confirm.
        QTimer::singleShot(0, [] {
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            // Moves the selected entry "Artikel Nr." one place down, past "Barcode"; the accept is
            // queued to run in the dialog's own loop.
            dialog->findChild<QPushButton *>(QStringLiteral("NachUntenBtn"))->click();
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        menuAction(*form, "Spalten umsortieren...")->trigger();
        form->close();
    }
    auto form = fixture.start();
    const auto *model = form->articleModel();
    // After the restart the titles are swapped and each cell still holds the value of its title,
    // so the data moved with the header.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Barcode"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Artikel Nr."));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("4001"));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("A-7"));
}

TEST(MainForm, ColumnWidthsAreAskedBeforeTheWritePhaseAndTheWindowKeepsItsSize)
{
    Fixture fixture(generateSampleArticles(3, 4));
    auto form = fixture.start();
    const QString marker = fixture.data.filePath(QStringLiteral("lagerschreibe.dat"));
    bool markerWhileOpen = true;
    QSize keptSize;
    // Queues the dialog's handling, then opens it; the handler records whether the write marker
    // exists while the dialog is open and the size it opened at, may resize it, puts a width for
    // the first row and accepts. Capturing locals by reference holds because the trigger blocks
    // until the handler has run.
    auto answer = [&](int width, QSize resizeTo) {
        QTimer::singleShot(0, [&, width, resizeTo] {
            auto *dialog = qobject_cast<ui::TSpaltenAusblendenForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            markerWhileOpen = QFile::exists(marker);
            keptSize = dialog->size();
            if (resizeTo.isValid())
                dialog->resize(resizeTo);
            dialog->findChild<QTableWidget *>(QStringLiteral("StringGrid1"))->item(0, 1)->setText(QString::number(width));
            dialog->accept();
        });
        menuAction(*form, "Spalten ausblenden...")->trigger();
    };
    // Width 222 with a resize to 420x380.
    answer(222, QSize(420, 380));
    EXPECT_FALSE(markerWhileOpen) << "no marker while the dialog is open";
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(form->articleView()->columnWidth(0), 222);
    // Reads lager.dat back with default settings: the stored width of field 0 is the 222 just
    // entered.
    const ArticleFileSettings stored =
        ArticleFile::parse(test::readAll(fixture.data.filePath(QStringLiteral("lager.dat"))), ArticleFileSettings()).settings;
    EXPECT_EQ(stored.fieldWidths[0], 222);

    // No resize this time; keptSize shows the dialog reopened at 420x380.
    answer(150, {});
    EXPECT_EQ(keptSize, QSize(420, 380)) << "opened again at the size it was left";
    form->close();
}

TEST(MainForm, EveryWindowIsMadeOnceAtStartAndComesBackWithItsStateOfTheLastRun)
{
    Fixture fixture(generateSampleArticles(3, 1));
    const QSize sortSize(517, 333), valuesSize(703, 517);
    // Counts dialog children whose class name ends in "::" plus the name, so namespaced classes
    // match the bare name.
    auto instancesOf = [](QWidget &form, const QString &className) {
        int count = 0;
        for (const QDialog *d : form.findChildren<QDialog *>())
            count += QString::fromLatin1(d->metaObject()->className()).endsWith(QStringLiteral("::") + className);
        return count;
    };
    {
        auto form = fixture.start();
        ui::WindowRegistry &windows = form->windows();
        // Windows of every area are there before any menu item was used.
        for (const char *name : {"TAdminForm", "TNeuerArtikelForm", "TSortSpalteForm", "TTranslateForm", "TSearchForm",
                                 "TKundenForm", "TKasseForm", "TRechnungsForm", "TAboutBox", "TEinloggenForm"})
            EXPECT_TRUE(windows.window(QLatin1String(name))) << name;
        // Each window the registry made exists exactly once as a child.
        for (const QString &name : windows.made())
            EXPECT_EQ(instancesOf(*form, name), 1) << name.toStdString();

        // The menu item shows the one window each time; its size is kept.
        QDialog *sort = windows.window(QStringLiteral("TSortSpalteForm"));
        // Twice through the menu: both times the same registered window is the modal one, resized
        // to 517x333 and closed.
        for (int time = 0; time < 2; ++time) {
            QTimer::singleShot(0, form.get(), [sort, sortSize] {
                EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
                EXPECT_EQ(QApplication::activeModalWidget(), sort);
                sort->resize(sortSize);
                sort->reject();
            });
            menuAction(*form, "Spalten umsortieren...")->trigger();
        }
        EXPECT_EQ(instancesOf(*form, QStringLiteral("TSortSpalteForm")), 1);

        // A window its area made keeps its state the same way.
        QDialog *values = windows.window(QStringLiteral("TWerteAddierenForm"));
        ASSERT_TRUE(values);
        values->resize(valuesSize);
        values->open();
        values->reject();
        form->close();
    }
    auto form = fixture.start();
    // Both sizes come back from the window-state file after the restart.
    EXPECT_EQ(form->windows().window(QStringLiteral("TSortSpalteForm"))->size(), sortSize);
    EXPECT_EQ(form->windows().window(QStringLiteral("TWerteAddierenForm"))->size(), valuesSize);
}

TEST(MainForm, JournalInventoryAndPrintoutWindowsAreShownAgainInsteadOfRebuilt)
{
    Fixture fixture(generateSampleArticles(3, 1));
    // Same class-name count as in the test before, taking a C string.
    auto instancesOf = [](QWidget &form, const char *className) {
        int count = 0;
        for (const QDialog *d : form.findChildren<QDialog *>())
            count += QString::fromLatin1(d->metaObject()->className()).endsWith(u"::"_qs + QLatin1String(className));
        return count;
    };
    // Each window with the way the user opens it and a size to come back with.
    struct Case {
        const char *className;
        std::function<void(ui::TMainForm &)> open;
        QSize size;
    };
    // Makes an opener that triggers the menu item with the given caption.
    auto item = [](const char *caption) {
        return [caption](ui::TMainForm &form) { menuAction(form, caption)->trigger(); };
    };
    const Case cases[] = {
        {"TBuchungenForm", item("Buchungen drucken"), {1111, 707}},
        {"TInventurForm", item("Inventur..."), {1301, 623}},
        {"TVerbrauchForm", item("Verbrauch aller Artikel in den letzten xx Tagen in die x. freie Spalte eintragen..."),
         {433, 211}},
        {"TBesteKundenForm", item("Kunden mit den meisten Buchungen auflisten..."), {401, 377}},
        {"TProtokollDruckenForm", item("Protokoll drucken"), {455, 233}},
        {"TZugangForm", item("Zugänge/Abgänge drucken..."), {466, 388}},
        {"TDruckRandForm",
         [](ui::TMainForm &form) {
             // From a window two levels down, as its "Druckrand..." button does.
             ui::editMargin(form.windows().window(u"TBuchungenForm"_qs), form.workspace().translator);
         },
         {301, 155}},
        {"TBuchSpaltenAusblendenForm",
         [](ui::TMainForm &form) {
             // Opens the journal's table, runs its column-hiding handler, then releases the table
             // again, so the window opens as it would from the journal.
             ui::TBuchungForm *journal = form.journalActions()->journalForm();
             journal->reopen(false);
             journal->SpaltenAusblenden1Click();
             journal->releaseTable();
         },
         {422, 566}},
    };
    {
        auto form = fixture.start();
        ui::WindowRegistry &windows = form->windows();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.className);
            QDialog *window = windows.window(QLatin1String(c.className));
            ASSERT_TRUE(window) << "made before any menu item was used";
            // Opened twice; it is resized only the first time, and each time the shown dialog must
            // be the registered one.
            for (int time = 0; time < 2; ++time) {
                QWidget *shown = nullptr;
                // shown is filled in by the timer while c.open blocks, then read after it returns.
                QTimer::singleShot(0, form.get(), [&shown, &c, time] {
                    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
                    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    shown = dialog;
                    if (!dialog)
                        return;
                    if (time == 0)
                        dialog->resize(c.size);
                    dialog->reject();
                });
                c.open(*form);
                EXPECT_EQ(shown, window) << "time " << time;
            }
            EXPECT_EQ(instancesOf(*form, c.className), 1);
            EXPECT_EQ(window->size(), c.size) << "shown again at the size it was left";
        }

        // The count holds no article rows while hidden and is made afresh
        // from the list as it is when shown again.
        auto *inventur = windows.get<ui::TInventurForm>(u"TInventurForm"_qs);
        EXPECT_TRUE(inventur->rows().empty());
        form->workspace().articles.push_back(test::makeArticle(u"neu"_qs, {{Menge, u"2"_qs}}));
        int counted = -1;
        QTimer::singleShot(0, form.get(), [&counted, inventur] {
            EXPECT_TRUE(QTest::qWaitFor([inventur] { return inventur->isVisible(); }, 5000));
            counted = inventur->List->rowCount();
            inventur->reject();
        });
        menuAction(*form, "Inventur...")->trigger();
        EXPECT_EQ(counted, int(form->workspace().articles.size()));
        EXPECT_EQ(counted, 4);
        form->close();
    }
    // After the restart each window comes back at its size from the last run.
    auto form = fixture.start();
    for (const Case &c : cases)
        EXPECT_EQ(form->windows().window(QLatin1String(c.className))->size(), c.size) << c.className;
}

TEST(MainForm, QuantityFieldsShowAndTakeTheProgramsDecimalSeparator)
{
    Fixture fixture(generateSampleArticles(2, 1));
    auto form = fixture.start();
    // Forces the decimal comma for both boxes.
    menuAction(*form, "Deutsches Datums und Zahlenformat immer verwenden (System Einstellungen gelten nicht)")
        ->setChecked(true);
    // The booking panel's quantity and the quantity window's, made at start.
    QDoubleSpinBox *boxes[] = {
        form->findChild<QWidget *>(QStringLiteral("BookingPanel"))->findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd")),
        form->windows().window(QStringLiteral("TMengeForm"))->findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd"))};
    // Each box takes "12,50" and "12.50" alike as 12.5 and shows "12,50".
    for (QDoubleSpinBox *box : boxes) {
        ASSERT_TRUE(box);
        // Two decimals so the shown text is "12,50" and not a rounded form.
        box->setDecimals(2);
        for (const char *typed : {"12,50", "12.50"}) {
            box->setValue(1);
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(typed));
            // Makes the box read the typed text now, without waiting for focus to leave it.
            box->interpretText();
            EXPECT_EQ(box->value(), 12.5) << typed;
            EXPECT_EQ(box->text(), QStringLiteral("12,50")) << typed;
        }
    }
    // Turns the German format off again once both boxes are checked.
    menuAction(*form, "Deutsches Datums und Zahlenformat immer verwenden (System Einstellungen gelten nicht)")
        ->setChecked(false);
}

namespace {

// Runs `handle` on the next modal window once it shows.
void whenModal(std::function<void(QWidget *)> handle)
{
    // Queued so it runs once the caller has entered the modal window's loop; waits up to 5 s and
    // skips handle if no modal window appeared.
    QTimer::singleShot(0, [handle = std::move(handle)] {
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        if (QWidget *modal = QApplication::activeModalWidget())
            handle(modal);
    });
}

}  // namespace

TEST(MainForm, RenamedColumnKeepsItsTitleAfterARestart)
{
    Fixture fixture(generateSampleArticles(3, 1));
    {
        auto form = fixture.start();
        // Local scripted prompter; the window's own is kept so it can be restored before this
        // scope ends.
        base::ScriptedPrompter scripted;
        base::Prompter *shown = form->workspace().prompter;
        form->workspace().prompter = &scripted;
        scripted.expectInform(1);  // "Bitte schließen Sie das Programm und starten Sie es erneut!"
        whenModal([](QWidget *dialog) {
            auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
            ASSERT_TRUE(grid);
            // Row 6 of the grid holds the Hersteller title; its second column takes the new name.
            ASSERT_EQ(grid->item(6, 0)->text(), QStringLiteral("Hersteller"));
            grid->item(6, 1)->setText(QStringLiteral("Produzent"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        menuAction(*form, "Spalten umbennen...")->trigger();
        EXPECT_TRUE(scripted.finished() && scripted.failures().isEmpty()) << scripted.failures().join(u'\n').toStdString();
        // Put back before the scripted prompter goes out of scope.
        form->workspace().prompter = shown;
        form->close();
    }
    auto form = fixture.start();
    // The renamed title comes back at the Hersteller column after the restart.
    EXPECT_EQ(form->articleModel()->headerData(1 + Hersteller, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Produzent"));
}

TEST(MainForm, LoginWindowsCheckMarkIsItsOwnAcrossARestart)
{
    Fixture fixture(generateSampleArticles(3, 1));
    {
        // An older version kept every dialog's "CheckBox1" in the main
        // window's section as well; the last one written won.
        QSettings ini(ui::WindowStateStorage::filePath(), QSettings::IniFormat);
        // Written straight into the window-state file, where the main window's section could hand
        // it to every dialog's CheckBox1.
        ini.setValue(QStringLiteral("MainForm/Control/CheckBox1"), true);
    }
    // The login window's check box and the article-hiding window's box share the object name
    // CheckBox1.
    auto loginBox = [](ui::TMainForm &form) { return form.userActions()->EinloggenForm()->CheckBox1; };
    auto hidingBox = [](ui::TMainForm &form) {
        return form.articleActions()->AusblendenForm()->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    };
    {
        auto form = fixture.start();
        // The stray key checks neither box.
        EXPECT_FALSE(loginBox(*form)->isChecked());
        ASSERT_TRUE(hidingBox(*form));
        EXPECT_FALSE(hidingBox(*form)->isChecked()) << "the article field stays shown";
        // Checked here, it must come back checked on the login window only.
        loginBox(*form)->setChecked(true);
        form->close();
    }
    {
        auto form = fixture.start();
        EXPECT_TRUE(loginBox(*form)->isChecked());
        EXPECT_FALSE(hidingBox(*form)->isChecked());
        loginBox(*form)->setChecked(false);  // as the tests after this one expect it
        form->close();
    }
}

TEST(MainForm, FirstFreeColumnPresetIsThereAfterARestart)
{
    Fixture fixture(generateSampleArticles(3, 1));
    {
        auto form = fixture.start();
        // Enters "Regal 7" as the preset; the accept is queued to run in the input dialog's loop.
        whenModal([](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            ASSERT_TRUE(input);
            input->setTextValue(QStringLiteral("Regal 7"));
            QMetaObject::invokeMethod(input, "accept", Qt::QueuedConnection);
        });
        menuAction(*form, "Inhalt der 1. freien Spalte für neue Artikel voreinstellen...")->trigger();
        form->close();
    }
    auto form = fixture.start();
    QString shown;
    // The new-article window, opened by its button, shows the preset in Edit4.
    whenModal([&shown](QWidget *modal) {
        auto *dialog = qobject_cast<ui::TNeuerArtikelForm *>(modal);
        ASSERT_TRUE(dialog);
        shown = dialog->Edit4->currentText();
        dialog->reject();
    });
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("NewArtikelBtn")), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("Regal 7"));
    // Emptied again, it stays empty.
    whenModal([](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        ASSERT_TRUE(input);
        input->setTextValue(QString());
        QMetaObject::invokeMethod(input, "accept", Qt::QueuedConnection);
    });
    menuAction(*form, "Inhalt der 1. freien Spalte für neue Artikel voreinstellen...")->trigger();
    form->close();
    // A temporary window from a third start, destroyed at the end of this statement, reads back
    // the empty preset.
    EXPECT_TRUE(fixture.start()->articleActions()->editingOptions().firstFreeColumnPreset.isEmpty());
}
