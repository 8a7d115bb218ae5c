// "Palette finden..." in the main window: the pallet's article is selected
// even when the list was read again while the message was open.
#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using test::s;

namespace {

// Answers the pallet prompt and runs something while the result is shown.
class PalletPrompter final : public base::Prompter {
public:
    void inform(const base::Message &message) override
    {
        shown << message.number;
        if (message.number == 185 && whileShown)
            whileShown();
    }
    base::Answer ask(const base::Message &, base::Buttons) override { return base::Answer::Cancel; }
    std::optional<QString> askText(const base::Message &, const QString &) override { return std::nullopt; }
    std::optional<base::ValueAnswer> askValue(const base::ValuePrompt &) override
    {
        base::ValueAnswer answer;
        answer.text = s("P7");
        return answer;
    }
    QList<int> shown;
    std::function<void()> whileShown;
};

articles::Article article(const char *name, const char *number)
{
    return test::makeArticle(s(name), {{articles::ArtikelNr, s(number)}});
}

}  // namespace

TEST(PalletSearch, SelectsThePalletsArticleAfterAnotherWorkstationsSaveDuringTheMessage)
{
    QTemporaryDir data;
    const QString folder = data.path() + u'/';
    base::SystemClock clock;
    base::ScriptedPrompter quiet;
    app::Workspace other(app::Folders{folder, folder, folder}, clock, quiet);
    other.format = base::FormatSettings::german();
    other.articles = {article("Wein", "200"), article("Käse", "300")};
    ASSERT_EQ(articles::SaveFile(other), articles::SaveResult::Saved);
    booking::JournalRecord receipt;
    receipt[booking::JKind] = s("+");
    receipt[booking::JArticle] = s("Wein");
    receipt[booking::JArtNo] = s("200");
    receipt[booking::JAmount] = s("2");
    receipt[booking::JNewAmount] = s("2");
    receipt[booking::JPallet] = s("P7");
    booking::appendJournalRecord(other, receipt);

    ui::TMainForm form(app::CommandLine::parse({s("-setpath"), data.path()}));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowTitle().contains(u" - "); }, 10000));
    form.articleView()->selectRow(1);
    PalletPrompter prompter;
    form.workspace().prompter = &prompter;
    // While the message names the pallet, another workstation puts an
    // article in front and this window reads the list again: "Wein" moves
    // from row 0 to row 2, and row 0 is now "Neu".
    prompter.whileShown = [&] {
        other.articles = {article("Neu", "100"), article("Käse", "300"), article("Wein", "200")};
        ASSERT_EQ(articles::SaveFile(other), articles::SaveResult::Saved);
        form.workspace().kownfileage = {};
        form.Timer2Timer();
        ASSERT_EQ(form.articleModel()->rowCount(), 3);
    };
    form.findChild<QAction *>(ui::menuItemName(s("Palette finden...")))->trigger();
    EXPECT_EQ(prompter.shown, QList<int>{185});
    EXPECT_EQ(form.articleView()->currentIndex().row(), 2);
    EXPECT_EQ(form.workspace().articles[2].name, s("Wein"));
}
