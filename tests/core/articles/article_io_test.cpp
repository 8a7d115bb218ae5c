/*
 * Tests that saving and opening the article file through a Workspace replace it whole or not at
 * all, and how the shared-access functions let several workstations take turns: the marker file,
 * the write phase, catching up with another's save and refusing changes. Faults come from
 * SimulatedFault, a file-size limit, changed permissions in a child process, forked writers and a
 * file rewritten during a read. Each test queues the messages and answers it expects on a
 * ScriptedPrompter and checks that failures() is empty.
 */
#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/articles/article_file.h"
#include "core/articles/sample_articles.h"
#include "core/base/marker_file.h"

#include "support/child_process.h"
#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using morvane::test::makeArticle;
using morvane::test::TempWorkspace;

TEST(ArticleIo, SaveThenOpenRestoresListAndDeletesTheMarker)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("Schraube"), {{Menge, QStringLiteral("4")}})};
    t.ws->articleSettings.sortspalte = 3;
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    // A save leaves no templager.dat work file next to the article file.
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("templager.dat"))));

    t.ws->articles.clear();
    t.ws->articleSettings.sortspalte = 0;
    ASSERT_EQ(OpenFile(*t.ws), ReadResult::Read);
    ASSERT_EQ(t.ws->articles.size(), 1u);
    // The sort column travels in the file: it comes back as 3 after being set to 0 in memory.
    EXPECT_EQ(t.ws->articleSettings.sortspalte, 3);
    EXPECT_FALSE(QFile::exists(t.ws->markerPath()));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST(ArticleIo, MissingFileKeepsTheListQuietly)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("bleibt"))};
    // A missing file is not an error: the list in memory stays and no message is shown.
    EXPECT_EQ(OpenFile(*t.ws), ReadResult::Missing);
    EXPECT_EQ(t.ws->articles.size(), 1u);
    EXPECT_TRUE(t.prompter.shown().isEmpty());
}

TEST(ArticleIo, ReadingABackupTakesTheAgeOfTheWarehouseFile)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("A"))};
    ASSERT_EQ(SaveFileUnderName(*t.ws, t.path(QStringLiteral("sicherung.bck"))), SaveResult::Saved);
    EXPECT_FALSE(t.ws->kownfileage.exists());
    // Reading a backup by name sets kownfileage from lager.dat, not from the backup, so it stays
    // absent here.
    ASSERT_EQ(OpenFileFromName(*t.ws, t.path(QStringLiteral("sicherung.bck"))), ReadResult::Read);
    EXPECT_FALSE(t.ws->kownfileage.exists()) << "lager.dat does not exist";
}

TEST(ArticleIo, FailedSaveReportsAndLeavesTheOldFile)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("alt"))};
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    const QByteArray before = test::readAll(t.ws->articleFilePath());
    // While renameFails lives, renaming onto a path ending in /lager.dat fails with EIO, so the
    // written work file cannot replace the old file.
    const test::SimulatedFault renameFails(test::SimulatedFault::Call::Rename, "/lager.dat", EIO);
    // Message 12 is the one report expected from the failed save.
    t.prompter.expectInform(12);
    t.ws->articles.push_back(makeArticle(QStringLiteral("neu")));
    EXPECT_EQ(SaveFile(*t.ws), SaveResult::IoError);
    EXPECT_EQ(test::readAll(t.ws->articleFilePath()), before);
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST(ArticleIo, SaveThatCannotBeWrittenWholeIsReportedAndLeavesTheOldFile)
{
    // The file size limit makes writing fail part way, as a full disk does.
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("alt"))};
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    const auto before = t.folderBytes();
    // 400 rows with a 100-character field make a file well over the 16384-byte limit set below.
    t.ws->articles.resize(400, makeArticle(QStringLiteral("neu"), {{Bestellhinweis, QString(100, u'b')}}));
    t.prompter.expectInform(12);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ would end the process when the limit is passed; ignored, the write fails with an
    // error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 16384;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    const SaveResult result = SaveFile(*t.ws);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(result, SaveResult::IoError);
    EXPECT_EQ(t.folderBytes(), before);
    // The folder lists exactly the files it had before, with their old bytes.
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList(before.keys()))
        << "no work file is left behind";
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST(ArticleIo, SaveIntoAMissingFolderIsReported)
{
    TempWorkspace t;
    t.prompter.expectInform(12);
    // A target in a folder that does not exist fails as IoError with message 12.
    EXPECT_EQ(SaveFileUnderName(*t.ws, t.path(QStringLiteral("fehlt/lager.dat"))), SaveResult::IoError);
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST(SharedAccess, MarkerOfAnotherWorkstation)
{
    struct Case {
        base::Answer answer;
        bool forbidNein;
        bool expectRead;
        int extraMessage;
    };
    // Yes or Cancel to message 42 reads nothing and keeps the marker; No reads the file, unless
    // doNotAllowNein is set, where message 231 follows and nothing is read.
    const Case cases[] = {
        {base::Answer::Yes, false, false, 0},
        {base::Answer::Cancel, false, false, 0},
        {base::Answer::No, false, true, 0},
        {base::Answer::No, true, false, 231},
    };
    for (const Case &c : cases) {
        TempWorkspace t;
        t.ws->articles = {makeArticle(QStringLiteral("auf Platte"))};
        ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
        t.ws->articles.clear();
        t.ws->options.doNotAllowNein = c.forbidNein;
        // A marker that already exists is taken as another workstation's, so opening asks message
        // 42.
        base::MarkerFile(t.ws->markerPath()).touch();
        t.prompter.expectAsk(42, c.answer);
        // Zero means no further message is expected.
        if (c.extraMessage)
            t.prompter.expectInform(c.extraMessage);
        const ReadResult result = OpenFile(*t.ws);
        EXPECT_EQ(result == ReadResult::Read, c.expectRead);
        EXPECT_EQ(t.ws->articles.size(), c.expectRead ? 1u : 0u);
        // Proceeding with "No" takes over the phase and ends it.
        EXPECT_EQ(QFile::exists(t.ws->markerPath()), !c.expectRead);
        EXPECT_TRUE(t.prompter.finished());
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    }
}

TEST(SharedAccess, WritePhaseFirstCatchesUpWithAnotherWorkstationsSave)
{
    TempWorkspace a;
    base::FixedClock clock(QDateTime::currentDateTime());
    base::ScriptedPrompter prompterB;
    // b shares a's folders but has its own clock and prompter, like a second workstation.
    app::Workspace b(a.ws->folders, clock, prompterB);

    a.ws->articles = {makeArticle(QStringLiteral("eins"))};
    ASSERT_EQ(SaveFile(*a.ws), SaveResult::Saved);
    ASSERT_EQ(OpenFile(b), ReadResult::Read);
    // The pause puts a's second save after b's read, so b holds an older file to catch up from.
    QThread::msleep(20);
    a.ws->articles.push_back(makeArticle(QStringLiteral("zwei")));
    ASSERT_EQ(SaveFile(*a.ws), SaveResult::Saved);

    // canwritenow must read a's newer save into b before b changes anything, or b's save would
    // drop "zwei".
    ASSERT_TRUE(SharedAccess::canwritenow(b));
    EXPECT_EQ(b.articles.size(), 2u) << "B must not overwrite A's article";
    b.articles.push_back(makeArticle(QStringLiteral("drei")));
    ASSERT_EQ(SaveFile(b), SaveResult::Saved);
    // Ending the write phase removes b's marker.
    SharedAccess::EndWriteMow(b);
    EXPECT_FALSE(QFile::exists(b.markerPath()));
    // IstDBAktuell on a takes in b's save, giving all three rows.
    ASSERT_TRUE(SharedAccess::IstDBAktuell(*a.ws));
    EXPECT_EQ(a.ws->articles.size(), 3u);
}

// An article file that exists but cannot be read must not be replaced by the
// next change: the list in memory is stale or empty.
TEST(SharedAccess, UnreadableArticleFileRefusesEveryChange)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B"))};
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    const QByteArray before = test::readAll(t.ws->articleFilePath());
    test::openToEveryone(t.dir.path());
    // With no permissions even the owner cannot read the file, though it exists.
    QFile::setPermissions(t.ws->articleFilePath(), {});

    // The checks run in a child process whose exit code names the first one that failed, 0 meaning
    // all passed.
    const int child = test::runInChild([&] {
        base::ScriptedPrompter prompter;
        app::Workspace ws(t.ws->folders, t.clock, prompter);
        // Told once when it is first found, and again only when a change
        // is refused; the change detection's retries keep quiet.
        prompter.expectInform(13).expectInform(13);
        if (OpenFile(ws) != ReadResult::Unreadable)
            return 1;
        // Repeated checks for a newer file must neither succeed nor show a third message.
        for (int tick = 0; tick < 3; ++tick) {
            if (SharedAccess::IstDBAktuell(ws))
                return 3;
        }
        // Refused here, and the file compared after the child ends must be unchanged.
        const auto change = SharedAccess::inWritePhase(ws, [&] {
            ws.articles.push_back(makeArticle(QStringLiteral("neu")));
            return true;
        });
        if (change != SharedAccess::Change::Refused)
            return 2;
        if (SharedAccess::IstDBAktuell(ws))
            return 3;
        if (QFile::exists(ws.markerPath()))
            return 4;
        if (!prompter.failures().isEmpty() || !prompter.finished()) {
            fprintf(stderr, "%s\n", qPrintable(prompter.failures().join(u'\n')));
            return 5;
        }
        return 0;
    });
    EXPECT_EQ(child, 0);
    // The owner's read and write rights come back so the parent can compare the bytes.
    QFile::setPermissions(t.ws->articleFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(test::readAll(t.ws->articleFilePath()), before);
}

// Only a marker that exists is another workstation's; a folder where none can
// be made (read-only share) is still read, and a change there says why not.
TEST(SharedAccess, ReadOnlyFolderIsReadAndRefusesChangesWithTheReason)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B"))};
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    const auto before = t.folderBytes();
    // The owner keeps full rights; others may only read and enter the folder.
    QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                            | QFile::ExeOther);

    const int child = test::runInChild([&] {
        base::ScriptedPrompter prompter;
        app::Workspace ws(t.ws->folders, t.clock, prompter);
        if (OpenFile(ws) != ReadResult::Read || ws.articles.size() != 2)
            return 1;
        // The refused change is to show message 12, and the last message shown must name
        // lagerschreibe.dat.
        prompter.expectInform(12);
        const auto change = SharedAccess::inWritePhase(ws, [&] {
            ws.articles.push_back(makeArticle(QStringLiteral("neu")));
            return true;
        });
        if (change != SharedAccess::Change::Refused)
            return 2;
        if (!prompter.failures().isEmpty() || !prompter.finished()) {
            fprintf(stderr, "%s\n", qPrintable(prompter.failures().join(u'\n')));
            return 3;
        }
        const auto &m = prompter.shown().constLast();
        return (m.title + m.text).contains(QStringLiteral("lagerschreibe.dat")) ? 0 : 4;
    });
    EXPECT_EQ(child, 0);
    EXPECT_EQ(t.folderBytes(), before);
}

// Two workstations that both went on past message 42 save at once: each save
// must replace the file whole, never write into the other's work file.
TEST(SharedAccess, TwoProcessesSavingAtOnceLeaveAWholeFile)
{
    TempWorkspace t;
    // A one-row and a 400-row list give files of different lengths, so a mix of the two is easy to
    // tell from either.
    const ArticleList lists[2] = {
        {makeArticle(QStringLiteral("kurz"))},
        ArticleList(400, makeArticle(QStringLiteral("ein langer Artikelname"), {{Menge, QStringLiteral("12")}})),
    };
    QByteArray bytes[2];
    // Each list is saved once alone to learn its exact bytes.
    for (int w = 0; w < 2; ++w) {
        t.ws->articles = lists[w];
        ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
        bytes[w] = test::readAll(t.ws->articleFilePath());
    }
    ASSERT_NE(bytes[0].size(), bytes[1].size());

    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        // Each forked writer saves its own list 300 times and reads the file after each save; exit
        // 1 means a save failed, exit 2 that the file matched neither whole form.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            base::ScriptedPrompter prompter;
            app::Workspace ws(t.ws->folders, t.clock, prompter);
            ws.articles = lists[w];
            int result = 0;
            for (int i = 0; i < 300 && result == 0; ++i) {
                if (SaveFile(ws) != SaveResult::Saved)
                    result = 1;
                const QByteArray now = test::readAll(ws.articleFilePath());
                if (now != bytes[0] && now != bytes[1])
                    result = 2;
            }
            ::_exit(result);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }
    const QByteArray last = test::readAll(t.ws->articleFilePath());
    EXPECT_TRUE(last == bytes[0] || last == bytes[1]);
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no work file is left";
}

// A change whose save failed must not stay in memory: the next unrelated
// save would write it after all (a sort order, hidden columns ...).
TEST(SharedAccess, FailedSaveTakesTheChangeBack)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("B")), makeArticle(QStringLiteral("A"))};
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    const QByteArray before = test::readAll(t.ws->articleFilePath());
    const int sortBefore = t.ws->articleSettings.sortspalte;
    {
        // The fault holds only inside this block, so the save at the end works.
        const test::SimulatedFault saveFails(test::SimulatedFault::Call::Rename, "/lager.dat", EIO);
        t.prompter.expectInform(12);
        // The change swaps the two rows and moves the sort column; its save fails, so it reports
        // IoError.
        const auto change = SharedAccess::inWritePhase(*t.ws, [&] {
            std::swap(t.ws->articles[0], t.ws->articles[1]);
            t.ws->articleSettings.sortspalte = sortBefore + 1;
            return true;
        });
        EXPECT_EQ(change, SharedAccess::Change::IoError);
    }
    // Both parts of the change are undone: the row order and the sort column.
    EXPECT_EQ(t.ws->articles[0].name, QStringLiteral("B"));
    EXPECT_EQ(t.ws->articleSettings.sortspalte, sortBefore);
    // A plain save now writes exactly the old bytes, so nothing of the failed change reaches the
    // file.
    ASSERT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    EXPECT_EQ(test::readAll(t.ws->articleFilePath()), before);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

namespace {

// Three articles saved, then the file cut inside its last article's name
// block, as a copy broken off half-way leaves it.
QByteArray damagedArticleFile(TempWorkspace &t)
{
    t.ws->articles = {makeArticle(QStringLiteral("Erster")), makeArticle(QStringLiteral("Zweiter")),
                      makeArticle(QStringLiteral("Dritter"))};
    EXPECT_EQ(SaveFile(*t.ws), SaveResult::Saved);
    QByteArray bytes = test::readAll(t.ws->articleFilePath());
    // The cut falls three bytes into the name of the third article.
    bytes.truncate(bytes.indexOf("Dritter") + 3);
    test::writeAll(t.ws->articleFilePath(), bytes);
    return bytes;
}

}  // namespace

TEST(SharedAccess, DamagedArticleFileIsShownKeptAsACopyAndNeverSavedOverUnasked)
{
    TempWorkspace t;
    const QByteArray damaged = damagedArticleFile(t);
    base::ScriptedPrompter prompter;
    app::Workspace ws(t.ws->folders, t.clock, prompter);
    // Message 0 is expected from the open; by the comment below, the question that gets No is
    // asked by the change.
    prompter.expectInform(0).expectAsk(0, base::Answer::No);
    ASSERT_EQ(OpenFile(ws), ReadResult::Read);
    ASSERT_GE(ws.articles.size(), 2u);
    EXPECT_EQ(ws.articles[1].name, QStringLiteral("Zweiter")) << "what was read is shown";
    // damagedFiles holds a record for the article file, giving the kept copy and the value at that
    // the message must cite.
    const auto *damage = ws.damagedFiles.of(ws.articleFilePath());
    ASSERT_TRUE(damage);
    const QString copy = damage->keptCopy;
    EXPECT_EQ(test::readAll(copy), damaged);
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("lager.dat.damaged-20261211-120000"));
    ASSERT_FALSE(prompter.shown().isEmpty());
    const QString told = prompter.shown().first().text;
    // The message names the file, the value of at and the copy.
    EXPECT_TRUE(told.contains(ws.articleFilePath()) && told.contains(QString::number(damage->at)) && told.contains(copy))
        << qPrintable(told);

    // A change asks first, with no phase held; "No" changes nothing.
    const auto refused = SharedAccess::inWritePhase(ws, [&] {
        ws.articles.push_back(makeArticle(QStringLiteral("neu")));
        return true;
    });
    EXPECT_EQ(refused, SharedAccess::Change::Refused);
    EXPECT_EQ(test::readAll(ws.articleFilePath()), damaged);
    EXPECT_FALSE(QFile::exists(ws.markerPath()));
    prompter.expectInform(0);
    // A plain save is refused as well and shows message 0 again.
    EXPECT_EQ(SaveFile(ws), SaveResult::Refused);
    EXPECT_EQ(test::readAll(ws.articleFilePath()), damaged);

    // Reading again (another start) keeps the one copy and says it once more.
    base::ScriptedPrompter again;
    app::Workspace next(t.ws->folders, t.clock, again);
    // Yes this time goes to the change below, which then saves what was read.
    again.expectInform(0).expectAsk(0, base::Answer::Yes);
    ASSERT_EQ(OpenFile(next), ReadResult::Read);
    // The second open keeps the copy made by the first instead of making another.
    EXPECT_EQ(next.damagedFiles.of(next.articleFilePath())->keptCopy, copy);

    // "Yes": what was read is saved, and the change goes on.
    const std::size_t read = next.articles.size();
    const auto saved = SharedAccess::inWritePhase(next, [&] {
        next.articles.push_back(makeArticle(QStringLiteral("neu")));
        return true;
    });
    EXPECT_EQ(saved, SharedAccess::Change::Saved);
    // Once saved, the file holds no damage: the record goes, and a fresh read has no damagedAt and
    // ends with the new row.
    EXPECT_FALSE(next.damagedFiles.of(next.articleFilePath()));
    const auto reread = ArticleFile::read(next.articleFilePath(), ArticleFileSettings());
    ASSERT_TRUE(reread);
    EXPECT_FALSE(reread->damagedAt);
    EXPECT_EQ(reread->articles.size(), read + 1);
    EXPECT_EQ(reread->articles.back().name, QStringLiteral("neu"));
    EXPECT_EQ(test::readAll(copy), damaged);
    EXPECT_TRUE(prompter.failures().isEmpty() && again.failures().isEmpty())
        << qPrintable(prompter.failures().join(u'\n') + again.failures().join(u'\n'));
}

TEST(SharedAccess, ABackupPutBackMendsADamagedArticleFile)
{
    TempWorkspace t;
    t.ws->articles = {makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B"))};
    // The backup is saved before damagedArticleFile overwrites lager.dat.
    ASSERT_EQ(SaveFileUnderName(*t.ws, t.path(QStringLiteral("sicherung.dat"))), SaveResult::Saved);
    damagedArticleFile(t);
    // Here the open shows message 0 and no question is queued.
    t.prompter.expectInform(0);
    ASSERT_EQ(OpenFile(*t.ws), ReadResult::Read);
    ASSERT_TRUE(t.ws->damagedFiles.of(t.ws->articleFilePath()));

    // Copied back by hand: the next change reads it and is taken.
    QFile::remove(t.ws->articleFilePath());
    QFile::copy(t.path(QStringLiteral("sicherung.dat")), t.ws->articleFilePath());
    // The change first reads the mended file: its two rows plus C make three, no question is asked
    // and the damage record is gone.
    const auto change = SharedAccess::inWritePhase(*t.ws, [&] {
        t.ws->articles.push_back(makeArticle(QStringLiteral("C")));
        return true;
    });
    EXPECT_EQ(change, SharedAccess::Change::Saved);
    EXPECT_FALSE(t.ws->damagedFiles.of(t.ws->articleFilePath()));
    EXPECT_EQ(t.ws->articles.size(), 3u);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << qPrintable(t.prompter.failures().join(u'\n'));
}

TEST(ArticleIo, AFileShortenedWhileItIsReadIsReadAgainNeverCrashes)
{
    // Another program writes the file in place (a copy of a backup over it,
    // a sync tool) while this workstation reads it.
    TempWorkspace t;
    // A 60000-row and a 10-row file stand for the old contents and what overwrites them.
    const QByteArray large = ArticleFile::serialize(generateSampleArticles(60000, 7), ArticleFileSettings(),
                                                    RenameGroup{3, {}}, {});
    const QByteArray small = ArticleFile::serialize(generateSampleArticles(10, 7), ArticleFileSettings(),
                                                    RenameGroup{3, {}}, {});
    const QString path = t.ws->articleFilePath();
    // Twenty rounds give the race several chances to catch the reader mid-file.
    for (int round = 0; round < 20; ++round) {
        test::writeAll(path, large);
        std::atomic<bool> go = false;
        std::thread writer([&] {
            // The writer spins until go is set, so it starts as close as possible to the read.
            while (!go) {
            }
            QFile f(path);
            if (f.open(QIODevice::ReadWrite)) {
                f.resize(100000);  // shortened in place, under the reader
                f.seek(0);
                // The small file then goes over the start, and the size is cut to its length.
                f.write(small);
                f.resize(small.size());
            }
        });
        go = true;
        QString error;
        const auto content = ArticleFile::read(path, ArticleFileSettings(), &error);
        writer.join();
        // Whichever state it caught, it is one state the file was in: the
        // old one, the new one, or the old one cut short (told as damage).
        if (content) {
            // An undamaged read must hold all of one version: 60000 rows or 10.
            if (!content->damagedAt)
                EXPECT_TRUE(content->articles.size() == 60000u || content->articles.size() == 10u)
                    << content->articles.size();
        } else {
            EXPECT_EQ(error, QStringLiteral("the file changed while it was read"));
        }
    }
}
