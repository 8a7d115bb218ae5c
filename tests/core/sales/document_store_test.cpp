/*
 * Exercises DocumentStore against a temporary workspace. Several store instances on one folder act
 * as separate workstations that share a save file, a marker file and a version counter. Each test
 * loads a store and edits through change() with a lambda that returns true to ask for a save. It
 * then checks the Change or LoadResult outcome, the bytes on disk and the prompts the scripted
 * prompter saw. Prompter expectations are queued before the call that triggers them, and
 * expectScriptFollowed afterwards checks that every queued step was used without mismatch.
 */
#include "core/sales/document_store.h"

#include "core/base/marker_file.h"
#include "core/sales/document_editing.h"
#include "core/sales/save_dat.h"

#include "support/temp_workspace.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::sales;
using test::s;

namespace {

// Fixture with a fresh temporary workspace per test; its fixed clock stamps new documents, and its
// prompter replays the scripted answers.
struct Store : ::testing::Test {
    test::TempWorkspace t;
    app::Workspace &ws() { return *t.ws; }

    // Appends one new document and sets only its billing company; the lambda returns true to ask
    // for a save, so the result is the outcome of that save.
    DocumentStore::Change addDocument(DocumentStore &store, const QString &company = {})
    {
        return store.change([&](DocumentFile &f) {
            appendNewDocument(f, t.clock.now()).billing.company = company;
            return true;
        });
    }
    // Fails if the prompter recorded any mismatch, printing each on its own line, or if queued
    // expectations were left unused.
    void expectScriptFollowed()
    {
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
        EXPECT_TRUE(t.prompter.finished());
    }
};

TEST_F(Store, NumberingModesGiveOutNumbersInTheSaveThatKeepsThem)
{
    // Each case is a numbering mode with the expected numbers of the first two documents and the
    // nextNumber left in settings; only mode 2 hands out prefixed numbers and advances nextNumber
    // by two.
    struct Case { std::uint8_t mode; const char *first; const char *second; const char *next; };
    const Case cases[] = {
        {2, "P6300000", "P6300001", "6300002"},
        {1, "", "", "6300000"},
        {0, "", "", "6300000"},
    };
    for (const Case &c : cases) {
        // Each mode gets its own workspace so counters and the version start from scratch.
        test::TempWorkspace fresh;
        DocumentStore store(*fresh.ws);
        store.load();
        // The settings change is itself a save, so with the two document saves the version read
        // back is 3.
        ASSERT_EQ(store.change([&](DocumentFile &f) {
            f.settings.numberingMode = c.mode;
            f.settings.numberPrefix = s("P");
            return true;
        }), DocumentStore::Change::Saved);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(store.change([&](DocumentFile &f) { appendNewDocument(f, fresh.clock.now()); return true; }),
                      DocumentStore::Change::Saved);

        // What another workstation reads from the folder.
        DocumentStore other(*fresh.ws);
        // A second store loading the same folder proves that the numbers were written in the save
        // that assigned them and were not only held in memory.
        ASSERT_EQ(other.load(), DocumentStore::LoadResult::Loaded);
        ASSERT_EQ(other.file().documents.size(), 2u);
        EXPECT_EQ(other.file().documents[0].number, s(c.first)) << int(c.mode);
        EXPECT_EQ(other.file().documents[1].number, s(c.second)) << int(c.mode);
        EXPECT_EQ(other.file().settings.nextNumber, s(c.next)) << int(c.mode);
        EXPECT_EQ(numberFromDate(other.file().documents[0]), s("202612111200"));
        EXPECT_EQ(other.knownVersion(), 3);
    }
}

// The copy keeps addresses, email, text, order number and the e-invoice reference and email, but
// has no positions, no paid date and no due date, and it gets today's date and the number after
// the original's.
TEST_F(Store, NewFromExistingCopiesAddressesAndTextButNoPositions)
{
    DocumentFile f;
    Document &d = appendNewDocument(f, t.clock.now().addDays(-3));
    d.billing.company = s("Kunde GmbH");
    d.delivery.town = s("Lagerstadt");
    d.email = s("k@k.de");
    d.text = s("Danke");
    d.orderNumber = s("B7");
    d.paidDate = 46000;
    d.einvoice = {s("991-1"), s("e@k.de"), 46010};
    d.positions.emplace_back();
    const Document &copy = appendCopyOf(f, 0, t.clock.now());
    // Only the third e-invoice field is reset to zero.
    EXPECT_EQ(copy.einvoice, (DocumentEInvoice{s("991-1"), s("e@k.de"), 0}));
    EXPECT_EQ(copy.billing, f.documents[0].billing);
    EXPECT_EQ(copy.delivery, f.documents[0].delivery);
    EXPECT_EQ(copy.email, s("k@k.de"));
    EXPECT_EQ(copy.text, s("Danke"));
    EXPECT_EQ(copy.orderNumber, s("B7"));
    EXPECT_TRUE(copy.positions.empty());
    EXPECT_EQ(copy.paidDate, 0);
    EXPECT_EQ(copy.date, toDayNumber(t.clock.now()));
    EXPECT_EQ(copy.number, s("6300001"));
}

// After A saves, B sees the newer version through shouldReload, and B's own change takes in A's
// save before appending, so A's document survives.
TEST_F(Store, AChangeOnAnOlderViewFirstTakesInTheOtherWorkstationsSave)
{
    DocumentStore a(ws()), b(ws());
    a.load();
    b.load();
    ASSERT_EQ(addDocument(a, s("von A")), DocumentStore::Change::Saved);
    EXPECT_TRUE(b.shouldReload());
    {
        // While somebody writes, the timer leaves the file alone.
        const base::MarkerFile marker(t.path(DocumentStore::kMarkerName));
        ASSERT_TRUE(marker.tryCreate());
        EXPECT_FALSE(b.shouldReload());
        marker.remove();
    }
    // B was loaded before A saved, yet its change ends with both documents, and B's document is
    // numbered after A's.
    ASSERT_EQ(addDocument(b, s("von B")), DocumentStore::Change::Saved);
    a.load();
    ASSERT_EQ(a.file().documents.size(), 2u);
    EXPECT_EQ(a.file().documents[0].billing.company, s("von A"));
    EXPECT_EQ(a.file().documents[1].billing.company, s("von B"));
    EXPECT_EQ(a.file().documents[1].number, s("6300001"));
    // One save per workstation gives version 2, and each save releases the marker again.
    EXPECT_EQ(a.knownVersion(), 2);
    EXPECT_FALSE(QFile::exists(t.path(DocumentStore::kMarkerName)));
}

TEST_F(Store, AnotherWorkstationsMarkerIsWaitedForThenAskedAbout)
{
    DocumentStore store(ws());
    store.load();
    // Shortens the wait for a foreign marker so the test does not stall before the question is
    // asked.
    store.markerWaitMs = 30;
    const base::MarkerFile marker(t.path(DocumentStore::kMarkerName));
    ASSERT_TRUE(marker.tryCreate());

    // Cancel leaves the marker and writes nothing, so the save file does not exist yet.
    t.prompter.expectAsk(42, base::Answer::Cancel);
    EXPECT_EQ(addDocument(store), DocumentStore::Change::Busy);
    EXPECT_TRUE(marker.exists());
    EXPECT_FALSE(QFile::exists(t.path(DocumentStore::kFileName)));

    // With doNotAllowNein set, a No is not accepted: an extra inform follows and the change stays
    // Busy.
    ws().options.doNotAllowNein = true;
    t.prompter.expectAsk(42, base::Answer::No).expectInform(231);
    EXPECT_EQ(addDocument(store), DocumentStore::Change::Busy);
    EXPECT_TRUE(marker.exists());

    // "NEIN": the marker is taken as left over.
    ws().options.doNotAllowNein = false;
    // Without that option, No lets the store take over the marker, save, and remove it.
    t.prompter.expectAsk(42, base::Answer::No);
    EXPECT_EQ(addDocument(store), DocumentStore::Change::Saved);
    EXPECT_FALSE(marker.exists());
    expectScriptFollowed();
}

TEST_F(Store, AnUnreadableFileIsNeverSavedOver)
{
    // Bytes that SaveDat cannot parse at all.
    const QByteArray broken("\x05\x00\x00\x00garbage", 11);
    test::writeAll(t.path(DocumentStore::kFileName), broken);
    DocumentStore store(ws());
    t.prompter.expectInform(245);
    EXPECT_EQ(store.load(), DocumentStore::LoadResult::Unreadable);
    // Unreadable makes the store read-only; further changes are refused with the same inform and
    // leave the file untouched, creating neither a marker nor a version file.
    EXPECT_TRUE(store.isReadOnly());
    t.prompter.expectInform(245);
    EXPECT_EQ(addDocument(store), DocumentStore::Change::ReadOnly);
    EXPECT_EQ(test::readAll(t.path(DocumentStore::kFileName)), broken);
    EXPECT_FALSE(QFile::exists(t.path(DocumentStore::kMarkerName)));
    EXPECT_FALSE(QFile::exists(t.path(DocumentStore::kVersionName)));
    expectScriptFollowed();

    // Mended by someone: the next read works again.
    test::writeAll(t.path(DocumentStore::kFileName), SaveDat::write(DocumentFile()));
    // A successful load lifts the read-only state, so saving works again.
    EXPECT_EQ(store.load(), DocumentStore::LoadResult::Loaded);
    EXPECT_EQ(addDocument(store), DocumentStore::Change::Saved);
}

TEST_F(Store, AFailedWriteKeepsFileVersionAndDocuments)
{
    DocumentStore store(ws());
    store.load();
    ASSERT_EQ(addDocument(store), DocumentStore::Change::Saved);
    const auto before = t.folderBytes();
    // A folder in the way of the new file stands for a disk that refuses it.
    ASSERT_TRUE(QFile::remove(t.path(DocumentStore::kFileName)));
    ASSERT_TRUE(QDir(t.dir.path()).mkdir(DocumentStore::kFileName));
    t.prompter.expectInform(133);
    // The failed write rolls the in-memory change back: one document, an unchanged nextNumber,
    // versions in memory and on disk both still 1, and the marker released.
    EXPECT_EQ(addDocument(store), DocumentStore::Change::IoError);
    EXPECT_EQ(store.file().documents.size(), 1u);
    EXPECT_EQ(store.file().settings.nextNumber, s("6300001"));
    EXPECT_EQ(store.knownVersion(), 1);
    EXPECT_EQ(store.versionOnDisk(), 1);
    EXPECT_FALSE(QFile::exists(t.path(DocumentStore::kMarkerName)));
    expectScriptFollowed();
}

}  // namespace

// Cutting one byte off a valid file gives Damaged rather than Unreadable: the documents read so
// far are kept, the store turns read-only, and the message names a backup copy.
TEST_F(Store, ADamagedFileShowsWhatWasReadAndIsSavedOverOnlyWhenTheUserSaysSo)
{
    {
        DocumentStore writer(ws());
        writer.load();
        ASSERT_EQ(addDocument(writer, s("Erste GmbH")), DocumentStore::Change::Saved);
        ASSERT_EQ(addDocument(writer, s("Zweite AG")), DocumentStore::Change::Saved);
    }
    const QString path = t.path(DocumentStore::kFileName);
    QByteArray damaged = test::readAll(path);
    damaged.chop(1);  // the last group ends early
    test::writeAll(path, damaged);

    DocumentStore store(ws());
    t.prompter.expectInform(245);
    EXPECT_EQ(store.load(), DocumentStore::LoadResult::Damaged);
    ASSERT_EQ(store.file().documents.size(), 2u);
    EXPECT_EQ(store.file().documents[1].billing.company, s("Zweite AG"));
    EXPECT_TRUE(store.isReadOnly());
    const QString told = t.prompter.shown().last().text;
    // The backup name shown is built from the fixture clock's time.
    EXPECT_TRUE(told.contains(QStringLiteral("save.dat.damaged-20261211-120000"))) << qPrintable(told);

    // Declining the overwrite question keeps the damaged bytes in place and takes no marker.
    t.prompter.expectAsk(0, base::Answer::No);
    EXPECT_EQ(addDocument(store), DocumentStore::Change::ReadOnly);
    EXPECT_EQ(test::readAll(path), damaged);
    EXPECT_FALSE(QFile::exists(t.path(DocumentStore::kMarkerName)));

    // Agreeing saves over the file: it reads back undamaged with all three documents, while the
    // damaged bytes survive under the backup name.
    t.prompter.expectAsk(0, base::Answer::Yes);
    EXPECT_EQ(addDocument(store, s("Dritte KG")), DocumentStore::Change::Saved);
    const SaveDat::Read back = SaveDat::read(test::readAll(path));
    EXPECT_FALSE(back.damagedAt);
    ASSERT_TRUE(back.file);
    EXPECT_EQ(back.file->documents.size(), 3u);
    EXPECT_EQ(test::readAll(t.path(QStringLiteral("save.dat.damaged-20261211-120000"))), damaged);
    expectScriptFollowed();
}
