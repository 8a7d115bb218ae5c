/*
 * Drives the main window through its search, calculation, expiry and stock menus on a temporary
 * data folder, then checks the widgets and the article file written back to disk. Window writes
 * the articles with a workspace and opens the form on that folder with -setpath. It also reads the
 * saved file back and reads or sets the table selection. A modal dialog blocks inside trigger(),
 * so each test first arms whenModal or answerMessageBoxes, whose polling timer fires inside the
 * dialog's own event loop, and only then triggers the menu item.
 */
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/calculation_forms.h"
#include "ui/articles/expiry_forms.h"
#include "ui/articles/search_actions.h"
#include "ui/articles/search_forms.h"

#include "support/temp_workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

// The main window on a data folder holding `list`, with German number and
// date formats.
struct Window {
    // `beforeStart` runs with the per-user folders in place, before the
    // window is created.
    explicit Window(const ArticleList &list, const std::function<void()> &beforeStart = {})
    {
        // Both variables point into userHome, so each Window reads and writes per-user data and
        // settings in a fresh folder. beforeStart runs after this so that what it saves lands
        // there too.
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", userHome.path().toUtf8());
        if (beforeStart)
            beforeStart();
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        // All three workspace folders are the same data folder, given with a trailing '/'.
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = list;
        // The file has to exist before the form starts, because the form loads the folder named
        // after -setpath.
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        form->show();
        // Waits up to 10 s for the title to contain " - ", which is taken as the sign that the
        // data folder is loaded; the format below is set only after that point.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        // The tests write decimals with a comma ("2,5", "16,5") and dates as dd.MM.yyyy, which
        // matches this format.
        form->workspace().format = base::FormatSettings::german();
        actions = form->searchActions();
    }

    // Parses lager.dat from disk on every call, so it sees only what the form has saved, not
    // in-memory edits. It returns one entry per article in file order: the name when field < 0,
    // otherwise that column.
    std::vector<QString> onDisk(int field) const
    {
        std::vector<QString> out;
        for (const Article &a :
             ArticleFile::parse(test::readAll(data.filePath(QStringLiteral("lager.dat"))), ArticleFileSettings())
                 .articles)
            out.push_back(field < 0 ? a.name : a.field(field));
        return out;
    }
    QAction *item(const char *caption) const
    {
        // Actions are looked up by the object name ui::menuItemName derives from the caption, so a
        // caption that differs by one character gives null.
        return form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
    }
    // Holds only fully selected rows, sorted, so comparisons do not depend on the order they were
    // selected in; an empty vector means nothing is selected.
    std::vector<int> selected() const
    {
        std::vector<int> rows;
        for (const QModelIndex &i : form->articleView()->selectionModel()->selectedRows())
            rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Clears first, so the given rows replace the selection. The current index is left alone,
    // which is why the tests for Weitersuchen and the batch number also call setCurrentIndex.
    void select(std::initializer_list<int> rows) const
    {
        auto *sel = form->articleView()->selectionModel();
        sel->clearSelection();
        for (int row : rows)
            sel->select(form->articleModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Declared before form, so the form is destroyed before either folder is removed.
    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<ui::TMainForm> form;
    // Owned by the form; valid only while form lives.
    ui::SearchActions *actions = nullptr;
};

using Texts = std::vector<QString>;

// Runs `act` once the modal window `dialog` (or, when null, any message box)
// is up; the caller then starts what opens it.
void whenModal(QWidget *dialog, std::function<void(QWidget *)> act)
{
    // Polls every 10 ms. Because QDialog::exec and QMessageBox run a nested event loop, the timer
    // keeps firing while the caller is blocked in trigger(). With a dialog given, it waits until
    // that exact widget is the visible modal one; with null, any QMessageBox counts.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, dialog, act] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool ready =
            dialog ? (modal == dialog && dialog->isVisible()) : qobject_cast<QMessageBox *>(modal) != nullptr;
        if (!ready)
            return;
        // Stopped and scheduled for deletion before act runs. If act opens another modal window
        // (as in the expiry test), this timer cannot fire again and run act twice.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}

// Answers the next message boxes in order, remembering their texts.
void answerMessageBoxes(std::vector<QMessageBox::StandardButton> buttons, QStringList *texts)
{
    // An empty list ends the chain; each handler arms the watcher for the next box before it
    // clicks.
    if (buttons.empty())
        return;
    whenModal(nullptr, [buttons, texts](QWidget *w) mutable {
        auto *box = qobject_cast<QMessageBox *>(w);
        // Recorded as "title|text", the form the tests compare against.
        texts->append(box->windowTitle() + u'|' + box->text());
        const QMessageBox::StandardButton button = buttons.front();
        buttons.erase(buttons.begin());
        // Armed before the click, because the click can open the next box at once, and that box
        // would block before a later call could arm anything. With {Yes, No}, the first box gets
        // Yes and the second gets No.
        answerMessageBoxes(buttons, texts);
        box->button(button)->click();
    });
}

// Does nothing unless MORVANE_SCREENSHOTS is set; the picture is saved as <that
// folder>/<name>.png.
void screenshot(QWidget *w, const char *name)
{
    const QByteArray dir = qgetenv("MORVANE_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

// The "Berechnungen" action itself is hidden, so items inside its menu are only checked to be in
// that menu. Each other listed item must be hidden on its own, while the stock reset stays visible
// and the search has Ctrl+F.
TEST(SearchWindows, MenuItemsCarryTheirCaptionsAndAreHiddenAsDelivered)
{
    Window w({});
    // The menu "Berechnungen" is hidden as a whole; the other items one by one.
    const std::pair<const char *, bool> items[] = {
        {"Produkt aus zwei Spalten bilden...", true},
        {"Gesamtsumme aus einer Spalte bilden...", true},
        {"Gesamtmenge aller markierten Artikel berechnen...", true},
        {"Werte (z.B. Menge) von Artikeln mit gleichem Wert in einer Spalte (z.B. Artikelnummer) addieren...", true},
        {"Wert des Bestandes anzeigen...", true},
        {"Verkaufswert aller Waren berechnen...", true},
        {"Preise der markierten Artikel anpassen...", true},
        {"Chargennummer erzeugen", false},
        {"Chargennr. erzeugen", false},
        {"Menge aller Chargen des Artikels anzeigen...", false},
        {"Gesamtmengen aller Chargen in die 5. freie Spalte eintragen...", false},
        {"Haltbarkeitsdatum berechnen", false},
        {"Haltbarkeitsdaten überprüfen...", false},
        {"Weitersuchen", false},
    };
    QAction *calculations = w.form->findChild<QAction *>(QStringLiteral("Berechnungen1Action"));
    ASSERT_TRUE(calculations);
    EXPECT_FALSE(calculations->isVisible());
    for (const auto &[caption, inCalculations] : items) {
        QAction *a = w.item(caption);
        ASSERT_TRUE(a) << caption;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption));
        if (inCalculations)
            EXPECT_TRUE(calculations->menu()->actions().contains(a)) << caption;
        else
            EXPECT_FALSE(a->isVisible()) << caption;
    }
    EXPECT_TRUE(w.item("Alle Bestände auf 0 setzen")->isVisible());
    EXPECT_EQ(w.item("Suche")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

// Milchhof is a manufacturer, so a name-only search for lower-case "milch" hits Milch and
// Vollmilch but not Brot. The first hit is selected at once.
TEST(SearchWindows, SearchListsHitsAndAClickOrWeitersuchenSelects)
{
    Window w({makeArticle(s("Milch"), {{ArtikelNr, s("17")}}), makeArticle(s("Brot"), {{Hersteller, s("Milchhof")}}),
              makeArticle(s("Vollmilch"), {{ArtikelNr, s("18\n19")}}), makeArticle(s("Käse"))});
    ui::TSearchForm *search = w.actions->SearchForm();
    ui::TSuchErgebnisseForm *results = w.actions->SuchErgebnisseForm();
    QStringList tillNumbers;
    // Collects every number the form sends on for a clicked result.
    w.actions->tillInput = [&](const QString &number) { tillNumbers << number; };

    whenModal(search, [&](QWidget *) {
        EXPECT_EQ(search->SpaltenCombo->itemText(0), s("Alle Spalten"));
        EXPECT_EQ(search->SpaltenCombo->itemText(1), s("Artikelbezeichnung"));
        search->SpaltenCombo->setCurrentIndex(1);  // the name only
        QTest::keyClicks(search->Edit1, s("milch"));
        search->accept();
    });
    // Returns only after the whenModal handler has accepted the dialog.
    w.item("Suche")->trigger();
    EXPECT_EQ(w.selected(), (std::vector<int>{0}));
    ASSERT_TRUE(results->isVisible());
    ASSERT_EQ(results->model()->rowCount(), 2);
    screenshot(results, "search_results");
    const QModelIndex second = results->model()->index(1, 0);
    EXPECT_EQ(results->model()->data(second, Qt::DisplayRole).toString(), s("Vollmilch"));
    // Clicking result 1 selects table row 2, and only the first line of its article number
    // "18\n19" is passed on.
    emit results->ResultView->clicked(second);
    EXPECT_EQ(w.selected(), (std::vector<int>{2}));
    EXPECT_EQ(tillNumbers, QStringList{s("18")});

    // "Weitersuchen" goes on below the selection and stops after the last hit.
    w.select({0});
    // Weitersuchen continues from the current index, so that index is moved to row 0 as well: the
    // next hit is row 2, and one more step past the last hit leaves nothing selected.
    w.form->articleView()->setCurrentIndex(w.form->articleModel()->index(0, 0));
    w.item("Weitersuchen")->trigger();
    EXPECT_EQ(w.selected(), (std::vector<int>{2}));
    w.item("Weitersuchen")->trigger();
    EXPECT_TRUE(w.selected().empty());
    results->close();

    // All columns, at the beginning of the field only: "Milchhof" but not "Vollmilch".
    whenModal(search, [&](QWidget *) {
        EXPECT_EQ(search->SpaltenCombo->currentIndex(), 1) << "the previous choice is kept";
        search->SpaltenCombo->setCurrentIndex(0);
        search->FieldhastostartCheck->setChecked(true);
        search->accept();
    });
    w.item("Suche")->trigger();
    ASSERT_EQ(results->model()->rowCount(), 2);
    EXPECT_EQ(results->model()->data(results->model()->index(1, 0), Qt::DisplayRole).toString(), s("Brot"));
}

// With the list option off, repeating the same text steps through the hits (rows 0, then 2) and
// opens no window. A different text starts again from the top. Upper and lower case match alike.
TEST(SearchWindows, ScanFieldSearchJumpsOrListsAsTheOptionSays)
{
    Window w({makeArticle(s("Milch")), makeArticle(s("Brot")), makeArticle(s("Vollmilch"))});
    QAction *listAll = w.item("Suchergebnisfenster anzeigen, nicht nur zum 1. Treffer springen");
    ASSERT_TRUE(listAll && listAll->isChecked());
    listAll->setChecked(false);
    w.actions->scanSearch(s("MILCH"));
    EXPECT_EQ(w.selected(), (std::vector<int>{0}));
    w.actions->scanSearch(s("MILCH"));
    EXPECT_EQ(w.selected(), (std::vector<int>{2}));
    w.actions->scanSearch(s("brot"));
    EXPECT_EQ(w.selected(), (std::vector<int>{1})) << "another text starts at the top";
    EXPECT_FALSE(w.actions->SuchErgebnisseForm()->isVisible());

    // With the option back on, the same search lists both milch rows in the results window
    // instead.
    listAll->setChecked(true);
    w.actions->scanSearch(s("milch"));
    EXPECT_TRUE(w.actions->SuchErgebnisseForm()->isVisible());
    EXPECT_EQ(w.actions->SuchErgebnisseForm()->model()->rowCount(), 2);
}

// Each of the three rows of combos starts as free column 3 = free column 1 × free column 2,
// unchecked. Checking row 0 turns A's 2,5 × 4 into "10,00". B's empty second factor gives "0". The
// choice is kept in productEnabled[0].
TEST(SearchWindows, ProductsStartAsFreeColumnsAndAreSaved)
{
    Window w({makeArticle(s("A"), {{FreieSpalte1, s("2,5")}, {FreieSpalte2, s("4")}}),
              makeArticle(s("B"), {{FreieSpalte1, s("3")}, {FreieSpalte2, s("")}})});
    ui::TProduktBerechnenForm *products = w.actions->ProduktBerechnenForm();
    whenModal(products, [&](QWidget *) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(products->Combos[std::size_t(3 * row)]->currentText(), s("Freie Spalte 3"));
            EXPECT_EQ(products->Combos[std::size_t(3 * row + 1)]->currentText(), s("Freie Spalte 1"));
            EXPECT_EQ(products->Combos[std::size_t(3 * row + 2)]->currentText(), s("Freie Spalte 2"));
            EXPECT_FALSE(products->ProduktCheck[std::size_t(row)]->isChecked());
        }
        products->ProduktCheck[0]->setChecked(true);
        products->accept();
    });
    w.item("Produkt aus zwei Spalten bilden...")->trigger();
    EXPECT_EQ(w.onDisk(FreieSpalte3), (Texts{s("10,00"), s("0")}));
    EXPECT_TRUE(w.form->workspace().options.productEnabled[0]);
}

TEST(SearchWindows, PriceAdjustmentOfTheMarkedIsSavedAndTheStockValueFollows)
{
    Window w({makeArticle(s("A"), {{Menge, s("2")}, {EkPreis, s("10")}, {VkPreis, s("15")}, {Wert, s("20,00")}}),
              makeArticle(s("B"), {{Menge, s("1")}, {EkPreis, s("10")}, {VkPreis, s("15")}, {Wert, s("10,00")}}),
              makeArticle(s("C"), {{Menge, s("3")}, {EkPreis, s("10")}, {VkPreis, s("15")}, {Wert, s("30,00")}})});
    ui::TPreiseAnpassenForm *prices = w.actions->PreiseAnpassenForm();
    // Only rows 0 and 2 are marked, so B must stay unchanged on disk.
    w.select({0, 2});
    whenModal(prices, [&](QWidget *) {
        prices->CheckBox1->setChecked(true);
        prices->EKProzEd->setValue(10);
        prices->CheckBox2->setChecked(true);
        prices->VKProzED->setValue(20);
        prices->CheckBox3->setChecked(true);
        prices->VKProzEKEd->setValue(50);
        // Confirms through the button named OKBtn rather than calling accept().
        QTest::mouseClick(prices->findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    w.item("Preise der markierten Artikel anpassen...")->trigger();
    // Purchase price 10 + 10 % = 11. The saved selling price 16,5 equals 11 × 1,5 from the third
    // option, not 15 + 20 % = 18. Value follows quantity × purchase price: 2 × 11 = 22,00 and 3 ×
    // 11 = 33,00.
    EXPECT_EQ(w.onDisk(EkPreis), (Texts{s("11"), s("10"), s("11")}));
    EXPECT_EQ(w.onDisk(VkPreis), (Texts{s("16,5"), s("15"), s("16,5")}));
    EXPECT_EQ(w.onDisk(Wert), (Texts{s("22,00"), s("10,00"), s("33,00")}));
    EXPECT_EQ(w.selected(), (std::vector<int>{0, 2})) << "the marks stay for the next step";

    ui::TWertdesBestandesForm *value = w.actions->WertdesBestandesForm();
    QString shown;
    whenModal(value, [&](QWidget *) {
        shown = value->Memo1->toPlainText();
        screenshot(value, "stock_value");
        QTest::mouseClick(value->OKBtn, Qt::LeftButton);
    });
    w.item("Wert des Bestandes anzeigen...")->trigger();
    // The stock value sums the per-article lines: 22,00 + 10,00 + 33,00 = 65,00.
    EXPECT_EQ(shown, s("A ; 2 x 11 = 22,00\nB ; 1 x 10 = 10,00\nC ; 3 x 11 = 33,00\n\nWert des Bestandes: 65,00"));
}

// Defaults are key = article number, value = quantity, target = free column 1. Both articles
// numbered 7 get 2 + 3 = 5. Brot's "abc" adds nothing and it is written as "0".
TEST(SearchWindows, GroupSumsAndBatchTotalsAreWrittenForEveryArticle)
{
    Window w({makeArticle(s("Milch"), {{ArtikelNr, s("7")}, {Menge, s("2")}}),
              makeArticle(s("Milch"), {{ArtikelNr, s("7")}, {Menge, s("3")}}),
              makeArticle(s("Brot"), {{ArtikelNr, s("8")}, {Menge, s("abc")}})});
    ui::TWerteAddierenForm *sums = w.actions->WerteAddierenForm();
    whenModal(sums, [&](QWidget *) {
        EXPECT_EQ(sums->KeyCombo->currentIndex(), int(ArtikelNr));
        EXPECT_EQ(sums->ValueCombo->currentIndex(), int(Menge));
        EXPECT_EQ(sums->TargetCombo->currentIndex(), int(FreieSpalte1));
        sums->AddierenCheck->setChecked(true);
        sums->accept();
    });
    w.item("Werte (z.B. Menge) von Artikeln mit gleichem Wert in einer Spalte (z.B. Artikelnummer) addieren...")
        ->trigger();
    EXPECT_EQ(w.onDisk(FreieSpalte1), (Texts{s("5"), s("5"), s("0")}));
    EXPECT_TRUE(w.actions->groupSumRule().enabled);

    QStringList boxes;
    // Armed before the trigger, since the confirmation box blocks inside it; answering Yes lets
    // the batch totals be written.
    answerMessageBoxes({QMessageBox::Yes}, &boxes);
    w.item("Gesamtmengen aller Chargen in die 5. freie Spalte eintragen...")->trigger();
    EXPECT_EQ(w.onDisk(FreieSpalte5), (Texts{s("5"), s("5"), s("0")}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(s("Gesamtmenge aller Chargen eintragen?|")));
    // The confirmation text ends with the target column's name.
    EXPECT_TRUE(boxes[0].endsWith(s("Freie Spalte 5"))) << boxes[0].toStdString();
}

// The defaults are 14 warning days, no check at start and no colour marking. Alt expired
// yesterday, Bald is due in 3 days (a warning), and Lange, 40 days out, is not listed.
TEST(SearchWindows, ExpiryCheckShowsWhatIsDueAndNothingWhenNothingIs)
{
    const QDate today = QDate::currentDate();
    const auto date = [&](int days) { return today.addDays(days).toString(QStringLiteral("dd.MM.yyyy")); };
    Window w({makeArticle(s("Alt"), {{Haltbarkeitsdatum, date(-1)}}),
              makeArticle(s("Bald"), {{Haltbarkeitsdatum, date(3)}}),
              makeArticle(s("Lange"), {{Haltbarkeitsdatum, date(40)}})});
    ui::THaltBarPruefForm *settings = w.actions->HaltBarPruefForm();
    ui::THaltBarShowForm *show = w.actions->HaltBarShowForm();
    QString shown;
    whenModal(settings, [&](QWidget *) {
        EXPECT_EQ(settings->WarnDaysEd->value(), 14);
        EXPECT_FALSE(settings->AutoCheckCheck->isChecked());
        EXPECT_FALSE(settings->MarkColorCheck->isChecked());
        // Armed from inside the settings handler, so it is watching before accept() lets the
        // result window open. Fields are joined by "  ;  ", and empty ones stay as blanks.
        whenModal(show, [&](QWidget *) {
            shown = show->Memo1->toPlainText();
            screenshot(show, "expiry_check");
            QTest::mouseClick(show->OKBtn, Qt::LeftButton);
        });
        settings->accept();
    });
    w.item("Haltbarkeitsdaten überprüfen...")->trigger();
    EXPECT_EQ(shown, s("Bereits abgelaufen:\nAlt  ;    ;    ;  ") + date(-1) + s("\nWarnungen:\nBald  ;    ;    ;  ")
                         + date(3));

    // With two warning days nothing is due but the expired row; with the
    // expired row gone nothing is shown at all.
    settings->WarnDaysEd->setValue(2);
    // Stores the 2-day setting so that the direct call below uses it.
    settings->saveState();
    // Removes Alt only from memory. Bald, 3 days out, is now beyond the 2-day warning, so nothing
    // is due.
    w.form->workspace().articles.erase(w.form->workspace().articles.begin());
    bool opened = false;
    whenModal(show, [&](QWidget *) {
        opened = true;
        show->accept();
    });
    // Runs the check without the settings dialog. The 50 ms wait gives the poll timer time to
    // fire, should the window open at all.
    w.actions->PruefeHaltBarkeit();
    QTest::qWait(50);
    EXPECT_FALSE(opened);
}

// Saves "check at start" before the Window exists, so the form itself opens the result during
// start-up.
TEST(SearchWindows, ExpiryCheckAtStartWhenItIsSetTo)
{
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    QString shown;
    // A bare poll is armed before constructing Window, because the modal window appears while the
    // constructor is still waiting for start-up.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&shown, poll] {
        auto *show = qobject_cast<ui::THaltBarShowForm *>(QApplication::activeModalWidget());
        if (!show)
            return;
        poll->stop();
        poll->deleteLater();
        shown = show->Memo1->toPlainText();
        show->accept();
    });
    poll->start(10);
    i18n::Dictionary dictionary;
    i18n::Translator translator(dictionary);
    Window w({makeArticle(s("Alt"), {{ArtikelNr, s("5")}, {Haltbarkeitsdatum, yesterday}})}, [&] {
        ui::THaltBarPruefForm settings(translator);
        // Written inside beforeStart, after the per-user folders point into the test's own folder.
        settings.setSettings({14, true, false});
        settings.saveState();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    // The article number 5 appears in the second field, and the warnings section is empty.
    EXPECT_EQ(shown, s("Bereits abgelaufen:\nAlt  ;  5  ;    ;  ") + yesterday + s("\nWarnungen:"));
}

// Yes confirms the reset and No keeps the minimums, so both quantities, including -1, become 0
// while 2 and 4 remain. The table still shows B at row 1.
TEST(SearchWindows, StockResetAnsweredYesThenNoKeepsTheMinimums)
{
    Window w({makeArticle(s("A"), {{Menge, s("5")}, {Mindestbestand, s("2")}}),
              makeArticle(s("B"), {{Menge, s("-1")}, {Mindestbestand, s("4")}})});
    QStringList boxes;
    answerMessageBoxes({QMessageBox::Yes, QMessageBox::No}, &boxes);
    w.item("Alle Bestände auf 0 setzen")->trigger();
    EXPECT_EQ(w.onDisk(Menge), (Texts{s("0"), s("0")}));
    EXPECT_EQ(w.onDisk(Mindestbestand), (Texts{s("2"), s("4")}));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], s("Bestände löschen|Wollen Sie wirklich die Bestände von allen Artikeln auf 0 setzen?"));
    EXPECT_EQ(boxes[1], s("Bestände löschen|Sollen die Mindestbestände auch auf 0 gesetzt werden?"));
    EXPECT_EQ(w.form->articleModel()->data(w.form->articleModel()->index(1, 0), Qt::DisplayRole).toString(), s("B"));
}

TEST(SearchWindows, BatchNumberForTheSelectedRow)
{
    // The number is today's date as yyMMdd followed by the first line of the selected article's
    // number ("17"). Brot, not selected, stays empty, and the selection is kept.
    Window w({makeArticle(s("Milch"), {{ArtikelNr, s("17\n18")}}), makeArticle(s("Brot"), {{ArtikelNr, s("8")}})});
    w.select({0});
    w.form->articleView()->setCurrentIndex(w.form->articleModel()->index(0, 0));
    w.item("Chargennummer erzeugen")->trigger();
    EXPECT_EQ(w.onDisk(Chargennr), (Texts{QDate::currentDate().toString(QStringLiteral("yyMMdd")) + s("17"), s("")}));
    EXPECT_EQ(w.selected(), (std::vector<int>{0}));
}

}  // namespace
