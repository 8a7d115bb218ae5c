/*
 * Tests the label windows: how TDruckenForm's controls map to LabelSettings, barcode type samples
 * and EAN check digits, settings files, printing on the label printer slot, the page preview, a
 * missing background picture, TVerschiedeneBarcodesForm's ticked jobs, and the article popup menu
 * through LabelActions. Every test starts and ends without the window state file and prints to a
 * PDF. The modal windows are driven by QTimer::singleShot callbacks that are queued before the
 * call that blocks. Those callbacks then run inside the window's own event loop and close it.
 */
#include "ui/app/main_menu.h"
#include "ui/app/printer_slots.h"
#include "ui/app/window_state.h"
#include "ui/barcode/ean_widget.h"
#include "ui/printing/drucken_form.h"
#include "ui/printing/label_actions.h"
#include "ui/printing/label_settings_storage.h"
#include "ui/printing/print_preview_form.h"
#include "ui/printing/verschiedene_barcodes_form.h"

#include "support/temp_workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using printing::LabelSettings;

namespace {

// Removing the window state file before and after each test keeps one test's stored window state
// away from the next.
struct LabelWindows : ::testing::Test {
    void SetUp() override
    {
        QFile::remove(WindowStateStorage::filePath());
        // Never a real printer: the runs write a PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(t.path(QStringLiteral("druck.pdf")));
    }
    void TearDown() override { QFile::remove(WindowStateStorage::filePath()); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only return from void
    // functions; a missing control is reported and null is returned.
    template <class T>
    T *child(QWidget &w, const char *name)
    {
        T *found = w.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Closes the message boxes that a failure shows while `closer` lives.
    static void closeMessageBoxes(QTimer &closer)
    {
        // Every 20 ms any visible top-level message box is closed, so the box a failed print shows
        // cannot block the test; the connection ends when closer is destroyed.
        QObject::connect(&closer, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                    box->close();
        });
        closer.start(20);
    }

    test::TempWorkspace t;
    QPrinter printer;
    std::vector<QString> messages;

    // showMessage is redirected into messages, so the tests count the reports instead of showing
    // them.
    std::unique_ptr<TDruckenForm> window()
    {
        auto w = std::make_unique<TDruckenForm>(*t.ws, printer);
        w->showMessage = [this](const QString &m) { messages.push_back(m); };
        return w;
    }
};

// A job with one article, "Schraube", carrying the given barcode.
printing::LabelJob oneArticle(const QString &barcode)
{
    printing::LabelJob job;
    printing::LabelItem item;
    item.name = QStringLiteral("Schraube");
    item.barcode = barcode;
    job.items.push_back(item);
    return job;
}

TEST_F(LabelWindows, ControlsCarryTheSettingsAndOpenWithTheirDefaults)
{
    auto w = window();
    // A new window shows the default settings in their bounded form.
    EXPECT_EQ(w->settings(), LabelSettings{}.bounded());
    EXPECT_EQ(child<QComboBox>(*w, "BarCodeType")->currentIndex(), 7);
    EXPECT_EQ(child<QComboBox>(*w, "BarCodeType")->count(), 40);
    EXPECT_EQ(child<QSpinBox>(*w, "problattnebeneinander")->minimum(), 1);

    child<QSpinBox>(*w, "problatt")->setValue(8);
    child<QSpinBox>(*w, "problattnebeneinander")->setValue(3);
    child<QSpinBox>(*w, "sprungEd")->setValue(5);
    child<QDoubleSpinBox>(*w, "breited")->setValue(63.5);
    child<QLineEdit>(*w, "Edit1")->setText(QStringLiteral("Lager"));
    child<QCheckBox>(*w, "CutTextCheck")->setChecked(true);
    const LabelSettings s = w->settings();
    // 8 labels down times 3 across gives 24 labels per page.
    EXPECT_EQ(s.labelsPerPage(), 24);
    EXPECT_EQ(s.sprung, 5);
    EXPECT_EQ(s.breited, 63.5);
    EXPECT_EQ(s.heading, QStringLiteral("Lager"));
    EXPECT_TRUE(s.cutTexts);
    // The heading goes to the preview control at once.
    EXPECT_EQ(w->preview()->ean().Caption.Text, QStringLiteral("Lager"));
}

TEST_F(LabelWindows, ChangingTheTypeShowsItsSampleUntilATextIsEntered)
{
    auto w = window();
    // Queued before DruckeBarCode, so the callback runs once the window's modal loop is running;
    // reject ends that loop, which is why DruckeBarCode returns false below.
    QTimer::singleShot(0, w.get(), [&] {
        // Before the type changes, the preview shows the job's own barcode.
        EXPECT_EQ(w->preview()->ean().BarCode(), QStringLiteral("ABC-123"));
        child<QComboBox>(*w, "BarCodeType")->setCurrentIndex(1);  // EAN 13
        const QString sample = w->preview()->ean().BarCode();
        EXPECT_FALSE(sample.isEmpty());
        EXPECT_EQ(child<QLineEdit>(*w, "BarcodeEd")->text(), sample);
        QLineEdit *edit = child<QLineEdit>(*w, "BarcodeEd");
        edit->clear();
        // For the 12 digits, the EAN-13 weights 1,3,1,3… give a sum of 89, and (10 − 9) % 10 = 1
        // is the check digit appended below.
        QTest::keyClicks(edit, QStringLiteral("400638133393"));
        // Completed with its check digit, and that is what prints.
        EXPECT_EQ(w->preview()->ean().BarCode(), QStringLiteral("4006381333931"));
        EXPECT_EQ(w->currentJob().items.front().barcode, QStringLiteral("4006381333931"));
        w->reject();
    });
    EXPECT_FALSE(w->DruckeBarCode(oneArticle(QStringLiteral("ABC-123")), true));
}

TEST_F(LabelWindows, SettingsFilesSaveAndReopenThroughTheWindow)
{
    auto w = window();
    child<QSpinBox>(*w, "problatt")->setValue(8);
    child<QSpinBox>(*w, "problattnebeneinander")->setValue(3);
    child<QSpinBox>(*w, "Anzahl")->setValue(2);
    child<QCheckBox>(*w, "BarcodezentriertCheck")->setChecked(true);
    // The file takes the label printer's orientation, not the general one's.
    QPrinter labelPrinter;
    labelPrinter.setPageOrientation(QPageLayout::Landscape);
    PrinterSlots::save(PrinterSlots::Labels, labelPrinter);
    printer.setPageOrientation(QPageLayout::Portrait);
    LabelSettings saved = w->settings();
    const QString path = t.path(QStringLiteral("bogen.lds"));
    ASSERT_TRUE(w->saveSettingsFile(path));
    // After the file is opened, the window's settings report orientation 0, because the file's
    // orientation goes to the label slot instead.
    saved.orientation = 0;

    // Resetting the slot to portrait first means the landscape read back below can only have come
    // from the file.
    labelPrinter.setPageOrientation(QPageLayout::Portrait);
    PrinterSlots::save(PrinterSlots::Labels, labelPrinter);
    auto other = window();
    // The settings differ before opening, so the equality afterwards comes from the file.
    EXPECT_NE(other->settings(), saved);
    ASSERT_TRUE(other->openSettingsFile(path));
    QPrinter stored;
    PrinterSlots::load(PrinterSlots::Labels, stored);
    EXPECT_EQ(stored.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(child<QSpinBox>(*other, "problattnebeneinander")->value(), 3);
    EXPECT_TRUE(child<QCheckBox>(*other, "BarcodezentriertCheck")->isChecked());
    // The values the file does not hold stay; the rest is the file's.
    EXPECT_EQ(other->settings(), saved);
    // Loading keeps them for the next run too.
    EXPECT_EQ(loadLabelSettings().labelsPerPage(), 24);
    // Neither the save nor the open reported anything.
    EXPECT_TRUE(messages.empty());

    // Failures are said, not swallowed.
    EXPECT_FALSE(w->saveSettingsFile(t.path(QStringLiteral("fehlt/bogen.lds"))));
    test::writeAll(t.path(QStringLiteral("kaputt.lds")), "kein");
    EXPECT_FALSE(other->openSettingsFile(t.path(QStringLiteral("kaputt.lds"))));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(other->settings(), saved);
}

// Runs one good print and one print to a missing folder. After each, the general printer must
// still be portrait and the label slot still landscape.
TEST_F(LabelWindows, PrintsOnTheLabelSlotAndRestoresTheGeneralPrinterAlsoOnFailure)
{
    // The label slot holds a landscape page; the general printer is portrait.
    QPrinter labelPrinter;
    labelPrinter.setPageOrientation(QPageLayout::Landscape);
    PrinterSlots::save(PrinterSlots::Labels, labelPrinter);
    printer.setPageOrientation(QPageLayout::Portrait);

    auto w = window();
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        const QString pdf = t.path(fail ? QStringLiteral("fehlt/e.pdf") : QStringLiteral("e.pdf"));
        printer.setOutputFileName(pdf);
        bool landscapeWhilePrinting = false;
        // Reports are silenced here; in the failing run, closer handles the message boxes.
        w->showMessage = [](const QString &) {};
        QTimer closer;
        if (fail)
            closeMessageBoxes(closer);
        // Accepts the print window as soon as its modal loop starts, which starts the print.
        QTimer::singleShot(0, w.get(), [&] { w->accept(); });
        const printing::LabelJob job = oneArticle(QStringLiteral("ABC-123"));
        const bool printed = w->DruckeBarCode(job, true);
        EXPECT_EQ(printed, !fail);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        if (!fail) {
            QProcess info;
            // Relies on the pdfinfo program to read the page size of the PDF that was written.
            info.start(QStringLiteral("pdfinfo"), {pdf});
            ASSERT_TRUE(info.waitForFinished(30000));
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(out);
            // With a "Page size" line such as "842 x 595", the width exceeds the height, so the
            // page was landscape while printing.
            landscapeWhilePrinting = size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
            EXPECT_TRUE(landscapeWhilePrinting) << out.toStdString();
        }
        QPrinter stored;
        PrinterSlots::load(PrinterSlots::Labels, stored);
        EXPECT_EQ(stored.pageLayout().orientation(), QPageLayout::Landscape);
    }
}

TEST_F(LabelWindows, PreviewShowsThePagesOfTheRun)
{
    auto w = window();
    child<QSpinBox>(*w, "problatt")->setValue(1);
    child<QSpinBox>(*w, "problattnebeneinander")->setValue(2);
    child<QSpinBox>(*w, "Anzahl")->setValue(3);
    int pages = 0;
    // The outer callback runs in the print window's loop. The inner one is queued before
    // DruckvorschauBtnClick opens the preview modally, so it runs in the preview's loop, reads the
    // page count and closes the preview. The outer callback then rejects the print window.
    QTimer::singleShot(0, w.get(), [&] {
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<TPrintPreviewForm *>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            preview->pageImage();
            pages = preview->pageCount();
            preview->accept();
        });
        w->DruckvorschauBtnClick();
        w->reject();
    });
    w->DruckeBarCode(oneArticle(QStringLiteral("ABC-123")), true);
    // One label down and two across make 2 per page, so the three labels of the run fill two
    // pages.
    EXPECT_EQ(pages, 2);
}

TEST_F(LabelWindows, UnreadablePictureIsNamedAfterTheLabelsWereWritten)
{
    auto w = window();
    LabelSettings s = w->settings();
    s.background = true;
    s.backgroundFile = t.path(QStringLiteral("fehlt.png"));
    w->setSettings(s);
    w->DruckeBarCode(oneArticle(QStringLiteral("ABC-123")), false);
    // The run itself has already reported once; the list is cleared so that only the PDF save's
    // report is counted next.
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();
    ASSERT_TRUE(w->savePdf(t.path(QStringLiteral("mit_bild.pdf"))));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("fehlt.png")));
}

// Rows are ticked as 2 then 0, yet the job lists "Eins" before "Drei", in list order. Because the
// third case expects nothing after the second ticked all rows, setArticles must clear the ticks.
TEST_F(LabelWindows, VariousBarcodesPrintTheTickedArticlesInListOrder)
{
    articles::ArticleList list;
    for (const char *name : {"Eins", "Zwei", "Drei"})
        list.push_back(test::makeArticle(QString::fromLatin1(name), {{articles::Barcode, QString::fromLatin1(name) + u'1'}}));
    TVerschiedeneBarcodesForm form(t.ws->translator);
    struct Case {
        std::vector<int> tick;
        bool all;
        QStringList expected;
    };
    const Case cases[] = {
        {{2, 0}, false, {"Eins", "Drei"}},
        {{}, true, {"Eins", "Zwei", "Drei"}},
        {{}, false, {}},
    };
    for (const Case &c : cases) {
        form.setArticles(list);
        for (int row : c.tick)
            form.setTicked(row, true);
        if (c.all)
            form.AlleMarkierenBtnClick();
        QStringList names;
        for (const auto &item : form.tickedJob().items) {
            names << item.name;
            EXPECT_EQ(item.barcode, item.name + u'1');
        }
        EXPECT_EQ(names, c.expected);
    }
    // choose runs modally; a row ticked before reject still yields an empty job.
    QTimer::singleShot(0, &form, [&] {
        form.setTicked(1, true);
        form.reject();
    });
    EXPECT_TRUE(form.choose(list).items.empty());
}

// Article 1, "Zwei", is selected. Its article number has two lines, and only the first, "Z-2", is
// expected in the window.
TEST_F(LabelWindows, MenuItemsOpenTheWindowWithTheChosenFieldOfTheSelectedArticle)
{
    t.ws->articles = {test::makeArticle(QStringLiteral("Eins"), {{articles::Barcode, QStringLiteral("E1")}}),
                      test::makeArticle(QStringLiteral("Zwei"), {{articles::ArtikelNr, QStringLiteral("Z-2\nZ-3")},
                                                                 {articles::Barcode, QStringLiteral("Z1")},
                                                                 {articles::Barcode2, QStringLiteral("Z2")},
                                                                 {articles::LieferantenArtikelNr, QStringLiteral("L-2")}})};
    QMainWindow main;
    buildMainMenu(&main);
    QMenu *popup = buildArticlePopupMenu(&main);
    int selected = 1;
    // The callback reads selected at the moment of the call, so setting it to -1 later means no
    // selection.
    LabelActions actions(main, *t.ws, printer, [&] { return selected; });
    actions.DruckenForm()->showMessage = [](const QString &) {};

    // Queues a callback that reads BarcodeEd from the modal TDruckenForm and rejects it; trigger
    // blocks until then. An empty string comes back if no such window opened.
    auto shown = [&](QAction *item) {
        QString barcode;
        QTimer::singleShot(0, [&] {
            if (auto *w = qobject_cast<TDruckenForm *>(QApplication::activeModalWidget())) {
                barcode = w->findChild<QLineEdit *>(QStringLiteral("BarcodeEd"))->text();
                w->reject();
            }
        });
        item->trigger();
        return barcode;
    };
    struct Case {
        const char *caption;
        const char *barcode;
    };
    for (const Case &c : {Case{"Barcode drucken...", "Z1"}, Case{"Barcode 2 drucken...", "Z2"},
                          Case{"Artikelnummer als Barcode drucken...", "Z-2"},
                          Case{"Lieferanten Artikelnummer als Barcode drucken...", "L-2"}}) {
        SCOPED_TRACE(c.caption);
        QAction *item = nullptr;
        for (QAction *a : popup->actions())
            if (a->text() == QString::fromUtf8(c.caption))
                item = a;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(shown(item), QString::fromLatin1(c.barcode));
    }
    // F6 and no selection: the window opens with an empty barcode.
    QAction *f6 = nullptr;
    // F6 is found by its shortcut among all actions of the main window.
    for (QAction *a : main.findChildren<QAction *>())
        if (a->shortcut() == QKeySequence(Qt::Key_F6))
            f6 = a;
    ASSERT_NE(f6, nullptr);
    selected = -1;
    EXPECT_EQ(shown(f6), QString());
}

TEST_F(LabelWindows, PreviewAtPrinterResolutionDrawsOnlyTheScreensSize)
{
    // A4 at 1200 dpi would be a picture of 140 million pixels; the preview
    // draws the page scaled, at the size it shows.
    auto w = window();
    w->DruckeBarCode(oneArticle(QStringLiteral("ABC-123")), false);
    // 9921 × 14031 pixels is A4 at 1200 dpi, about 139 million pixels; the drawn image must match
    // boxSize(100) and stay under 4 million pixels.
    TPrintPreviewForm preview({{9921, 14031}, 1200, 1200}, w->drawing(), t.ws->translator);
    const QImage shown = preview.pageImage();
    EXPECT_EQ(shown.size(), preview.boxSize(100));
    EXPECT_LT(qint64(shown.width()) * shown.height(), 4'000'000);
    // Something of the label is on it.
    bool dark = false;
    // Every second pixel in both directions is sampled; one with a gray level below 64 shows that
    // the label was drawn.
    for (int y = 0; y < shown.height() && !dark; y += 2)
        for (int x = 0; x < shown.width() && !dark; x += 2)
            dark = qGray(shown.pixel(x, y)) < 64;
    EXPECT_TRUE(dark);
}

}  // namespace
