// The delivery-note, goods-receipt, packing-list and capture windows driven
// through their controls in the main window.
#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "core/printing/recording_canvas.h"
#include "core/sales/delivery_number.h"
#include "core/sales/delivery_print.h"
#include "core/settings/options_store.h"
#include "core/settings/rights.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/mehrere_barcodes_form.h"
#include "ui/booking/scan_actions.h"
#include "ui/sales/article_chooser.h"
#include "ui/sales/delivery_capture_form.h"
#include "ui/sales/delivery_note_form.h"
#include "ui/sales/delivery_print_forms.h"
#include "ui/settings/user_actions.h"

#include "support/temp_workspace.h"
#include "typed_amounts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace morvane;
using test::s;

namespace {

// Runs `act` on the next modal window once it is up (a print dialog, a
// message box, the capture window), from the event loop that window runs.
void onNextModal(std::function<void(QWidget *)> act)
{
    // The zero-delay timer defers the wait until the event loop runs again, which is inside the
    // exec() of whatever modal window the caller's next click or trigger opens; qWaitFor keeps
    // processing events for up to 5 s until a modal widget is active, and if none appears act is
    // never called and the test goes on.
    QTimer::singleShot(0, [act = std::move(act)] {
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        if (QWidget *w = QApplication::activeModalWidget())
            act(w);
    });
}

// Queued so that accept runs after the caller's code returns and the dialog's own event loop picks
// it up, rather than closing the window while act is still inside it.
void accept(QWidget *w)
{
    QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
}

// Each test gets a fresh data folder holding two articles: Apfel with article number A, stock 10,
// price 2 and batch C1, and Birne with barcode 222, stock 5, price 3 and storage place R2.
struct DeliveryWindows : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::saveDataFolder(data.path(), [](app::Workspace &ws) {
            ws.articles = {
                test::makeArticle(s("Apfel"), {{articles::ArtikelNr, s("A")}, {articles::Menge, s("10")},
                                               {articles::VkPreis, s("2")}, {articles::Chargennr, s("C1")}}),
                test::makeArticle(s("Birne"), {{articles::Barcode, s("222")}, {articles::Menge, s("5")},
                                               {articles::VkPreis, s("3")}, {articles::Lagerplatz, s("R2")}}),
            };
        }));
        // The main window works on the temporary folder through -setpath, so bookings land there
        // and not in any real data.
        main = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        main->show();
        // The tests start only once the title contains " - ", waiting up to 10 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->windowTitle().contains(u" - "); }, 10000));
    }

    app::Workspace &ws() { return main->workspace(); }

    // Opens a window through its menu item, as the user would.
    template <typename Window>
    Window *open(const char *caption)
    {
        // The action is looked up by the object name menuItemName builds from the caption; a
        // missing item fails the test and returns null, so callers must assert on the result.
        QAction *item = main->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
        EXPECT_NE(item, nullptr) << caption;
        if (!item)
            return nullptr;
        item->trigger();
        // findChild returns the first matching child of the main window, so the opened window has
        // to be parented to it.
        auto *w = main->findChild<Window *>();
        EXPECT_TRUE(w && w->isVisible()) << caption;
        return w;
    }

    // Imitates a scanner by putting each code into the scan box and pressing Return once per code;
    // the window must have a QLineEdit named ScanEd.
    static void scan(QWidget *window, const QStringList &codes)
    {
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("ScanEd"));
        for (const QString &code : codes) {
            box->setText(code);
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
    static QTreeWidget *rowList(QWidget *window) { return window->findChild<QTreeWidget *>(QStringLiteral("RowList")); }
    // Has no bounds check: callers assert the row count before reading a cell.
    static QString cell(QWidget *window, int row, int column)
    {
        return rowList(window)->topLevelItem(row)->text(column);
    }

    // Declared before main, so it is destroyed after the main window, and the folder still exists
    // while that window closes.
    QTemporaryDir data;
    std::unique_ptr<ui::TMainForm> main;
};

TEST_F(DeliveryWindows, ScannedRowsAreSummedAndBooked)
{
    QAction *item = main->findChild<QAction *>(ui::menuItemName(s("Lieferschein drucken...")));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F3));
    ASSERT_TRUE(item->isEnabled());
    auto *form = open<ui::TLieferscheinDruckenForm>("Lieferschein drucken...");
    ASSERT_NE(form, nullptr);

    // Lower-case "a" finds the same article as "A", so Apfel gets one row with quantity 2; the sum
    // is 2×2 + 1×3 = 7.
    scan(form, {s("A"), s("222"), s("a")});
    ASSERT_EQ(rowList(form)->topLevelItemCount(), 2);
    EXPECT_EQ(cell(form, 0, 0), s("2,00"));
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("SummeLabel"))->text().endsWith(s("7,00")));

    // Booking takes the rows off stock: Apfel 10−2 = 8, Birne 5−1 = 4.
    form->findChild<QPushButton *>(QStringLiteral("BuchenBtn"))->click();
    EXPECT_EQ(ws().articles[0].field(articles::Menge), s("8,00"));
    EXPECT_EQ(ws().articles[1].field(articles::Menge), s("4,00"));
}

TEST_F(DeliveryWindows, F3OnTheMainWindowOpensTheDeliveryNote)
{
    QApplication::setActiveWindow(main.get());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_F3);
    auto *form = main->findChild<ui::TLieferscheinDruckenForm *>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(DeliveryWindows, NetPricesItemIsStoredAndTurnsTheRowPriceToGross)
{
    ws().articles[0].setField(articles::VkPreis, s("10"));
    ws().articles[0].setField(articles::MwstSatz, s("19"));
    QAction *net = main->findChild<QAction *>(ui::menuItemName(s("Hinterlegte Verkaufspreise sind Netto Preise")));
    ASSERT_NE(net, nullptr);
    ASSERT_TRUE(net->isCheckable());
    auto *form = open<ui::TLieferscheinDruckenForm>("Lieferschein drucken...");
    ASSERT_NE(form, nullptr);
    // With price 10 and 19 % VAT: taken as gross, the net is 10/1.19 = 8,40; taken as net, the
    // gross is 11,90, and the row shows 11,9. The third case checks that switching back restores
    // the gross reading.
    const struct {
        bool net;
        const char *unitPrice, *netCell, *grossCell;
    } cases[] = {
        {false, "10", "8,40 €", "10,00 €"},
        {true, "11,9", "10,00 €", "11,90 €"},
        {false, "10", "8,40 €", "10,00 €"},
    };
    for (const auto &c : cases) {
        if (net->isChecked() != c.net)
            net->trigger();
        // Stored with the shared options, so every workstation prices alike.
        settings::OptionsStore::LoadOptions(ws());
        EXPECT_EQ(ws().options.pricesAreNet, c.net);

        // Clearing the rows gives each case exactly one row, so cell (0, 3) is the price under the
        // current setting.
        form->rows().clear();
        scan(form, {s("A")});
        ASSERT_EQ(rowList(form)->topLevelItemCount(), 1);
        EXPECT_EQ(cell(form, 0, 3), s(c.unitPrice)) << c.net;
        // The recording canvas captures draw calls instead of printing, so the texts of the drawn
        // note can be searched.
        printing::RecordingCanvas canvas;
        sales::drawDelivery(canvas, ws(), form->rows(), sales::DeliveryPrintSettings{});
        QStringList texts;
        for (const auto &op : canvas.opsOf(printing::RecordingCanvas::Kind::TextOut))
            texts << op.text;
        EXPECT_TRUE(texts.contains(s(c.netCell))) << c.net << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(s(c.grossCell))) << c.net << texts.join(u'|').toStdString();
    }
}

TEST_F(DeliveryWindows, QuantityBoxesTakeCommaAndPoint)
{
    // The German separator, whatever the workstation uses.
    ws().format = base::FormatSettings::german();
    const struct {
        const char *item, *window;
    } cases[] = {
        {"Lieferschein drucken...", "LieferscheinDruckenForm"},
        {"Wareneingang erfassen...", "WareneingangForm"},
        {"Packliste drucken...", "PacklisteForm"},
    };
    for (const auto &c : cases) {
        main->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(c.item)))->trigger();
        // Each window is found by object name through the shared CollectingWindow base, so a
        // single check covers all three quantity boxes.
        auto *w = main->findChild<ui::CollectingWindow *>(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.item;
        test::expectCommaAndPointTaken(w->findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd")), c.item);
    }
}

TEST_F(DeliveryWindows, SameArticleAgainIsOneRowOnlyOnTheDeliveryNote)
{
    const struct {
        const char *item;
        const char *window;
        // Only the delivery note merges the second A into its existing row (2 rows, first with
        // quantity 2); the other two windows keep one row per scan (3 rows, quantity 1).
        int rows;
    } cases[] = {
        {"Lieferschein drucken...", "LieferscheinDruckenForm", 2},
        {"Wareneingang erfassen...", "WareneingangForm", 3},
        {"Packliste drucken...", "PacklisteForm", 3},
    };
    for (const auto &c : cases) {
        main->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(c.item)))->trigger();
        auto *w = main->findChild<ui::CollectingWindow *>(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.item;
        // The storage-place box is cleared where it exists, so that scanning does not stop to ask
        // for a place.
        if (auto *place = w->findChild<QCheckBox *>(QStringLiteral("StellplatzCheck")))
            place->setChecked(false);
        scan(w, {s("A"), s("222"), s("A")});
        EXPECT_EQ(rowList(w)->topLevelItemCount(), c.rows) << c.item;
        EXPECT_EQ(cell(w, 0, 0), c.rows == 2 ? s("2,00") : s("1,00")) << c.item;
    }
}

TEST_F(DeliveryWindows, DecreaseModeGoodsReceiptBooksAnIssue)
{
    auto *form = open<ui::TWareneingangForm>("Wareneingang erfassen...");
    ASSERT_NE(form, nullptr);
    // In decrease mode a scan adds −1, so the sum is −1×3 = −3 and booking brings Birne from 5 to
    // 4.
    form->findChild<QRadioButton *>(QStringLiteral("VerringernRadio"))->setChecked(true);
    scan(form, {s("222")});
    ASSERT_EQ(rowList(form)->topLevelItemCount(), 1);
    EXPECT_EQ(cell(form, 0, 0), s("-1,00"));
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("SummeLabel"))->text().endsWith(s("-3,00")));
    form->findChild<QPushButton *>(QStringLiteral("BuchenBtn"))->click();
    EXPECT_EQ(ws().articles[1].field(articles::Menge), s("4,00"));

    // The marked row's quantity changes by the box, here back up by 3.
    form->findChild<QRadioButton *>(QStringLiteral("ErhoehenRadio"))->setChecked(true);
    // Increasing the marked row by 3 turns −1 into 2.
    form->findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd"))->setValue(3);
    form->findChild<QPushButton *>(QStringLiteral("MengeBtn"))->click();
    EXPECT_EQ(cell(form, 0, 0), s("2,00"));
}

TEST_F(DeliveryWindows, DropDownChoosesAndAddsArticles)
{
    auto *form = open<ui::TLieferscheinDruckenForm>("Lieferschein drucken...");
    ASSERT_NE(form, nullptr);
    auto *combo = form->findChild<QComboBox *>(QStringLiteral("ArtikelCombo"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), s("Birne  222"));
    // The search is case-insensitive: "BIR" selects entry 1, Birne.
    form->findChild<QLineEdit *>(QStringLiteral("SuchEd"))->setText(s("BIR"));
    form->findChild<QPushButton *>(QStringLiteral("SucheBtn"))->click();
    EXPECT_EQ(combo->currentIndex(), 1);
    // Another workstation's save put Birne first: the entry still adds Birne.
    std::swap(ws().articles[0], ws().articles[1]);
    auto *add = form->findChild<QPushButton *>(QStringLiteral("HinzufuegenBtn"));
    add->click();
    add->click();
    ASSERT_EQ(rowList(form)->topLevelItemCount(), 1);
    EXPECT_EQ(cell(form, 0, 1), s("Birne"));
    EXPECT_EQ(cell(form, 0, 0), s("2,00"));
}

TEST_F(DeliveryWindows, UnknownCodesAndHandEntryGoThroughTheNewArticleDialog)
{
    auto *form = open<ui::TLieferscheinDruckenForm>("Lieferschein drucken...");
    ASSERT_NE(form, nullptr);
    QStringList asked;
    // Stands in for the new-article dialog: it records the code, appends an article with that
    // barcode, stock 4 and batch N1, saves the file, and returns the identity of the last article.
    form->newArticle = [&](const QString &code) -> std::optional<articles::ArticleIdentity> {
        asked << code;
        ws().articles.push_back(test::makeArticle(s("Neu"), {{articles::Barcode, code}, {articles::Menge, s("4")},
                                                             {articles::Chargennr, s("N1")}}));
        EXPECT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
        return articles::ArticleIdentity::of(ws().articles, int(ws().articles.size()) - 1);
    };
    // The whole text, the quantity after the comma too, is the new barcode.
    scan(form, {s("999,3")});
    form->findChild<QLineEdit *>(QStringLiteral("ScanEd"))->setText(s("777"));
    form->findChild<QPushButton *>(QStringLiteral("HandBtn"))->click();
    EXPECT_EQ(asked, QStringList({s("999,3"), s("777")}));
    ASSERT_EQ(rowList(form)->topLevelItemCount(), 2);
    // The row for "999,3" has quantity 3 and the new article's batch.
    EXPECT_EQ(cell(form, 0, 0), s("3,00"));
    EXPECT_EQ(cell(form, 0, 7), s("N1"));
    // By hand: no batch, shelf life or stock.
    EXPECT_EQ(cell(form, 1, 7), QString());
    EXPECT_EQ(cell(form, 1, 9), QString());

    // Without the right to add articles neither way opens the dialog.
    main->userActions()->session().aktusercheck[settings::RightHinzufuegen] = false;
    asked.clear();
    scan(form, {s("555")});
    // Accepts whatever modal the hand button brings up, so the click returns.
    onNextModal([](QWidget *box) { accept(box); });
    form->findChild<QPushButton *>(QStringLiteral("HandBtn"))->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(rowList(form)->topLevelItemCount(), 2);
}

TEST_F(DeliveryWindows, SeveralCodesAreScannedLineByLine)
{
    auto *form = open<ui::TWareneingangForm>("Wareneingang erfassen...");
    ASSERT_NE(form, nullptr);
    ui::TMehrereBarcodesForm *multi = main->scanActions()->MehrereBarcodesForm();
    bool customerHidden = false;
    // Runs while the multi-barcode window is modal; the customer and cost boxes are hidden only
    // for the goods receipt and are visible again afterwards.
    onNextModal([&](QWidget *w) {
        customerHidden = multi->KundeCheck->isHidden() && multi->KostenCheck->isHidden();
        // The goods receipt does not merge rows, so the three lines make three rows, and "222,4"
        // gives row 1 quantity 4.
        multi->Memo1->setPlainText(s("A\n222,4\nA"));
        accept(w);
    });
    form->findChild<QPushButton *>(QStringLiteral("MehrereBarcodesBtn"))->click();
    EXPECT_TRUE(customerHidden);
    EXPECT_FALSE(multi->KundeCheck->isHidden());
    ASSERT_EQ(rowList(form)->topLevelItemCount(), 3);
    EXPECT_EQ(cell(form, 1, 0), s("4,00"));
}

TEST_F(DeliveryWindows, PrintingTakesTheNumberAndStoresItOnlyWhenEdited)
{
    auto *form = open<ui::TLieferscheinDruckenForm>("Lieferschein drucken...");
    ASSERT_NE(form, nullptr);
    scan(form, {s("A")});
    QTemporaryDir out;
    main->generalPrinter().setOutputFormat(QPrinter::PdfFormat);
    main->generalPrinter().setOutputFileName(out.filePath(s("note.pdf")));
    // Reads the stored number file again on every call and yields nullopt when the file is
    // missing.
    const auto number = [&] {
        QFile f(ws().dataFile(sales::DeliveryNumberFile::kFileName));
        return f.open(QIODevice::ReadOnly) ? sales::parseDeliveryNumber(f.readAll()) : std::nullopt;
    };

    // Cancelled: the number still moved on.
    onNextModal([](QWidget *w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    form->findChild<QPushButton *>(QStringLiteral("DruckenBtn"))->click();
    ASSERT_TRUE(number());
    EXPECT_EQ(number()->number, 6300001);
    EXPECT_FALSE(QFile::exists(out.filePath(s("note.pdf"))));

    // Printed with the number left alone, then with a number typed in.
    for (const int typed : {0, 17}) {
        onNextModal([typed](QWidget *w) {
            auto *dialog = qobject_cast<ui::TLieferDruckForm *>(w);
            if (dialog && typed) {
                dialog->PrefixEd->setText(s("LS-"));
                dialog->NummerEd->setValue(typed);
            }
            accept(w);
        });
        form->findChild<QPushButton *>(QStringLiteral("DruckenBtn"))->click();
    }
    EXPECT_TRUE(QFile::exists(out.filePath(s("note.pdf"))));
    ASSERT_TRUE(number());
    EXPECT_EQ(number()->number, 17);
    EXPECT_EQ(number()->prefix, s("LS-"));
}

TEST_F(DeliveryWindows, PrintDialogKeepsItsSettingsButNotTheCustomer)
{
    {
        ui::TLieferDruckForm dialog(ws().translator);
        dialog.prepare(QDate(2026, 12, 11), sales::DeliveryNumber{5, s("X")});
        dialog.UeberschriftEd->setText(s("Lieferung"));
        dialog.EndeMemo->setPlainText(s("Danke\nfür Ihren Einkauf"));
        dialog.KundeMemo->setPlainText(s("Eva Kern"));
        dialog.NummerCheck->setChecked(true);
        dialog.LogoForm->BreiteEd->setValue(40);
        dialog.LogoForm->accept();
        dialog.accept();
    }
    ui::TLieferDruckForm again(ws().translator);
    // A nullopt number marks a goods receipt: numbering is off and the number box is hidden even
    // though the check box was set.
    again.prepare(QDate(2026, 12, 12), std::nullopt);
    const sales::DeliveryPrintSettings settings = again.settings();
    EXPECT_EQ(settings.heading, s("Lieferung"));
    EXPECT_EQ(settings.endText, s("Danke\nfür Ihren Einkauf"));
    EXPECT_TRUE(settings.customer.isEmpty());
    EXPECT_EQ(settings.date, QDate(2026, 12, 12));
    EXPECT_EQ(settings.logoWidth, 40);
    // A goods receipt has no number, whatever the check box says.
    EXPECT_FALSE(settings.numbered);
    EXPECT_FALSE(again.NummerEd->isVisibleTo(&again));
    // OK prints (and the logo dialog's own OK is left alone).
    auto *box = again.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Ok)->text(), s("Drucken"));
}

TEST_F(DeliveryWindows, PackingListSearchAndStoragePlace)
{
    auto *form = open<ui::TPacklisteForm>("Packliste drucken...");
    ASSERT_NE(form, nullptr);
    form->SuchEd->setText(s("bir"));
    QTest::keyClick(form->SuchEd, Qt::Key_Return);
    ASSERT_EQ(form->ResultList->topLevelItemCount(), 1);
    // The place prompt answered with a place typed in.
    onNextModal([](QWidget *w) {
        // The place prompt is filled whether it offers a line edit or an editable combo box.
        if (auto *edit = w->findChild<QLineEdit *>())
            edit->setText(s("P-7"));
        if (auto *combo = w->findChild<QComboBox *>())
            combo->setCurrentText(s("P-7"));
        accept(w);
    });
    form->resultChosen(0);
    ASSERT_EQ(rowList(form)->topLevelItemCount(), 1);
    EXPECT_EQ(cell(form, 0, 1), s("Birne"));
    // Column 4 keeps the article's stored place R2, and column 5 takes the answer P-7.
    EXPECT_EQ(cell(form, 0, 4), s("R2"));
    EXPECT_EQ(cell(form, 0, 5), s("P-7"));
}

TEST_F(DeliveryWindows, CaptureLoopBooksUntilCancelled)
{
    QAction *item = main->findChild<QAction *>(ui::menuItemName(s("Lieferscheine erfassen...")));
    ASSERT_NE(item, nullptr);
    int shown = 0;
    // answer re-registers itself after each booking, so the capture window is handled every time
    // it reopens; it is captured by reference and stays valid because the loop ends inside
    // trigger().
    std::function<void(QWidget *)> answer = [&](QWidget *w) {
        auto *capture = qobject_cast<ui::TLieferscheineForm *>(w);
        if (!capture)
            return;
        ++shown;
        if (shown == 1) {
            // Index 1 is Birne: booking 4 raises its stock from 5 to 9 and sets its batch to L-9.
            capture->chooser->ArtikelCombo->setCurrentIndex(1);
            capture->MengeEd->setValue(4);
            capture->LieferantEd->setText(s("Obsthof"));
            capture->ChargeEd->setText(s("L-9"));
            capture->DatumEd->setDate(QDate(2026, 12, 1));
        }
        // Shown again with its fields as they were: cancelled the second time.
        if (shown == 2) {
            EXPECT_EQ(capture->LieferantEd->text(), s("Obsthof"));
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        capture->BuchenBtn->click();
        onNextModal(answer);
    };
    onNextModal(answer);
    item->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(ws().articles[1].field(articles::Menge), s("9,00"));
    EXPECT_EQ(ws().articles[1].field(articles::Chargennr), s("L-9"));
    // A single journal entry proves that only the first pass booked, with the supplier and the
    // delivery date written as 01.12.2026.
    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0][booking::JSupplier].trimmed(), s("Obsthof"));
    EXPECT_EQ(journal[0][booking::JDelivDate].trimmed(), s("01.12.2026"));
}

}  // namespace
