/*
 * Exercises the article editor, delete, rename, duplicate and VAT-for-all against a real temporary
 * workspace. Each test stores a list with SaveFile, acts, then checks three things: the articles
 * re-parsed from lager.dat, the CRLF lines of protokoll.txt, and the lagerschreibe.dat marker,
 * which must be gone after every operation. Scripted prompters fix which numbered messages appear
 * and how they are answered. saveElsewhere writes through a second Workspace on the same folders
 * to mimic another workstation saving while a dialog or question is open. The last two tests cover
 * the free-standing helpers and the INI-backed first-free-column preset.
 */
#include "core/articles/article_editing.h"
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/base/cp1252.h"
#include "core/base/marker_file.h"

#include "support/temp_workspace.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;

namespace {

// Every test starts from a German-formatted workspace and a session whose user is Erika, so
// decimals use commas, dates read dd.MM.yyyy and LetzterBenutzer becomes Erika.
struct Editing : ::testing::Test {
    Editing()
    {
        ws().format = base::FormatSettings::german();
        session.userName = QStringLiteral("Erika");
    }

    app::Workspace &ws() { return *t.ws; }

    // The ASSERT inside this void helper returns only from the helper, so a failed save is
    // reported but the calling test keeps running.
    void store(ArticleList list)
    {
        ws().articles = std::move(list);
        ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    }

    ArticleList onDisk() const
    {
        // Reads the file back with default settings, independent of the workspace's in-memory
        // list, so the assertions see only what was really written.
        return ArticleFile::parse(test::readAll(t.path(QStringLiteral("lager.dat"))), ArticleFileSettings()).articles;
    }

    QStringList protocol() const
    {
        // Empty parts are dropped, so value(0) is the first logged line, or an empty string if
        // nothing was logged.
        return base::Cp1252::decode(test::readAll(t.path(QStringLiteral("protokoll.txt"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The marker exists only while an operation holds the write phase; every test checks it is
    // gone afterwards.
    bool markerGone() const { return !QFile::exists(t.path(QStringLiteral("lagerschreibe.dat"))); }

    // Supplies the workspace, the fixed clock, the scripted prompter and the file paths used by
    // all helpers above.
    test::TempWorkspace t;
    settings::Session session;
};

}  // namespace

TEST_F(Editing, CreatePrefillsAndSavesWithComputedValues)
{
    // Existing numbers are 7, 12a and 3; 12a is not a number, so the highest is 7 and the preset
    // below is 8.
    store({makeArticle(QStringLiteral("Schraube"), {{ArtikelNr, QStringLiteral("7\r\n12a")}, {Barcode, QStringLiteral("00000017")}}),
           makeArticle(QStringLiteral("Mutter"), {{ArtikelNr, QStringLiteral("3")}})});
    ws().options.defaultVat = 7.5;
    EditingOptions options;
    // The free EAN-8 after 00000017 drops its check digit to get 0000001, adds one to get 0000002,
    // and appends GS1 check digit 4, which gives 00000024.
    options.barcodePreset = BarcodePreset::FreeEan8;
    options.autoNumberOnCreate = true;
    options.firstFreeColumnPreset = QStringLiteral("Regal");

    ArticleEditor editor(ws(), session);
    Article draft;
    ASSERT_EQ(editor.beginCreate(options, draft), EditResult::Created);
    EXPECT_TRUE(markerGone()) << "no marker is held while the dialog is open";
    EXPECT_EQ(draft.field(ArtikelNr), QStringLiteral("8"));
    EXPECT_EQ(draft.field(Barcode), QStringLiteral("00000024"));
    EXPECT_EQ(draft.field(FreieSpalte1), QStringLiteral("Regal"));
    EXPECT_EQ(draft.field(LetzterBenutzer), QStringLiteral("Erika"));
    EXPECT_EQ(draft.field(MwstSatz), QStringLiteral("7,5"));
    // The creation date comes from the fixture's fixed clock in German date format.
    EXPECT_EQ(draft.field(Erstellungsdatum), QStringLiteral("11.12.2026"));

    draft.name = QStringLiteral("Dübel");
    draft.setField(Menge, QStringLiteral("2,50"));
    draft.setField(EkPreis, QStringLiteral("1,10"));
    draft.setField(VkPreis, QStringLiteral("abc"));
    draft.setField(Haltbarkeit, QStringLiteral("30"));
    // confirmNumber must approve the number before commit; there is no duplicate here, so no
    // question is asked.
    ASSERT_TRUE(editor.confirmNumber(draft));
    ASSERT_EQ(editor.commit(draft, true), EditResult::Created);
    EXPECT_EQ(editor.row(), 2);
    EXPECT_TRUE(markerGone());

    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[2].name, QStringLiteral("Dübel"));
    // Wert is Menge times EkPreis: 2,50 × 1,10 = 2,75.
    EXPECT_EQ(disk[2].field(Wert), QStringLiteral("2,75"));
    EXPECT_EQ(disk[2].field(GesamtVk), QStringLiteral("0")) << "a price that is no number gives 0";
    // The expiry is the creation date plus Haltbarkeit days: 11.12.2026 + 30 days = 10.01.2027.
    EXPECT_EQ(disk[2].field(Haltbarkeitsdatum), QStringLiteral("10.01.2027"));
    EXPECT_EQ(protocol().value(0), QStringLiteral("Neuer Artikel angelegt: Dübel"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Editing, DuplicateNumberAsksAndNoKeepsTheDialogOpen)
{
    store({makeArticle(QStringLiteral("Schraube"), {{ArtikelNr, QStringLiteral("100\r\n200")}})});
    ArticleEditor editor(ws(), session);
    Article draft;
    ASSERT_EQ(editor.beginCreate({}, draft), EditResult::Created);
    draft.name = QStringLiteral("Nagel");
    draft.setField(ArtikelNr, QStringLiteral("200"));
    // The same numbered question is expected twice: No makes confirmNumber return false and leaves
    // the draft unsaved, then Yes accepts the shared number 200.
    t.prompter.expectAsk(37, base::Answer::No).expectAsk(37, base::Answer::Yes);
    EXPECT_FALSE(editor.confirmNumber(draft));
    EXPECT_TRUE(editor.confirmNumber(draft));
    EXPECT_EQ(editor.commit(draft, false), EditResult::Created);
    EXPECT_EQ(onDisk().size(), 2u);
    EXPECT_TRUE(t.prompter.finished());
}

TEST_F(Editing, EditWritesBackAndRecordsTheEditingUser)
{
    store({makeArticle(QStringLiteral("Schraube"), {{ArtikelNr, QStringLiteral("5")}, {LetzterBenutzer, QStringLiteral("Max")}}),
           makeArticle(QStringLiteral("Mutter"), {{ArtikelNr, QStringLiteral("6")}})});
    ArticleEditor editor(ws(), session);
    Article draft;
    // beginEdit reports Saved for an existing row and already puts the current session user into
    // the draft.
    ASSERT_EQ(editor.beginEdit(1, draft), EditResult::Saved);
    EXPECT_EQ(draft.field(LetzterBenutzer), QStringLiteral("Erika"));
    draft.setField(Menge, QStringLiteral("4"));
    draft.setField(VkPreis, QStringLiteral("0,25"));
    EXPECT_TRUE(editor.confirmNumber(draft)) << "its own number is no duplicate";
    ASSERT_EQ(editor.commit(draft, false), EditResult::Saved);
    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    // GesamtVk is Menge times VkPreis: 4 × 0,25 = 1,00.
    EXPECT_EQ(disk[1].field(GesamtVk), QStringLiteral("1,00"));
    EXPECT_EQ(disk[1].field(LetzterBenutzer), QStringLiteral("Erika"));
    EXPECT_EQ(protocol().value(0), QStringLiteral("Artikel bearbeitet: Mutter Neue Menge: 4"));
}

// Saves `list` as another workstation would; this one has not re-read yet.
void saveElsewhere(app::Workspace &ws, const base::Clock &clock, ArticleList list)
{
    base::ScriptedPrompter quiet;
    // The second workspace shares the folders, so its save replaces the same lager.dat. Its own
    // silent prompter keeps the test's scripted expectations untouched.
    app::Workspace other(ws.folders, clock, quiet);
    other.articles = std::move(list);
    ASSERT_EQ(SaveFile(other), SaveResult::Saved);
    ws.kownfileage = {};
}

// Notes whether the write-phase marker was there when a message was shown.
struct MarkerWatchingPrompter : base::Prompter {
    MarkerWatchingPrompter(base::ScriptedPrompter &script, QString marker) : script(script), marker(std::move(marker)) {}
    void inform(const base::Message &message) override
    {
        // Records whether the marker file exists at the moment each message appears, before the
        // scripted answer is given.
        markerHeldAtMessage.push_back(QFile::exists(marker));
        script.inform(message);
    }
    base::Answer ask(const base::Message &message, base::Buttons buttons) override
    {
        markerHeldAtMessage.push_back(QFile::exists(marker));
        // whileAsking is cleared after one run, so only the first question triggers the simulated
        // save elsewhere.
        if (whileAsking) {
            whileAsking();
            whileAsking = nullptr;
        }
        return script.ask(message, buttons);
    }
    std::optional<QString> askText(const base::Message &message, const QString &preset) override
    {
        // Text questions are passed straight through and are not recorded in markerHeldAtMessage.
        return script.askText(message, preset);
    }
    base::ScriptedPrompter &script;
    QString marker;
    std::vector<bool> markerHeldAtMessage;
    // Runs once while the next question is open.
    std::function<void()> whileAsking;
};

TEST_F(Editing, EditAppliesOnlyTheUsersChangesToTheListSavedElsewhereMeanwhile)
{
    store({makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("5")}})});
    ArticleEditor editor(ws(), session);
    Article draft;
    ASSERT_EQ(editor.beginEdit(1, draft), EditResult::Saved);
    EXPECT_TRUE(markerGone());
    // The concurrency tests call shownAs right after beginEdit, before the simulated save
    // elsewhere.
    editor.shownAs(draft);
    // While the dialog is open, another workstation puts an article in front
    // and books on B.
    saveElsewhere(ws(), t.clock,
                  {makeArticle(QStringLiteral("Neu")), makeArticle(QStringLiteral("A")),
                   makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("7")}})});
    draft.setField(VkPreis, QStringLiteral("2,00"));
    // Only the user's change to VkPreis is applied to B in the re-read list, so Menge 7 from the
    // other save stays.
    ASSERT_EQ(editor.commit(draft, false), EditResult::Saved);
    // Neu was inserted in front, which moves B from row 1 to row 2.
    EXPECT_EQ(editor.row(), 2);
    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[0].name, QStringLiteral("Neu"));
    EXPECT_EQ(disk[2].name, QStringLiteral("B"));
    EXPECT_EQ(disk[2].field(Menge), QStringLiteral("7")) << "the booking made elsewhere is kept";
    EXPECT_EQ(disk[2].field(VkPreis), QStringLiteral("2,00"));
    // 7 × 2,00 = 14,00, computed from the merged quantity rather than the 5 the dialog started
    // with.
    EXPECT_EQ(disk[2].field(GesamtVk), QStringLiteral("14,00"));
    EXPECT_EQ(protocol().value(0), QStringLiteral("Artikel bearbeitet: B Neue Menge: 7"));
    EXPECT_TRUE(markerGone());
}

TEST_F(Editing, NewArticleGetsAnotherFreeNumberWhenItsPresetWasTakenMeanwhile)
{
    store({makeArticle(QStringLiteral("A"), {{ArtikelNr, QStringLiteral("1")}})});
    EditingOptions options;
    options.autoNumberOnCreate = true;
    ArticleEditor editor(ws(), session);
    Article draft;
    ASSERT_EQ(editor.beginCreate(options, draft), EditResult::Created);
    ASSERT_EQ(draft.field(ArtikelNr), QStringLiteral("2"));
    saveElsewhere(ws(), t.clock,
                  {makeArticle(QStringLiteral("A"), {{ArtikelNr, QStringLiteral("1")}}),
                   makeArticle(QStringLiteral("X"), {{ArtikelNr, QStringLiteral("2")}})});
    draft.name = QStringLiteral("Y");
    // Number 2 was taken elsewhere after the preset was made, so commit picks the next free
    // number, 3.
    ASSERT_EQ(editor.commit(draft, false), EditResult::Created);
    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[2].field(ArtikelNr), QStringLiteral("3"));
}

TEST_F(Editing, EditAndDeleteSayWhenTheArticleWasRenamedElsewhereMeanwhile)
{
    base::ScriptedPrompter &script = t.prompter;
    MarkerWatchingPrompter watching(script, t.path(QStringLiteral("lagerschreibe.dat")));
    ws().prompter = &watching;
    store({makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B")), makeArticle(QStringLiteral("C"))});
    // Expected in order: an inform when the edit cannot be saved, the delete question answered
    // Yes, and an inform that the selection changed at another workstation.
    script.expectInform(0).expectAsk(14, base::Answer::Yes).expectInform(0);
    {
        ArticleEditor editor(ws(), session);
        Article draft;
        ASSERT_EQ(editor.beginEdit(1, draft), EditResult::Saved);
        editor.shownAs(draft);
        // Another workstation renames B and books on C while the dialog is open.
        saveElsewhere(ws(), t.clock,
                      {makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B2")),
                       makeArticle(QStringLiteral("C"), {{Menge, QStringLiteral("5")}})});
        draft.setField(Menge, QStringLiteral("9"));
        // B was renamed to B2 elsewhere, so the edited article is no longer found and commit
        // writes nothing.
        EXPECT_EQ(editor.commit(draft, false), EditResult::NothingSelected);
    }
    const QByteArray file = test::readAll(t.path(QStringLiteral("lager.dat")));
    EXPECT_EQ(onDisk()[1].name, QStringLiteral("B2")) << "nothing of the edit was written";

    // B was chosen together with C: nothing at all is deleted.
    ws().kownfileage = {};
    ws().articles = {makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B")), makeArticle(QStringLiteral("C"))};
    // B is no longer present under its old identity, so the whole selection is refused even though
    // C still exists.
    EXPECT_EQ(deleteArticles(ws(), session, {1, 2}, 2).result, EditResult::NothingSelected);
    EXPECT_EQ(test::readAll(t.path(QStringLiteral("lager.dat"))), file);
    EXPECT_TRUE(markerGone());
    EXPECT_TRUE(script.finished()) << script.failures().join(u'\n').toStdString();
    // All three messages appeared, and the flags below show the marker was absent at each one.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("nicht gespeichert")));
    EXPECT_TRUE(script.shown()[2].text.contains(QStringLiteral("anderen Arbeitsplatz")));
    EXPECT_EQ(watching.markerHeldAtMessage, (std::vector<bool>{false, false, false}))
        << "asked before, said after the phase";

    // C alone is found again although its quantity changed, and deleted.
    ws().kownfileage = {};
    ws().articles = {makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B")), makeArticle(QStringLiteral("C"))};
    script.expectAsk(14, base::Answer::Yes);
    EXPECT_EQ(deleteArticles(ws(), session, {2}, 2).result, EditResult::Deleted);
    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    // The remaining articles are A and the renamed B2.
    EXPECT_EQ(disk[1].name, QStringLiteral("B2"));
}

TEST_F(Editing, DeleteAsksBeforeThePhaseAndDeletesTheChosenArticleAfterASaveElsewhereDuringTheQuestion)
{
    MarkerWatchingPrompter watching(t.prompter, t.path(QStringLiteral("lagerschreibe.dat")));
    ws().prompter = &watching;
    store({makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B")), makeArticle(QStringLiteral("C"))});
    // While message 14 is open, another workstation puts an article in front:
    // row 1 is now A.
    watching.whileAsking = [&] {
        saveElsewhere(ws(), t.clock,
                      {makeArticle(QStringLiteral("Neu")), makeArticle(QStringLiteral("A")),
                       makeArticle(QStringLiteral("B")), makeArticle(QStringLiteral("C"))});
    };
    t.prompter.expectAsk(14, base::Answer::Yes);
    const DeleteOutcome out = deleteArticles(ws(), session, {1}, 1);
    EXPECT_EQ(out.result, EditResult::Deleted);
    EXPECT_EQ(watching.markerHeldAtMessage, std::vector<bool>{false}) << "no marker while the question is open";
    QStringList names;
    for (const Article &a : onDisk())
        names << a.name;
    // B is deleted by identity even though it now sits at row 2; deleting row 1 would have removed
    // A.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Neu"), QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_TRUE(markerGone());
    EXPECT_TRUE(t.prompter.finished()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Editing, RenameInPlaceFindsItsArticleAndSaysWhenItIsGone)
{
    store({makeArticle(QStringLiteral("A")), makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("3")}})});
    // Both identities are taken before the other save. Afterwards A is replaced by Neu, while B is
    // still there with the same quantity.
    const ArticleIdentity b = ArticleIdentity::of(ws().articles, 1);
    const ArticleIdentity a = ArticleIdentity::of(ws().articles, 0);
    saveElsewhere(ws(), t.clock,
                  {makeArticle(QStringLiteral("Neu")), makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("3")}})});
    EXPECT_EQ(renameArticle(ws(), session, b, QStringLiteral("Bolzen")), EditResult::Saved);
    EXPECT_EQ(onDisk()[1].name, QStringLiteral("Bolzen"));
    EXPECT_EQ(onDisk()[1].field(LetzterBenutzer), QStringLiteral("Erika"));
    // The protocol line shows the new name and B's quantity, 3.
    EXPECT_EQ(protocol().value(0), QStringLiteral("Artikel bearbeitet: Bolzen Neue Menge: 3"));

    const QByteArray file = test::readAll(t.path(QStringLiteral("lager.dat")));
    t.prompter.expectInform(0);
    // A no longer exists, so the rename reports NothingSelected after one information message.
    EXPECT_EQ(renameArticle(ws(), session, a, QStringLiteral("Anker")), EditResult::NothingSelected);
    // A name of only a blank is refused as Invalid before anything is written.
    EXPECT_EQ(renameArticle(ws(), session, b, QStringLiteral(" ")), EditResult::Invalid);
    session.aktusercannotwrite = true;
    EXPECT_EQ(renameArticle(ws(), session, b, QStringLiteral("C")), EditResult::NotPermitted);
    // None of the three refused renames changed the file.
    EXPECT_EQ(test::readAll(t.path(QStringLiteral("lager.dat"))), file);
    EXPECT_TRUE(markerGone());
    EXPECT_TRUE(t.prompter.finished());
}

TEST_F(Editing, DuplicateAppendsACopyWithANewNumberAndCancelAddsNothing)
{
    store({makeArticle(QStringLiteral("Schraube"), {{ArtikelNr, QStringLiteral("9")}, {Barcode, QStringLiteral("123")}})});
    EditingOptions options;
    options.autoNumberOnDuplicate = true;
    {
        ArticleEditor editor(ws(), session);
        Article draft;
        // Cancelling a duplicate draft leaves the in-memory list at one article and leaves no
        // marker behind.
        ASSERT_EQ(editor.beginDuplicate(0, options, draft), EditResult::Created);
        editor.cancel();
    }
    EXPECT_EQ(ws().articles.size(), 1u);
    EXPECT_TRUE(markerGone());

    ArticleEditor editor(ws(), session);
    Article draft;
    ASSERT_EQ(editor.beginDuplicate(0, options, draft), EditResult::Created);
    // The next free number after 9 is 10; the barcode is copied unchanged.
    EXPECT_EQ(draft.field(ArtikelNr), QStringLiteral("10"));
    EXPECT_EQ(draft.field(Barcode), QStringLiteral("123"));
    ASSERT_EQ(editor.commit(draft, false), EditResult::Created);
    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[1].name, QStringLiteral("Schraube"));
    EXPECT_EQ(disk[1].field(ArtikelNr), QStringLiteral("10"));
    // The copy was edited before it was added: logged as an edit.
    EXPECT_EQ(protocol(), QStringList{QStringLiteral("Artikel bearbeitet: Schraube Neue Menge: ")});
}

TEST_F(Editing, RefusedOperationsChangeNothing)
{
    store({makeArticle(QStringLiteral("A"))});
    const QByteArray file = test::readAll(t.path(QStringLiteral("lager.dat")));

    // Another workstation holds the write phase; the user answers Cancel.
    ASSERT_TRUE(base::MarkerFile(t.path(QStringLiteral("lagerschreibe.dat"))).tryCreate());
    // The dialog and delete's question come before the phase is asked for.
    t.prompter.expectAsk(42, base::Answer::Cancel).expectAsk(14, base::Answer::Yes).expectAsk(42, base::Answer::Cancel);
    {
        ArticleEditor editor(ws(), session);
        Article draft;
        ASSERT_EQ(editor.beginCreate({}, draft), EditResult::Created);
        draft.name = QStringLiteral("Neu");
        // The commit asks the write-phase question, gets Cancel and returns AccessRefused.
        EXPECT_EQ(editor.commit(draft, false), EditResult::AccessRefused);
    }
    // Delete asks its own question first, gets Yes, then meets the held phase and is refused on
    // Cancel.
    EXPECT_EQ(deleteArticles(ws(), session, {0}, 0).result, EditResult::AccessRefused);
    // Removing the marker lets the rights checks below run without the phase question.
    QFile::remove(t.path(QStringLiteral("lagerschreibe.dat")));

    // Rights: the administrator switch "Löschen" off, or a read-only user.
    ws().options.adminSwitch[settings::RightLoeschen] = false;
    // With the delete right switched off, delete is refused without any question; the script
    // expects none here.
    EXPECT_EQ(deleteArticles(ws(), session, {0}, 0).result, EditResult::NotPermitted);
    ws().options.adminSwitch[settings::RightLoeschen] = true;
    session.aktusercannotwrite = true;
    ArticleEditor editor(ws(), session);
    Article draft;
    EXPECT_EQ(editor.beginEdit(0, draft), EditResult::NotPermitted);
    // aktusercannotwrite stays true, yet being logged in makes beginEdit succeed.
    session.isloggedin = true;  // the administrator lifts every restriction
    EXPECT_EQ(editor.beginEdit(0, draft), EditResult::Saved);
    draft.name.clear();
    // An empty name makes commit return Invalid, so the file is unchanged.
    EXPECT_EQ(editor.commit(draft, false), EditResult::Invalid);

    EXPECT_EQ(test::readAll(t.path(QStringLiteral("lager.dat"))), file);
    EXPECT_EQ(ws().articles.size(), 1u);
    EXPECT_TRUE(markerGone());
    EXPECT_TRUE(t.prompter.finished());
}

TEST_F(Editing, DeleteSeveralWritesOneProtocolLine)
{
    store({makeArticle(QStringLiteral("A"), {{ArtikelNr, QStringLiteral("1")}}),
           makeArticle(QStringLiteral("B"), {{ArtikelNr, QStringLiteral("2")}}),
           makeArticle(QStringLiteral("C"), {{ArtikelNr, QStringLiteral("3")}}),
           makeArticle(QStringLiteral("D"), {{ArtikelNr, QStringLiteral("4")}})});
    t.prompter.expectAsk(14, base::Answer::No).expectAsk(14, base::Answer::Yes);
    // The first question gets No, so the delete is Cancelled and all four articles stay.
    EXPECT_EQ(deleteArticles(ws(), session, {0, 2, 3}, 2).result, EditResult::Cancelled);
    EXPECT_EQ(onDisk().size(), 4u);

    // The duplicated row 2 counts once, giving 3 deletions. The deleted numbers come out in row
    // order: 1, 3, 4.
    const DeleteOutcome out = deleteArticles(ws(), session, {3, 0, 2, 2}, 2);
    EXPECT_EQ(out.result, EditResult::Deleted);
    EXPECT_EQ(out.count, 3);
    EXPECT_EQ(out.deletedNumbers, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    ASSERT_EQ(t.prompter.shown().size(), 2);
    // The question ends with the name of the row given as the last argument, C here.
    EXPECT_TRUE(t.prompter.shown()[1].text.endsWith(QStringLiteral("C")));
    const ArticleList disk = onDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(disk[0].name, QStringLiteral("B"));
    const QStringList lines = protocol();
    ASSERT_EQ(lines.size(), 1);
    // One protocol line covers all three deletions and names C.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("3 Artikel gelöscht (C) "))) << lines[0].toStdString();
    // The line ends with the fixed clock's date and time.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("11.12.2026 / 12:00:00"))) << lines[0].toStdString();
}

TEST_F(Editing, VatForAll)
{
    store({makeArticle(QStringLiteral("A"), {{Menge, QStringLiteral("5,00")}, {Mindestbestand, QStringLiteral("2,4")}}),
           makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("x")}, {Mindestbestand, QString()}}),
           makeArticle(QStringLiteral("C"), {{Menge, QStringLiteral("1,5")}})});

    t.prompter.expectAsk(79, base::Answer::Yes);
    // confirmVatForAll asks the numbered question and returns true on Yes; setVatForAll then
    // writes without asking again.
    EXPECT_TRUE(confirmVatForAll(ws()));
    // Every article gets the new rate, including B, whose Menge is not a number. The parsed 16,0
    // is written as 16.
    EXPECT_EQ(setVatForAll(ws(), *base::Decimal::parse(u"16,0", u',')), EditResult::Saved);
    for (const Article &a : onDisk())
        EXPECT_EQ(a.field(MwstSatz), QStringLiteral("16"));

    EXPECT_TRUE(markerGone());
    EXPECT_TRUE(t.prompter.finished());
}

TEST(EditingHelpers, ComputedFieldsAndCaseVariants)
{
    const auto f = base::FormatSettings::german();
    // 3 × 0,335 = 1,005, which rounds to 1,01 at two decimals.
    EXPECT_EQ(productText(QStringLiteral("3"), QStringLiteral("0,335"), f), QStringLiteral("1,01"));
    EXPECT_EQ(productText(QStringLiteral("3abc"), QStringLiteral("1"), f), QStringLiteral("0"));
    EXPECT_EQ(productText(QString(), QStringLiteral("1"), f), QStringLiteral("0"));
    // A shelf life that is not a whole number, or one too large for a date, gives no expiry date.
    EXPECT_EQ(expiryFromShelfLife(QStringLiteral("2,5"), QDate(2026, 1, 1), f), QString());
    EXPECT_EQ(expiryFromShelfLife(QStringLiteral("99999999999"), QDate(2026, 1, 1), f), QString());
    const QStringList list{QStringLiteral("Regal A"), QStringLiteral("Keller")};
    // Only an entry that differs from the text just in letter case is returned; an exact match or
    // no match gives an empty string.
    EXPECT_EQ(caseVariantEntry(QStringLiteral("regal a"), list), QStringLiteral("Regal A"));
    EXPECT_EQ(caseVariantEntry(QStringLiteral("Keller"), list), QString());
    EXPECT_EQ(caseVariantEntry(QStringLiteral("Dach"), list), QString());
}

TEST(FirstFreeColumnPreset, IsKeptInTheUsersWindowStateFileAsTyped)
{
    QTemporaryDir user;
    const QString ini = user.filePath(QStringLiteral("fensterstatus.ini"));
    // A missing file reads as an empty preset.
    EXPECT_TRUE(loadFirstFreeColumnPreset(ini).isEmpty()) << "no file yet";
    {
        // Another window's state in the same file stays as it is.
        QSettings other(ini, QSettings::IniFormat);
        other.setValue(QStringLiteral("MainForm/Menu/Didur11"), true);
    }
    // Texts the INI syntax would otherwise take apart or trim.
    for (const char *text : {"Regal 7", "Müller, Söhne; \"Lager\" = Süd", "  Leerzeichen  ", "a\\b", "#1", ""}) {
        ASSERT_TRUE(saveFirstFreeColumnPreset(ini, test::s(text))) << text;
        EXPECT_EQ(loadFirstFreeColumnPreset(ini), test::s(text)) << text;
    }
    // Saving the preset rewrote the file, but the other window's key is still true.
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("MainForm/Menu/Didur11")).toBool());
}
