// The journal window, its print preview and the journal functions of the
// main window, driven through their controls.
#include "core/articles/article_io.h"
#include "core/transfer/backups.h"
#include "core/booking/journal.h"
#include "core/printing/recording_canvas.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/beste_kunden_form.h"
#include "ui/booking/buch_print_pre_form.h"
#include "ui/booking/buch_spalten_ausblenden_form.h"
#include "ui/booking/buchung_form.h"
#include "ui/booking/journal_actions.h"
#include "ui/booking/kommando_form.h"
#include "ui/booking/buchungen_form.h"
#include "ui/printing/print_settings_forms.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using test::s;
using namespace morvane::booking;

namespace {

// Builds a record indexed by field number, leaving unnamed fields at their defaults, and appends
// it. The fatal assertion only leaves this helper, not the calling test.
void addRecord(app::Workspace &ws, std::initializer_list<std::pair<int, const char *>> fields)
{
    JournalRecord r;
    for (const auto &[f, v] : fields)
        r[std::size_t(f)] = s(v);
    ASSERT_TRUE(appendJournalRecord(ws, r).ok);
}

// Runs `check` on the next modal window once it shows, then closes it.
void onNextModal(std::function<void(QWidget *)> check)
{
    // Queued with a zero delay so it runs once an event loop spins, normally inside the modal
    // window's own `exec`. It waits up to 5 seconds for a modal window. `accept` is queued so that
    // the window closes only after `check` has returned.
    QTimer::singleShot(0, [check] {
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        check(w);
        QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
    });
}

// Fixture with German formats, one saved article and four journal records in this order: Zange
// (Kunde A, K2), Hammer (Kunde AB, K3), Schraube (kunde a, K1) and Dübel (no date, no customer,
// K0). It ends with the journal window reopened and shown.
struct JournalWindow : ::testing::Test {
    JournalWindow()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {test::makeArticle(s("Schraube"), {{articles::Menge, s("3")}})};
        EXPECT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
        addRecord(ws(), {{JKind, "-"}, {JArticle, "Zange"}, {JDate, "01.12.2026"}, {JCustomer, "Kunde A"},
                         {JCostcenter, "K2"}});
        addRecord(ws(), {{JKind, "+"}, {JArticle, "Hammer"}, {JDate, "05.12.2026"}, {JCustomer, "Kunde AB"},
                         {JCostcenter, "K3"}});
        addRecord(ws(), {{JKind, "V"}, {JArticle, "Schraube"}, {JDate, "09.12.2026"}, {JCustomer, "kunde a"},
                         {JCostcenter, "K1"}});
        addRecord(ws(), {{JKind, "-"}, {JArticle, "Dübel"}, {JDate, ""}, {JCostcenter, "K0"}});
        form = std::make_unique<ui::TBuchungForm>(ws(), printer);
        form->reopen(false);
        form->show();
    }

    app::Workspace &ws() { return *t.ws; }
    QAbstractItemModel *model() { return form->grid()->model(); }
    // The article column of every row.
    QString articles()
    {
        // Row order of the model, which is the order after any filter and sort.
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->index(r, JArticle).data().toString();
        return out.join(u',');
    }
    template <typename T>
    T *child(const char *name) { return form->findChild<T *>(QLatin1String(name)); }
    void click(const char *name) { child<QPushButton>(name)->click(); }
    // The journal settings as a fresh read of the article file has them.
    articles::ArticleFileSettings stored()
    {
        // The article file is read into a second workspace over the same folders, so the result
        // reflects what was written to disk rather than the window's memory.
        test::TempWorkspace other;
        app::Workspace reader(ws().folders, t.clock, t.prompter);
        EXPECT_EQ(articles::OpenFile(reader), articles::ReadResult::Read);
        return reader.articleSettings;
    }

    // Declared first, so the workspace outlives the printer and the window.
    test::TempWorkspace t;
    QPrinter printer;
    std::unique_ptr<ui::TBuchungForm> form;
};

}  // namespace

TEST_F(JournalWindow, FiltersByTextAndDateAndRemovesTheFilter)
{
    EXPECT_EQ(form->windowTitle(), s("Buchungen"));
    EXPECT_EQ(model()->headerData(JArticle, Qt::Horizontal).toString(), s("ARTICLE"));
    EXPECT_EQ(articles(), s("Zange,Hammer,Schraube,Dübel"));

    // "Kunde A" keeps "Kunde AB" as well but not the lower-case "kunde a", so the text match keeps
    // case.
    QTest::keyClicks(child<QLineEdit>("FilterEd"), s("Kunde A"));
    click("FilterBtn");
    EXPECT_EQ(articles(), s("Zange,Hammer"));

    child<QLineEdit>("FilterEd")->clear();
    // The range 1.12. to 5.12. keeps the records of both bound dates and drops the 9.12. one.
    child<QDateEdit>("DateEd1")->setDate(QDate(2026, 12, 1));
    child<QDateEdit>("DateEd2")->setDate(QDate(2026, 12, 5));
    click("DatumFilternBtn");
    EXPECT_EQ(articles(), s("Zange,Hammer")) << "both bounds included, the undated record hidden";

    click("FilterEntfernenBtn");
    EXPECT_EQ(articles(), s("Zange,Hammer,Schraube,Dübel"));
    EXPECT_FALSE(form->table().isFiltered());
}

TEST_F(JournalWindow, SortsByArticleAndByCostCentre)
{
    child<QAction>("SortierennachArtikel1")->trigger();
    // "Dübel" sorts before "Hammer" because 'D' comes before 'H'.
    EXPECT_EQ(articles(), s("Dübel,Hammer,Schraube,Zange")) << "CP1252 byte order of the key";
    child<QAction>("SortiertnachKostenstelle1")->trigger();
    // The cost-centre order is K0, K1, K2, K3: Dübel, Schraube, Zange, Hammer.
    EXPECT_EQ(articles(), s("Dübel,Schraube,Zange,Hammer"));
    child<QAction>("Unsortiert1")->trigger();
    EXPECT_EQ(articles(), s("Zange,Hammer,Schraube,Dübel"));

    // The order and "Ganze Zeile markieren" come back with the window.
    child<QAction>("SortierennachArtikel1")->trigger();
    child<QAction>("GanzeZeilemarkieren1")->setChecked(true);
    form->hide();
    // A new window over the same workspace has to restore the article sort and the row selection
    // on its own.
    form = std::make_unique<ui::TBuchungForm>(ws(), printer);
    form->reopen(false);
    EXPECT_EQ(articles(), s("Dübel,Hammer,Schraube,Zange"));
    EXPECT_EQ(form->grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    // Both are set back at the end so that the stored window state is left unsorted and without
    // row selection.
    child<QAction>("GanzeZeilemarkieren1")->setChecked(false);
    child<QAction>("Unsortiert1")->trigger();
    form->hide();
}

TEST_F(JournalWindow, HiddenMovedAndRestoredColumnsAreSavedWithTheArticleFile)
{
    QHeaderView *header = form->grid()->horizontalHeader();
    // The dialog lists one row per journal field, with the visibility text in column 1. A first
    // double click on Date makes it invisible and a second one makes it visible again, so only
    // Barcode ends up hidden.
    onNextModal([](QWidget *w) {
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->item(JBarcode, 1)->text(), s("Sichtbar"));
        grid->setCurrentCell(JBarcode, 0);
        w->findChild<QPushButton *>(QStringLiteral("AusblendenBtn"))->click();
        EXPECT_EQ(grid->item(JBarcode, 1)->text(), s("Unsichtbar"));
        emit grid->cellDoubleClicked(JDate, 0);
        emit grid->cellDoubleClicked(JDate, 0);
        EXPECT_EQ(grid->item(JDate, 1)->text(), s("Sichtbar")) << "a double click toggles";
    });
    child<QAction>("SpaltenAusblenden1")->trigger();
    EXPECT_TRUE(header->isSectionHidden(JBarcode));
    // Hiding a column is already written to the article file when the dialog closes.
    EXPECT_FALSE(stored().buchspaltevis[JBarcode]);

    // Dragging "Amount" (visible position 3, Barcode hidden) to the front.
    header->moveSection(header->visualIndex(JAmount), 0);
    // Lets the header's move be handled before the article file is read back.
    QApplication::processEvents();
    EXPECT_EQ(header->logicalIndex(0), JAmount);
    const articles::ArticleFileSettings after = stored();
    // `spaltedbf` keeps every field, hidden ones included. Amount moves to place 0, and Barcode is
    // still found at place 3.
    EXPECT_EQ(after.spaltedbf.at(0), JAmount);
    EXPECT_EQ(after.spaltedbf.at(3), JBarcode) << "the hidden field keeps its place";

    child<QAction>("SpaltenVoreinstellung1")->trigger();
    EXPECT_FALSE(header->isSectionHidden(JBarcode));
    EXPECT_EQ(header->logicalIndex(0), JKind);
    // The default layout is the identity order with every column visible again, both on screen and
    // in the file.
    EXPECT_TRUE(stored().spaltedbf.isIdentity());
    EXPECT_TRUE(stored().buchspaltevis[JBarcode]);
}

TEST_F(JournalWindow, ExportWritesTheFilteredRecords)
{
    QTest::keyClicks(child<QLineEdit>("FilterEd"), s("Hammer"));
    click("FilterBtn");
    const QString path = t.path(s("export.csv"));
    // Only the record left by the "Hammer" filter is written. The output has CRLF line ends,
    // quoted fields and ';' as the separator. The second call with `true` writes the summary form.
    ASSERT_TRUE(form->exportTo(path, false));
    const QByteArray bytes = test::readAll(path);
    EXPECT_EQ(bytes.count("\r\n"), 2) << "header and one record";
    EXPECT_TRUE(bytes.contains("\"+\";\"Hammer\""));
    EXPECT_TRUE(form->exportTo(t.path(s("summary.csv")), true));
}

TEST_F(JournalWindow, UndoAsksAndHandsTheMarkedRecordOn)
{
    std::vector<JournalRecord> undone;
    form->onUndo = [&](const JournalRecord &r) { undone.push_back(r); };
    // Row 1 is "Hammer", the "+" booking.
    form->grid()->setCurrentIndex(model()->index(1, JArticle));
    // The first answer No must leave `onUndo` uncalled. The second answer Yes passes the marked
    // record on.
    t.prompter.expectAsk(163, base::Answer::No);
    click("RueckgaengigBtn");
    EXPECT_TRUE(undone.empty());
    t.prompter.expectAsk(163, base::Answer::Yes);
    click("RueckgaengigBtn");
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0][JArticle], s("Hammer"));
    EXPECT_EQ(undone[0][JKind], s("+"));
    EXPECT_EQ(t.prompter.shown().back().title, s("Rückgängig"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    // Saves a screenshot only when the environment variable names a file.
    if (const QByteArray shot = qgetenv("MORVANE_SCREENSHOT_JOURNAL"); !shot.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shot));
}

TEST_F(JournalWindow, PreviewShowsThePrintersPagesScaledToTheScreen)
{
    // 120 more records, alternating between "V" and "+", so the printout runs to several pages.
    // `reopen` makes the window read them.
    for (int i = 0; i < 120; ++i)
        addRecord(ws(), {{JKind, i % 2 ? "V" : "+"}, {JArticle, "Schraube M6"}, {JAmount, "2,00"},
                         {JDate, "10.12.2026"}, {JTime, "10:00:00"}, {JPrice, "3,00"}});
    form->reopen(false);
    JournalPrintSettings settings;
    settings.columns[JPrice] = true;
    // A4 at 600 dpi: the layout is the printer's, only the drawing is scaled.
    const printing::PageGeometry a4{{4961, 7016}, 600, 600};
    ui::TBuchPrintPreForm preview(settings, form->journalSource(), ws().translator, ws().format, a4);
    preview.show();
    auto *page = preview.findChild<QSpinBox *>(QStringLiteral("PageEd"));
    auto *zoom = preview.findChild<QSpinBox *>(QStringLiteral("ZoomEd"));
    ASSERT_TRUE(page && zoom);
    EXPECT_EQ(page->value(), 1);
    EXPECT_EQ(zoom->value(), 100);
    EXPECT_EQ(zoom->singleStep(), 10);
    auto *box = preview.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    const int screen = box->logicalDpiX();
    EXPECT_EQ(box->width(), qRound(4961.0 * screen / 600));
    zoom->setValue(50);
    EXPECT_EQ(box->width(), qRound(4961.0 * screen / 600 / 2));
    zoom->setValue(100);
    QWidget *opened = nullptr;
    // Closes and records any modal window that Enter in the zoom field might open. The 400 ms wait
    // lets the 300 ms check run.
    QTimer::singleShot(300, [&] {
        if ((opened = QApplication::activeModalWidget()))
            opened->close();
    });
    QTest::keyClick(zoom, Qt::Key_Return);
    QTest::qWait(400);
    EXPECT_EQ(opened, nullptr) << "Enter in the zoom field opened a window";

    // Counts the sampled pixels with a gray value below 160 on the current page image.
    auto inked = [&] {
        const QImage img = preview.pageImage();
        int dark = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                dark += qGray(img.pixel(x, y)) < 160;
        return dark;
    };
    EXPECT_GT(inked(), 500);
    ASSERT_GE(preview.pageCount(), 2);
    printing::RecordingCanvas printer(a4.page, 600, true);
    // A recording canvas with the same page geometry is printed through `printJournal`, and the
    // page count it returns must match the preview's.
    EXPECT_EQ(booking::printJournal(printer, settings, form->journalSource(), ws().translator, ws().format, 1, true),
              preview.pageCount())
        << "the printer has as many pages as the preview";
    page->setValue(preview.pageCount());
    EXPECT_GT(inked(), 20) << "the last page carries the totals";
    // Asking for a page past the last one draws nothing.
    page->setValue(preview.pageCount() + 1);
    EXPECT_EQ(inked(), 0) << "a page after the last is white";
    if (const QByteArray shot = qgetenv("MORVANE_SCREENSHOT_PREVIEW"); !shot.isEmpty()) {
        page->setValue(1);
        preview.resize(900, 1000);
        preview.grab().save(QString::fromLocal8Bit(shot));
    }
}

TEST_F(JournalWindow, PrintDialogListsTheVisibleValuesSortedAndStartsWithTheDefaults)
{
    // "Kunde" keeps Zange and Hammer. "kunde a" fails on case and Dübel has no customer, so the
    // combo boxes only offer values from these two rows, sorted, after an empty entry.
    QTest::keyClicks(child<QLineEdit>("FilterEd"), s("Kunde"));
    click("FilterBtn");
    ui::TBuchungenForm dialog(ws(), printer);
    dialog.setSource(form->journalSource());
    auto *customers = dialog.findChild<QComboBox *>(QStringLiteral("KundeCombo"));
    QStringList items;
    for (int i = 0; i < customers->count(); ++i)
        items << customers->itemText(i);
    EXPECT_EQ(items.join(u'|'), s("|Kunde A|Kunde AB")) << "the empty entry first; kunde a is filtered out";
    auto *costCentres = dialog.findChild<QComboBox *>(QStringLiteral("KostenstelleCombo"));
    ASSERT_EQ(costCentres->count(), 3);
    EXPECT_EQ(costCentres->itemText(1), s("K2"));
    EXPECT_EQ(costCentres->itemText(2), s("K3"));

    // A default-constructed settings object gives the expected columns. The heading, the open
    // start date and the totals come from the dialog.
    const JournalPrintSettings defaults;
    const JournalPrintSettings taken = dialog.settings();
    EXPECT_EQ(taken.columns, defaults.columns);
    EXPECT_EQ(taken.heading, s("Buchungen"));
    EXPECT_FALSE(taken.from.isValid());
    EXPECT_TRUE(taken.appendDateRange);
    EXPECT_TRUE(taken.totalPrice && taken.totalVat && taken.totalProfit && taken.totalBuyingPrice);
    EXPECT_EQ(taken.margin, 15) << "the shared margin";
    printing::PrintSettings shared;
    shared.margin = 22;
    // The margin is read from the shared print settings each time `settings()` is called. Saving
    // `{}` puts the default back for later tests.
    ui::PrintSettingsStore::save(shared);
    EXPECT_EQ(dialog.settings().margin, 22);
    ui::PrintSettingsStore::save({});

    customers->setCurrentText(s("Kunde AB"));
    // "2.12.2026", written without a leading zero, is read as 2 December 2026.
    dialog.findChild<QLineEdit *>(QStringLiteral("VonEd"))->setText(s("2.12.2026"));
    const JournalPrintSettings chosen = dialog.settings();
    EXPECT_EQ(chosen.customer, s("Kunde AB"));
    EXPECT_EQ(chosen.from, QDate(2026, 12, 2));
    if (const QByteArray shot = qgetenv("MORVANE_SCREENSHOT_PRINTDIALOG"); !shot.isEmpty()) {
        dialog.show();
        dialog.grab().save(QString::fromLocal8Bit(shot));
    }
}

TEST(JournalActionsOnMainForm, MenuItemsOpenTheJournalAndItsFigures)
{
    QTemporaryDir data;
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = {test::makeArticle(s("Schraube"), {{articles::ArtikelNr, s("7")}, {articles::Menge, s("3")}})};
        ASSERT_EQ(articles::SaveFile(ws), articles::SaveResult::Saved);
        // Only the first record carries today's date and an amount of 2. That record is what the
        // 30-day consumption later reports.
        const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        addRecord(ws, {{JKind, "-"}, {JArticle, "Schraube"}, {JArtNo, "7"}, {JCustomer, "Meier"}, {JAmount, "2"},
                       {JDate, today.constData()}});
        addRecord(ws, {{JKind, "-"}, {JArticle, "Mutter"}, {JCustomer, "Meier"}});
        addRecord(ws, {{JKind, "-"}, {JArticle, "Scheibe"}, {JCustomer, "Huber"}});
    }
    ui::TMainForm main(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle().contains(u" - "); }, 10000));

    main.articleView()->selectRow(0);
    ui::JournalActions *actions = main.journalActions();
    // Finds the menu action by the object name derived from its caption. It returns false when no
    // such action exists.
    auto trigger = [&](const char *caption) {
        QAction *a = main.findChild<QAction *>(ui::menuItemName(s(caption)));
        if (!a)
            return false;
        a->trigger();
        return true;
    };

    int shownRows = -1;
    onNextModal([&](QWidget *w) {
        auto *form = qobject_cast<ui::TBuchungForm *>(w);
        ASSERT_NE(form, nullptr);
        shownRows = form->grid()->model()->rowCount();
    });
    // Row 0 is "Schraube", number 7, and exactly one record carries that article.
    ASSERT_TRUE(trigger("Alle Buchungen des gewählten Artikels zeigen..."));
    EXPECT_EQ(shownRows, 1) << "the selected article's records only";
    EXPECT_FALSE(actions->journalForm()->filter().active()) << "the filter goes when the window closes";

    onNextModal([&](QWidget *w) { shownRows = qobject_cast<ui::TBuchungForm *>(w)->grid()->model()->rowCount(); });
    ASSERT_TRUE(trigger("Buchungen ansehen..."));
    EXPECT_EQ(shownRows, 3);
    shownRows = -1;
    onNextModal([&](QWidget *w) { shownRows = qobject_cast<ui::TBuchungForm *>(w)->grid()->model()->rowCount(); });
    main.findChild<QPushButton *>(s("BuchungenBtn"))->click();
    EXPECT_EQ(shownRows, 3) << "the button of the bottom panel opens it too";

    // Once closed, the window holds the journal no more: the whole-table
    // lock of a restore is free.
    const QString backup = data.path() + s("/journal.bbk");
    ASSERT_TRUE(transfer::makeBackup(main.workspace(), transfer::BackupKind::Journal, backup).ok());
    const transfer::BackupOutcome restored =
        transfer::restoreBackup(main.workspace(), transfer::BackupKind::Journal, backup);
    EXPECT_TRUE(restored.ok()) << restored.errors.join(u'\n').toStdString();

    QStringList best;
    onNextModal([&](QWidget *w) {
        auto *list = w->findChild<QTableWidget *>(QStringLiteral("ListView1"));
        ASSERT_NE(list, nullptr);
        for (int r = 0; r < list->rowCount(); ++r)
            best << list->item(r, 0)->text() + u'=' + list->item(r, 1)->text();
    });
    ASSERT_TRUE(trigger("Kunden mit den meisten Buchungen auflisten..."));
    // Customers are listed by their number of bookings, most first. After two more Huber records
    // the order becomes Huber=3, Meier=2, and the window is reused rather than created again.
    EXPECT_EQ(best.join(u','), s("Meier=2,Huber=1"));
    // Shown again, the same window lists the journal as it is now.
    addRecord(main.workspace(), {{JKind, "+"}, {JArticle, "Mutter"}, {JCustomer, "Huber"}});
    addRecord(main.workspace(), {{JKind, "-"}, {JArticle, "Mutter"}, {JCustomer, "Huber"}});
    best.clear();
    onNextModal([&](QWidget *w) {
        auto *list = w->findChild<QTableWidget *>(QStringLiteral("ListView1"));
        for (int r = 0; r < list->rowCount(); ++r)
            best << list->item(r, 0)->text() + u'=' + list->item(r, 1)->text();
    });
    ASSERT_TRUE(trigger("Kunden mit den meisten Buchungen auflisten..."));
    EXPECT_EQ(best.join(u','), s("Huber=3,Meier=2"));
    EXPECT_EQ(main.findChildren<ui::TBesteKundenForm *>().size(), 1);

    // The printout opens the journal for itself and lets it go again, so the
    // hidden journal window does not keep a restore from the table.
    ui::TBuchungenForm *printForm = actions->journalForm()->printForm();
    QWidget *printShown = nullptr;
    QTimer::singleShot(0, [&] {
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        printShown = QApplication::activeModalWidget();
        QMetaObject::invokeMethod(printShown, "reject", Qt::QueuedConnection);
    });
    ASSERT_TRUE(trigger("Buchungen drucken"));
    EXPECT_EQ(printShown, printForm);
    EXPECT_FALSE(actions->journalForm()->table().isOpen());
    EXPECT_TRUE(transfer::restoreBackup(main.workspace(), transfer::BackupKind::Journal, backup).ok());

    QString told;
    onNextModal([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            told = box->windowTitle() + u'|' + box->text();
    });
    ASSERT_TRUE(trigger("Verbrauch des gewählten Artikels in den letzten 30 Tagen..."));
    // Only the dated record falls within the last 30 days, so the consumption shown is 2.
    EXPECT_EQ(told.toStdString(), "Verbrauch|Verbrauch des Artikels in den letzten 30 Tagen: 2");

    // A customer's bookings: asked in the customer dialog of the bookings.
    QStringList offered;
    shownRows = -1;
    onNextModal([&](QWidget *w) {
        auto *customer = w->findChild<QComboBox *>(QStringLiteral("KundeEd"));
        ASSERT_EQ(w->objectName(), QStringLiteral("KundeUbernehmenForm"));
        ASSERT_NE(customer, nullptr);
        for (int i = 0; i < customer->count(); ++i)
            offered << customer->itemText(i);
        // The surrounding spaces are entered on purpose. The journal then shows Meier's two
        // records, so the name is compared without them.
        customer->setEditText(s(" Meier "));
        // The journal opens once this dialog has closed: wait for it
        // without blocking the dialog's own loop.
        auto *poll = new QTimer;
        // The journal appears only after this dialog's `exec` has returned, so a self-deleting
        // timer polls for it instead of waiting here. It then counts the rows and accepts the
        // journal.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &shownRows] {
            auto *journal = qobject_cast<ui::TBuchungForm *>(QApplication::activeModalWidget());
            if (!journal)
                return;
            poll->stop();
            poll->deleteLater();
            shownRows = journal->grid()->model()->rowCount();
            QMetaObject::invokeMethod(journal, "accept", Qt::QueuedConnection);
        });
        poll->start(10);
    });
    ASSERT_TRUE(trigger("Bestellungen eines Kunden auflisten..."));
    EXPECT_TRUE(offered.contains(s("Meier")) && offered.contains(s("Huber"))) << offered.join(u',').toStdString();
    EXPECT_EQ(shownRows, 2) << "Meier's two records";
}

TEST(KommandoForm, ProgramAndHiddenFlagAreKeptForTheBookings)
{
    test::TempWorkspace t;
    {
        // The command and the hidden flag are set through the controls. They are read back only
        // after the form has been hidden and destroyed.
        ui::TKommandoForm form(*t.ws);
        form.show();
        form.findChild<QLineEdit *>(QStringLiteral("KommandoEd"))->setText(s("/usr/local/bin/nach buchung"));
        form.findChild<QCheckBox *>(QStringLiteral("VersteckCheck"))->setChecked(true);
        form.hide();
    }
    const booking::ExternalCommand command = ui::configuredExternalCommand(*t.ws);
    EXPECT_EQ(command.program, s("/usr/local/bin/nach buchung"));
    EXPECT_TRUE(command.hidden);
    EXPECT_TRUE(command.enabled());
    ui::TKommandoForm again(*t.ws);
    // The field is emptied before the form is shown and hidden again. With an empty program the
    // command reports itself as disabled.
    again.findChild<QLineEdit *>(QStringLiteral("KommandoEd"))->clear();
    again.show();
    again.hide();
    EXPECT_FALSE(ui::configuredExternalCommand(*t.ws).enabled()) << "an empty name switches the hook off";
}

TEST(BuchSpaltenAusblendenForm, ShowsTheJournalsFieldsAsTheyAreNowAndNoMoreThanItHasFlagsFor)
{
    test::TempWorkspace t;
    // Every flag starts as visible except index 1, which matches "Artikel" in the list below.
    ui::TBuchSpaltenAusblendenForm::Flags flags{};
    flags.fill(true);
    flags[1] = false;
    ui::TBuchSpaltenAusblendenForm form({s("Art"), s("Artikel"), s("Barcode")}, flags, t.ws->translator);
    auto *grid = form.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 1)->text(), s("Unsichtbar"));

    // Shown again for a journal of two fields, all visible: nothing of the
    // last showing is left.
    flags[1] = true;
    // Loading again rebuilds the grid from the new field list and flags: two rows, both visible.
    form.load({s("Art"), s("Menge")}, flags);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), s("Menge"));
    EXPECT_EQ(grid->item(1, 1)->text(), s("Sichtbar"));

    // A journal file with more fields than there are flags lists only those.
    QStringList many;
    // Builds five more field names than there are flags. The grid is cut off at the number of
    // flags.
    for (std::size_t f = 0; f < flags.size() + 5; ++f)
        many << QString::number(f);
    form.load(many, flags);
    EXPECT_EQ(grid->rowCount(), int(flags.size()));
}

TEST(JournalActionsOnMainForm, AJournalThatCannotBeReadIsNamedAndNothingIsWrittenFromIt)
{
    QTemporaryDir data;
    const QString journal = data.filePath(QStringLiteral("buchungen.dbf"));
    ASSERT_TRUE(test::saveDataFolder(data.path(), [](app::Workspace &ws) {
        ws.articles = {test::makeArticle(s("Schraube"), {{articles::ArtikelNr, s("7")}, {articles::Menge, s("3")}})};
        addRecord(ws, {{JKind, "-"}, {JArticle, "Schraube"}, {JArtNo, "7"}, {JCustomer, "Meier"}, {JAmount, "2"}});
    }));
    QByteArray damaged = test::readAll(journal);
    // The journal is a dBase file, whose header holds the record length at bytes 10 and 11.
    damaged[10] = damaged[11] = 0;  // record length 0
    test::writeAll(journal, damaged);
    const QString articleFile = data.filePath(QStringLiteral("lager.dat"));
    const QByteArray articles = test::readAll(articleFile);

    ui::TMainForm main(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle().contains(u" - "); }, 10000));
    main.articleView()->selectRow(0);
    // Each of these menu items must report the unreadable journal by its path in a message box,
    // and nothing may stay open after it. This includes the first item, which writes consumption
    // into a free column.
    for (const char *caption : {"Verbrauch aller Artikel in den letzten xx Tagen in die x. freie Spalte eintragen...",
                                "Verbrauch des gewählten Artikels in den letzten 30 Tagen...",
                                "Kunden mit den meisten Buchungen auflisten...", "Buchungen ansehen...",
                                "Bestellungen eines Kunden auflisten..."}) {
        QAction *action = main.findChild<QAction *>(ui::menuItemName(s(caption)));
        ASSERT_NE(action, nullptr) << caption;
        QString told;
        onNextModal([&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                told = box->text();
        });
        action->trigger();
        EXPECT_TRUE(told.contains(journal)) << caption << ": " << told.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << caption << ": nothing opens after the message";
    }
    // The article file must be byte for byte what it was before the damaged journal was opened.
    EXPECT_EQ(test::readAll(articleFile), articles);
}
