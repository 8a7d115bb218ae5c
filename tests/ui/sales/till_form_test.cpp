#include "ui/sales/till_form.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"

#include "support/temp_workspace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using test::makeArticle;
using test::s;

namespace {

struct TillWindow : ::testing::Test {
    TillWindow()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Apfel"), {{articles::ArtikelNr, s("A1")}, {articles::Menge, s("10")},
                                                  {articles::VkPreis, s("9,99")}, {articles::MwstSatz, s("19")}})};
        EXPECT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
        hooks.session = &session;
        form = std::make_unique<TKasseForm>(ws(), hooks);
    }
    app::Workspace &ws() { return *t.ws; }
    void scan(const char *code, Qt::Key end)
    {
        QTest::keyClicks(form->scanBox(), s(code));
        QTest::keyClick(form->scanBox(), end);
    }
    void click(const char *name) { form->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }

    test::TempWorkspace t;
    settings::Session session;
    TKasseForm::Hooks hooks;
    std::unique_ptr<TKasseForm> form;
};

TEST_F(TillWindow, ScansDiscountAndFinishBookTheSale)
{
    scan("A1", Qt::Key_Return);
    scan("a1", Qt::Key_Space);
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("KasseGrid"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), s("2,00"));
    EXPECT_TRUE(form->scanBox()->text().isEmpty());

    t.prompter.expectText(0, s("10"));
    click("RabattBtn");
    t.prompter.expectText(0, s("20"));  // paid
    t.prompter.expectInform(0);         // the receipt
    click("FertigBtn");
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    ASSERT_TRUE(t.prompter.finished());
    EXPECT_TRUE(t.prompter.shown().last().text.contains(s("Gesamtbetrag 17,98 EUR")));
    EXPECT_EQ(grid->rowCount(), 0);  // the next customer

    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0][booking::JKind], s("V"));
    EXPECT_EQ(journal[0][booking::JPrice], s("17,98"));
    EXPECT_TRUE(QFile::exists(t.path(s("Rechnungen/1.txt"))));
}

TEST_F(TillWindow, AnEmptySaleOrACancelledPaymentBooksNothing)
{
    t.prompter.expectInform(75);
    click("FertigBtn");
    scan("A1", Qt::Key_Return);
    t.prompter.expectText(0, std::nullopt);
    click("FertigBtn");
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(form->sale().rows().size(), 1u);
    EXPECT_TRUE(booking::readJournal(ws()).empty());
    EXPECT_FALSE(QFile::exists(t.path(s("regnr.dat"))));
}

}  // namespace
