// The till and the daily profit as the main window connects them.
#include "core/articles/article_io.h"
#include "ui/addresses/kunden_form.h"
#include "ui/addresses/lieferanten_form.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/articles/search_actions.h"
#include "ui/articles/search_forms.h"
#include "ui/sales/tages_gewinn_form.h"
#include "ui/sales/till_dialogs.h"
#include "ui/sales/till_form.h"

#include "support/temp_workspace.h"
#include "config_home.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace morvane;
using test::s;

TEST(TillInMainWindow, MenuItemsOpenTheWindowsAndAddressesPrintInTheReceiptFont)
{
    test::ConfigHome config;
    QTemporaryDir data;
    // The window is started with -setpath and the temporary folder, so it works on an empty data
    // folder of its own.
    ui::TMainForm main(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    main.show();
    // The test waits up to ten seconds for " - " to appear in the title as the sign that start-up
    // has finished, so the checks below do not run against a half-built window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle().contains(u" - "); }, 10000));

    // Each caption must map, through menuItemName, to the object name of an action; the caption is
    // streamed into the message so a failure names the missing one.
    for (const char *caption : {"Verkauf/Kasse...", "Tagesgewinnermittlung...", "Kassenbon Einstellungen..."})
        EXPECT_NE(main.findChild<QAction *>(ui::menuItemName(s(caption))), nullptr) << caption;

    // findChild returns the first matching descendant, so the profit window must exist as a child
    // of the main window once its item is triggered.
    main.findChild<QAction *>(ui::menuItemName(s("Tagesgewinnermittlung...")))->trigger();
    auto *profit = main.findChild<ui::TTagesGewinnForm *>();
    ASSERT_NE(profit, nullptr);
    EXPECT_TRUE(profit->isVisible());

    // The till form is looked up without opening it: it already exists as a child while the till
    // is closed.
    auto *till = main.findChild<ui::TKasseForm *>();
    ASSERT_NE(till, nullptr);
    printing::Font font;
    font.family = s("Liberation Sans");
    font.pointSize = 11;
    // The font is set only on the till's receipt form; both address forms read it through their
    // receiptFont callable, so the change must reach each of them with no further step.
    till->PrintBonForm()->setReceiptFont(font);
    for (ui::AddressForm *addresses : {static_cast<ui::AddressForm *>(main.findChild<ui::TKundenForm *>()),
                                       static_cast<ui::AddressForm *>(main.findChild<ui::TLieferantenForm *>())}) {
        ASSERT_NE(addresses, nullptr);
        // The callable is checked to be set before it is called and compared.
        ASSERT_TRUE(addresses->receiptFont);
        EXPECT_EQ(addresses->receiptFont(), font);
    }
}

namespace {

// A main window on a data folder with an article with two numbers and one
// with a barcode only.
struct TillWithMainWindow : ::testing::Test {
    void SetUp() override
    {
        // The data folder is written before the main window starts, so the window loads these two
        // articles: Apfel with two article numbers separated by CR LF, and Birne with only the
        // barcode 222.
        ASSERT_TRUE(test::saveDataFolder(data.path(), [](app::Workspace &ws) {
            ws.articles = {
                test::makeArticle(s("Apfel"), {{articles::ArtikelNr, s("A1\r\nA2")}, {articles::VkPreis, s("2")}}),
                test::makeArticle(s("Birne"), {{articles::Barcode, s("222")}, {articles::VkPreis, s("3")}}),
            };
        }));
        main = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->windowTitle().contains(u" - "); }, 10000));
        till = main->findChild<ui::TKasseForm *>();
        ASSERT_NE(till, nullptr);
        // Every dialog the till would run counts as accepted at once, so selling never blocks the
        // test on a modal window.
        till->runDialog = [](QDialog &) { return int(QDialog::Accepted); };
    }

    // Runs `act` on the next modal window from the event loop it starts.
    static void onNextModal(std::function<void(QWidget *)> act)
    {
        // The zero timeout delays act until an event loop runs; that is the loop the modal
        // dialog's exec starts, because the caller opens the dialog right after this call returns.
        QTimer::singleShot(0, [act = std::move(act)] {
            // The wait is up to five seconds; if no modal window appears, act is not called and
            // the caller's own checks fail instead.
            QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            if (QWidget *w = QApplication::activeModalWidget())
                act(w);
        });
    }

    // The folder and config are declared before main, so the main window is destroyed first, while
    // both still exist.
    QTemporaryDir data;
    test::ConfigHome config;
    std::unique_ptr<ui::TMainForm> main;
    ui::TKasseForm *till = nullptr;
};

TEST_F(TillWithMainWindow, DoubleClickedSearchResultIsSoldAndTheResultsClose)
{
    auto *search = main->findChild<ui::SearchActions *>();
    ASSERT_NE(search, nullptr);
    ui::TSuchErgebnisseForm *results = search->SuchErgebnisseForm();
    const auto doubleClickFirst = [&](const char *text) {
        search->SearchForm()->Edit1->setText(s(text));
        // The search runs and shows its results window, whose first row is then double-clicked.
        search->SucheundzeigeAlles();
        EXPECT_TRUE(results->isVisible()) << text;
        // The view's own signal: offscreen mouse double clicks on a freshly
        // shown window do not arrive.
        emit results->ResultView->doubleClicked(results->ResultView->model()->index(0, 0));
    };

    // The till closed: nothing is sold and the results stay.
    doubleClickFirst("Apfel");
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(till->sale().isEmpty());

    till->openTill();
    ASSERT_TRUE(till->isVisible());
    // The first article number, or the barcode of an article without one.
    const struct {
        const char *search, *name;
    } cases[] = {{"Apfel", "Apfel"}, {"Birne", "Birne"}};
    for (const auto &c : cases) {
        doubleClickFirst(c.search);
        // Once a sale is made the results window closes, and the scan box is left empty for the
        // next code.
        EXPECT_FALSE(results->isVisible()) << c.search;
        ASSERT_FALSE(till->sale().isEmpty()) << c.search;
        EXPECT_EQ(till->sale().rows().back().name, s(c.name));
        EXPECT_TRUE(till->scanBox()->text().isEmpty());
    }
    // Two rows, one for each case, show that the second double click added a row and did not
    // replace the first.
    EXPECT_EQ(till->sale().rows().size(), 2u);
}

TEST_F(TillWithMainWindow, UnknownOrTypedCodeIsTheNewArticlesNumber)
{
    till->openTill();
    ASSERT_TRUE(till->isVisible());
    const struct {
        const char *code;
        bool byHand;
    } cases[] = {{"NEU-7", false}, {"H-1", true}};
    for (const auto &c : cases) {
        // The start value "none" tells a dialog that never appeared apart from one that showed an
        // empty field.
        QString number = s("none"), barcode = s("none");
        // The answer is scheduled before the key or click, because either one opens the
        // new-article dialog modally and returns only after it closes.
        onNextModal([&](QWidget *w) {
            if (auto *dialog = qobject_cast<ui::TNeuerArtikelForm *>(w)) {
                number = dialog->article().field(articles::ArtikelNr);
                barcode = dialog->article().field(articles::Barcode);
            }
            // A queued reject lets act return before the dialog closes; without an article, the
            // sale stays empty.
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        });
        till->scanBox()->setText(s(c.code));
        if (c.byHand)
            till->findChild<QPushButton *>(QStringLiteral("HandBtn"))->click();
        else
            QTest::keyClick(till->scanBox(), Qt::Key_Return);
        // The unknown code becomes the new article's number and not its barcode, whether it was
        // scanned or entered by hand.
        EXPECT_EQ(number, s(c.code));
        EXPECT_EQ(barcode, QString()) << c.code;
        EXPECT_TRUE(till->sale().isEmpty());
    }
}

}  // namespace
