// The till and the daily profit as the main window connects them.
#include "core/articles/article_io.h"
#include "ui/addresses/kunden_form.h"
#include "ui/addresses/lieferanten_form.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/sales/tages_gewinn_form.h"
#include "ui/sales/till_dialogs.h"
#include "ui/sales/till_form.h"

#include "support/temp_workspace.h"
#include "config_home.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using test::s;

TEST(TillInMainWindow, MenuItemsOpenTheWindowsAndAddressesPrintInTheReceiptFont)
{
    test::ConfigHome config;
    QTemporaryDir data;
    ui::TMainForm main(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle().contains(u" - "); }, 10000));

    for (const char *caption : {"Verkauf/Kasse...", "Tagesgewinnermittlung...", "Kassenbon Einstellungen..."})
        EXPECT_NE(main.findChild<QAction *>(ui::menuItemName(s(caption))), nullptr) << caption;

    main.findChild<QAction *>(ui::menuItemName(s("Tagesgewinnermittlung...")))->trigger();
    auto *profit = main.findChild<ui::TTagesGewinnForm *>();
    ASSERT_NE(profit, nullptr);
    EXPECT_TRUE(profit->isVisible());

    auto *till = main.findChild<ui::TKasseForm *>();
    ASSERT_NE(till, nullptr);
    printing::Font font;
    font.family = s("Liberation Sans");
    font.pointSize = 11;
    till->PrintBonForm()->setReceiptFont(font);
    for (ui::AddressForm *addresses : {static_cast<ui::AddressForm *>(main.findChild<ui::TKundenForm *>()),
                                       static_cast<ui::AddressForm *>(main.findChild<ui::TLieferantenForm *>())}) {
        ASSERT_NE(addresses, nullptr);
        ASSERT_TRUE(addresses->receiptFont);
        EXPECT_EQ(addresses->receiptFont(), font);
    }
}
