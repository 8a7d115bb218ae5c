#include "core/articles/article_io.h"
#include "core/booking/scan_settings.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/mehrere_barcodes_form.h"
#include "ui/booking/scan_actions.h"
#include "ui/booking/select_artikel_form.h"
#include "ui/booking/spezielle_barcodes_form.h"
#include "ui/booking/zweiter_barcode_form.h"
#include "ui/settings/user_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

// Acts on the modal windows that open while `work` runs, one step each, in
// order; a window beyond the steps is rejected and counted.
struct ModalSteps {
    std::deque<std::function<void(QWidget *)>> steps;
    QStringList seen;

    void run(const std::function<void()> &work)
    {
        QTimer timer;
        QWidget *last = nullptr;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            // The progress of a batch is no question to answer.
            if (!w || !w->isVisible() || w == last || qobject_cast<QProgressDialog *>(w))
                return;
            last = w;
            QMetaObject::invokeMethod(qApp, [&last] { last = nullptr; }, Qt::QueuedConnection);
            seen << QString::fromLatin1(w->metaObject()->className());
            if (steps.empty()) {
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                return;
            }
            auto step = std::move(steps.front());
            steps.pop_front();
            step(w);
        });
        timer.start(10);
        work();
        timer.stop();
    }
};

struct ScanWindow : ::testing::Test {
    ScanWindow()
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = {
            makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Barcode, s("4006381333931")}, {Barcode2, s("4712")},
                                        {Menge, s("10")}}),
            makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Barcode, s("4712")}, {Menge, s("5")}}),
        };
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({s("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        ArtNrEd = form->findChild<QLineEdit *>(s("ArtNrEd"));
        MengeEd = form->findChild<QDoubleSpinBox *>(s("MengeEd"));
    }
    ~ScanWindow() override { QFile::remove(booking::ScanSettingsStore::filePath()); }

    double stock(int row)
    {
        QString text = form->workspace().articles[std::size_t(row)].field(Menge);
        return text.replace(u',', u'.').toDouble();
    }
    void scan(const char *code)
    {
        ArtNrEd->setFocus();
        QTest::keyClicks(ArtNrEd, s(code));
        QTest::keyClick(ArtNrEd, Qt::Key_Return);
    }

    QTemporaryDir data;
    std::unique_ptr<ui::TMainForm> form;
    QLineEdit *ArtNrEd = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
};

TEST_F(ScanWindow, TypedBarcodeAndEnterBooksAndSelectsTheRow)
{
    MengeEd->setValue(3);
    ModalSteps none;
    none.run([&] { scan("4006381333931"); });
    EXPECT_TRUE(none.seen.isEmpty()) << none.seen.join(u',').toStdString();
    EXPECT_EQ(stock(0), 7);
    EXPECT_TRUE(ArtNrEd->text().isEmpty());
    const QModelIndexList rows = form->articleView()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 0);

    // A comma and a whole number set the quantity of this and later scans.
    scan("7,2");
    EXPECT_EQ(stock(0), 5);
    EXPECT_EQ(MengeEd->value(), 2);

    // A blank ends a code too, unless the menu says Enter only.
    MengeEd->setValue(1);
    scan("7 8");
    EXPECT_EQ(stock(0), 4);
    EXPECT_EQ(stock(1), 4);
}

TEST_F(ScanWindow, SeveralMatchesAreChosenByScanningInTheSelectionWindow)
{
    ModalSteps steps;
    steps.steps.push_back([](QWidget *w) {
        auto *select = qobject_cast<ui::TSelectArtikelForm *>(w);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->ListView1->topLevelItemCount(), 2);
        QTest::keyClicks(select->ScanEd, s("nix"));
        // Message 107 opens on the Enter below and is answered by the next step.
        QMetaObject::invokeMethod(select, [select] { QTest::keyClick(select->ScanEd, Qt::Key_Return); },
                                  Qt::QueuedConnection);
    });
    steps.steps.push_back([](QWidget *w) {
        EXPECT_NE(qobject_cast<QMessageBox *>(w), nullptr);
        QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
    });
    // The selection window stays open after the message.
    steps.steps.push_back([](QWidget *w) {
        auto *select = qobject_cast<ui::TSelectArtikelForm *>(w);
        ASSERT_NE(select, nullptr);
        // Queued, so that a message box opened by mistake would be seen and closed.
        QMetaObject::invokeMethod(select, [select] {
            const auto current = [select] { return select->ListView1->indexOfTopLevelItem(select->ListView1->currentItem()); };
            // Enter in the empty field (a scanner's stray Enter) keeps the choice and says nothing.
            QTest::keyClick(select->ScanEd, Qt::Key_Return);
            EXPECT_EQ(current(), 0);
            QTest::keyClicks(select->ScanEd, s("8"));
            QTest::keyClick(select->ScanEd, Qt::Key_Return);
            EXPECT_EQ(current(), 1);
            select->accept();
        }, Qt::QueuedConnection);
    });
    steps.run([&] { scan("4712"); });
    EXPECT_EQ(steps.seen, (QStringList{s("morvane::ui::TSelectArtikelForm"), s("QMessageBox"),
                                       s("morvane::ui::TSelectArtikelForm")}));
    EXPECT_EQ(stock(0), 10);
    EXPECT_EQ(stock(1), 4);
}

TEST_F(ScanWindow, CancelledChoiceGivesTheSecondBarcodeAmountBack)
{
    form->workspace().options.firstBarcodeIssuesSecondReceives = true;
    {
        QSettings ini(booking::ScanSettingsStore::filePath(), QSettings::IniFormat);
        booking::ScanSettingsStore::writeSecond(ini, {true, base::Decimal::fromInt(12)});
    }
    MengeEd->setValue(3);
    ModalSteps cancel;
    cancel.steps.push_back([](QWidget *w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    cancel.run([&] { scan("4712"); });
    EXPECT_EQ(MengeEd->value(), 3);
    EXPECT_EQ(stock(0), 10);
    EXPECT_EQ(stock(1), 5);
}

TEST_F(ScanWindow, SettingsWindowsKeepWhatTheScanReads)
{
    ui::ScanActions *actions = form->scanActions();
    ModalSteps steps;
    steps.steps.push_back([](QWidget *w) {
        auto *special = qobject_cast<ui::TSpezielleBarcodesForm *>(w);
        ASSERT_NE(special, nullptr);
        EXPECT_NE(special->findChild<QLineEdit *>(s("Edit21")), nullptr);
        // Scanned into the field: the scanner's Enter moves on, the window stays.
        special->Edit[19]->setFocus();
        QTest::keyClick(special->Edit[19], Qt::Key_Return);
        EXPECT_TRUE(special->isVisible());
        // The window need not be the active one on a busy machine: ask where
        // its focus is, not whether it has the keyboard now.
        EXPECT_EQ(special->focusWidget(), special->Edit[20]);
        QTest::keyClicks(special->Edit[20], s("HUNDERT"));
        QTest::keyClick(special->Edit[20], Qt::Key_Return);
        EXPECT_TRUE(special->isVisible());
        QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
    });
    steps.run([&] { actions->SpezielleBarcodes1Click(); });
    EXPECT_EQ(booking::ScanSettingsStore::load().special[20], s("HUNDERT"));

    // The control code changes the quantity and books nothing.
    scan("HUNDERT");
    EXPECT_EQ(MengeEd->value(), 100);
    EXPECT_EQ(stock(0), 10);

    // Several codes typed into the multi-code window book one after the other.
    MengeEd->setValue(1);
    ModalSteps multi;
    multi.steps.push_back([](QWidget *w) {
        auto *m = qobject_cast<ui::TMehrereBarcodesForm *>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Memo1->toPlainText().isEmpty());
        m->Memo1->setPlainText(s("7\n8,2\n"));
        QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
    });
    multi.run([&] { actions->MehrereBarcodesClick(); });
    EXPECT_EQ(multi.seen, QStringList{s("morvane::ui::TMehrereBarcodesForm")});
    EXPECT_EQ(stock(0), 9);
    EXPECT_EQ(stock(1), 3);
}

TEST_F(ScanWindow, MenuOptionsReachTheDataAndTheLogin)
{
    auto item = [&](const char *caption) {
        return form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
    };
    // The first-barcode option is kept with the data, so the next scan and
    // every workstation follow it.
    QAction *first = item("Der erste Barcode soll die Menge verringern, der 2. Barcode erhöhen");
    ASSERT_NE(first, nullptr);
    first->setChecked(true);
    EXPECT_TRUE(form->workspace().options.firstBarcodeIssuesSecondReceives);
    form->findChild<QRadioButton *>(s("AbgangCheck"))->setChecked(true);
    ModalSteps choose;
    choose.steps.push_back([](QWidget *w) { QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection); });
    // The second barcode of Schraube (first in the list), the first of Mutter.
    choose.run([&] { scan("4712"); });
    EXPECT_EQ(choose.seen, QStringList{s("morvane::ui::TSelectArtikelForm")});
    EXPECT_EQ(stock(0), 11);
    EXPECT_TRUE(form->findChild<QRadioButton *>(s("ZugangCheck"))->isChecked());
    first->setChecked(false);
    EXPECT_FALSE(form->workspace().options.firstBarcodeIssuesSecondReceives);

    // After a login the multi-code window opens when asked for.
    QAction *multi = item("Dialog mehrere Barcodes scannen aktivieren");
    ASSERT_NE(multi, nullptr);
    multi->setChecked(true);
    ModalSteps steps;
    steps.steps.push_back([](QWidget *w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    steps.run([&] {
        form->userActions()->loggedIn();
        QTest::qWaitFor([&] { return steps.steps.empty() && !QApplication::activeModalWidget(); }, 10000);
    });
    multi->setChecked(false);
    EXPECT_EQ(steps.seen, QStringList{s("morvane::ui::TMehrereBarcodesForm")});
}

}  // namespace

// The search and order modes hand the scan to the search and purchasing
// windows of the main window.
TEST_F(ScanWindow, SearchAndOrderModesReachTheirWindows)
{
    const auto mode = [&](const char *caption) {
        QAction *item = form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
        ASSERT_NE(item, nullptr) << caption;
        item->setChecked(true);
    };
    mode("Barcode Scannen Feld soll als Suchfeld benutzt werden");
    ModalSteps none;
    none.run([&] { scan("mutter"); });
    const QModelIndexList rows = form->articleView()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 1);
    EXPECT_EQ(stock(1), 5) << "a search books nothing";

    mode("Beim Barcode Scannen Bestellemail lossenden ");
    ModalSteps mail;
    mail.run([&] { scan("4006381333931"); });
    EXPECT_EQ(mail.seen, QStringList{s("morvane::ui::TemailsendenForm")});
    EXPECT_EQ(stock(0), 10) << "ordering books no stock";
}
