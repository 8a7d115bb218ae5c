/*
 * Tests renaming list column titles when several workstations share one data folder. Station
 * builds a Workspace in the order the program starts: dictionary first, then the article file. Its
 * rename mimics the dialog by changing one row of the shown titles and passing both lists to
 * renameColumns. The tests check three things. A rename must reappear at the next start even after
 * a colleague in another language, or without a dictionary, saves the article file. A colleague's
 * rename made while the dialog was open must be kept. A refused or failed rename must leave both
 * folders byte for byte as before.
 */
#include "core/articles/column_renaming.h"
#include "core/articles/article_io.h"
#include "core/articles/column_titles.h"
#include "core/articles/shared_access.h"
#include "core/base/marker_file.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using morvane::test::makeArticle;
using morvane::test::s;

namespace {

// Rows of the rename grid. Until renamed, the tests expect title(kHerstellerRow) to read
// Hersteller and title(kKategorieRow) to read Kategorie.
constexpr int kHerstellerRow = 6;
constexpr int kKategorieRow = 16;

// One workstation on a shared data folder with a per-user folder of its
// own, started as the program starts: its dictionary, then the article file.
struct Station {
    // The data folder is passed as the shared folder and the user folder fills both per-user
    // slots, each with a trailing slash added. withDictionary false skips loadDictionary before
    // the language is set and the file opened.
    Station(const QString &data, const QString &user, int language = i18n::Dictionary::kGermanDisplaySlot,
            bool withDictionary = true)
    {
        // ws is built in the constructor body, after clock and prompter (declared before it) are
        // constructed, because both are passed to it.
        ws = std::make_unique<app::Workspace>(app::Folders{data + u'/', user + u'/', user + u'/'}, clock, prompter);
        if (withDictionary)
            ws->loadDictionary();
        ws->translator.setLanguage(language);
        OpenFile(*ws);
    }

    // titles() returns the titles as the dialog shows them, collected from this workstation's
    // dictionary in its current language. title(row) instead translates the grid entry through the
    // translator, which is how the tests read what a fresh Station displays.
    QStringList titles() const { return ColumnRenaming::collect(ws->dictionary, ws->translator.language()).titles; }
    std::string title(int row) const
    {
        return ws->translator.translate(renameGridTitles()[std::size_t(row)]).toStdString();
    }

    // The dialog: shown, one row changed, confirmed.
    ColumnRenameResult rename(int row, const QString &title)
    {
        // Only one row differs between shown and typed, so renameColumns sees exactly one change.
        const QStringList shown = titles();
        QStringList typed = shown;
        typed[row] = title;
        return renameColumns(*ws, shown, typed);
    }

    base::FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(12, 0))};
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;
};

// Joins the prompter's recorded failures into one text for assertion messages.
QString failures(const Station &station) { return station.prompter.failures().join(u'\n'); }

// A fresh shared data folder with a saved article file holding one article, Schraube with Menge 4.
// It also provides two separate user folders: one for the workstation under test and one for a
// colleague.
struct SharedFolder {
    SharedFolder()
    {
        EXPECT_TRUE(test::saveDataFolder(data.path(), [](app::Workspace &ws) {
            ws.articles = {makeArticle(s("Schraube"), {{Menge, s("4")}})};
        }));
    }
    QTemporaryDir data, user, colleague;
};

}  // namespace

TEST(ColumnRenaming, RenamedTitleIsShownAgainAtTheNextStart)
{
    // What happens between the renaming and the next start: nothing, or a
    // colleague's workstation saves the article file (it reads the file
    // first, as every change does, and writes its own copy of the titles).
    struct Case {
        const char *between;
        int colleagueLanguage;  // 0: no colleague
        bool colleagueHasDictionary;
    };
    const Case cases[] = {
        {"nothing", 0, true},
        {"a German workstation saves", i18n::Dictionary::kGermanDisplaySlot, true},
        {"an English workstation saves", 1, true},
        {"a workstation without a dictionary saves", i18n::Dictionary::kGermanDisplaySlot, false},
    };
    // Each case builds its own SharedFolder, so nothing written in one case is seen by the next.
    for (const Case &c : cases) {
        SharedFolder folder;
        {
            Station here(folder.data.path(), folder.user.path());
            here.prompter.expectInform(1);
            EXPECT_EQ(here.rename(kHerstellerRow, s("Produzent")), ColumnRenameResult::Renamed) << c.between;
            EXPECT_EQ(here.title(kHerstellerRow), "Produzent") << c.between;
            // No marker file may be left in the shared folder once the rename has finished.
            EXPECT_FALSE(QFile::exists(here.ws->markerPath())) << c.between;
            EXPECT_TRUE(here.prompter.finished() && failures(here).isEmpty()) << c.between << failures(here).toStdString();
        }
        if (c.colleagueLanguage) {
            Station colleague(folder.data.path(), folder.colleague.path(), c.colleagueLanguage,
                              c.colleagueHasDictionary);
            // Returning true lets the write phase save the change. The later Menge check of 5
            // proves the colleague's save really rewrote the article file the next start reads.
            const auto saved = SharedAccess::inWritePhase(*colleague.ws, [&] {
                colleague.ws->articles.at(0).setField(Menge, s("5"));
                return true;
            });
            ASSERT_EQ(saved, SharedAccess::Change::Saved) << c.between;
        }
        Station next(folder.data.path(), folder.user.path());
        EXPECT_EQ(next.title(kHerstellerRow), "Produzent") << c.between;
        EXPECT_EQ(next.title(kKategorieRow), "Kategorie") << c.between;
        ASSERT_EQ(next.ws->articles.size(), 1u) << c.between;
        // Menge is 5 only in cases where a colleague saved, so the title check above ran against a
        // file rewritten by that colleague.
        EXPECT_EQ(next.ws->articles[0].field(Menge), s(c.colleagueLanguage ? "5" : "4")) << c.between;
    }
}

TEST(ColumnRenaming, RenamingKeepsWhatAColleagueRenamedWhileTheDialogWasOpen)
{
    SharedFolder folder;
    Station here(folder.data.path(), folder.user.path());
    // These titles are captured before the colleague renames, so renameColumns receives a stale
    // shown list whose only difference from typed is Hersteller. It must still keep Warengruppe.
    const QStringList shown = here.titles();
    {
        Station colleague(folder.data.path(), folder.colleague.path());
        colleague.prompter.expectInform(1);
        ASSERT_EQ(colleague.rename(kKategorieRow, s("Warengruppe")), ColumnRenameResult::Renamed);
    }
    QStringList typed = shown;
    typed[kHerstellerRow] = s("Produzent");
    here.prompter.expectInform(1);
    ASSERT_EQ(renameColumns(*here.ws, shown, typed), ColumnRenameResult::Renamed);
    EXPECT_TRUE(failures(here).isEmpty()) << failures(here).toStdString();

    // Both users must see both renames at their next start, so the titles cannot live only in one
    // user folder.
    for (const QString &user : {folder.user.path(), folder.colleague.path()}) {
        Station next(folder.data.path(), user);
        EXPECT_EQ(next.title(kHerstellerRow), "Produzent") << user.toStdString();
        EXPECT_EQ(next.title(kKategorieRow), "Warengruppe") << user.toStdString();
    }
}

TEST(ColumnRenaming, RenamingThatIsRefusedOrCannotBeSavedChangesNothing)
{
    enum class Obstacle { ColleagueHoldsThePhase, ArticleFileCannotBeWritten };
    for (const Obstacle obstacle : {Obstacle::ColleagueHoldsThePhase, Obstacle::ArticleFileCannotBeWritten}) {
        SharedFolder folder;
        Station here(folder.data.path(), folder.user.path());
        // Any pending dictionary change is saved before the byte snapshots, so only the rename
        // attempt could alter them.
        here.ws->saveDictionaryIfChanged();
        // Identical shown and typed lists give Unchanged without showing any prompt.
        EXPECT_EQ(renameColumns(*here.ws, here.titles(), here.titles()), ColumnRenameResult::Unchanged);
        EXPECT_TRUE(here.prompter.shown().isEmpty()) << "nothing typed, nothing asked";

        // Snapshot of one folder as a map from file name to full contents. QDir::Files leaves
        // subfolders out.
        auto bytesOf = [](const QTemporaryDir &dir) {
            QMap<QString, QByteArray> files;
            for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
                files.insert(name, test::readAll(dir.filePath(name)));
            return files;
        };
        std::optional<test::SimulatedFault> fault;
        ColumnRenameResult expected = ColumnRenameResult::IoError;
        // A marker claimed here stands for a colleague holding the write phase. The rename asks a
        // question, the answer is Cancel, and the result is AccessRefused.
        if (obstacle == Obstacle::ColleagueHoldsThePhase) {
            ASSERT_EQ(base::MarkerFile(here.ws->markerPath()).claim(nullptr), base::MarkerFile::Outcome::Created);
            here.prompter.expectAsk(42, base::Answer::Cancel);
            expected = ColumnRenameResult::AccessRefused;
        } else {
            // Otherwise the rename call for /lager.dat fails with EIO, so the article file cannot
            // be replaced and the result stays IoError.
            fault.emplace(test::SimulatedFault::Call::Rename, "/lager.dat", EIO);
            here.prompter.expectInform(12);
        }
        const auto dataBefore = bytesOf(folder.data);
        const auto userBefore = bytesOf(folder.user);

        // After either obstacle the title still reads Hersteller, and neither the data folder nor
        // the user folder differs in any byte.
        EXPECT_EQ(here.rename(kHerstellerRow, s("Produzent")), expected);
        EXPECT_EQ(here.title(kHerstellerRow), "Hersteller");
        EXPECT_EQ(bytesOf(folder.data), dataBefore);
        EXPECT_EQ(bytesOf(folder.user), userBefore);
        EXPECT_TRUE(here.prompter.finished() && failures(here).isEmpty()) << failures(here).toStdString();
    }
}
