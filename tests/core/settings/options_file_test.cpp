/*
 * Tests OptionsFile, the binary reader and writer of the workstation options, and OptionsStore,
 * which loads and saves them in the data folder. The file is a sequence of groups read in order,
 * and a group cut part-way is dropped whole. A damaged file is reported, kept from unasked
 * overwriting, and copied aside when the user agrees to save over it. Saving re-reads the file,
 * and the tests check that another workstation's changes and renamed dictionary texts survive. The
 * administrator password is stored scrambled in a code page, and characters that page cannot hold
 * are found beforehand.
 */
#include "core/base/binary_writer.h"
#include "core/settings/options_file.h"
#include "core/settings/options_store.h"

#include "support/temp_workspace.h"

#include <limits>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::settings;

namespace {

Options sampleOptions()
{
    // The values span the groups and include a password with a non-ASCII character and texts with
    // CRLF, so a misplaced or lost group shows in the comparison.
    Options o;
    o.language = 1;
    o.adminSwitch[4] = false;
    o.adminSwitch[20] = false;
    o.adminPassword = QString::fromUtf8("Geheim ä1");
    o.adminPasswordRepeat = o.adminPassword;
    o.cashBalance = 12.5;
    o.receiptNumber = 77;
    o.receiptHeader = QStringLiteral("Laden\r\nStraße 1");
    o.currency = QStringLiteral("CHF");
    o.defaultVat = 7.7;
    o.productEnabled = {true, false, true};
    o.productColumns = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    o.ownCsvAssignment = true;
    o.csvAssignment = {QStringLiteral("1"), QStringLiteral("3")};
    o.receiptFixedWidthColumns = false;
    o.doNotAllowNein = true;
    o.predefinedStoragePlaces = QStringLiteral("R1\r\nR2");
    return o;
}

}  // namespace

TEST(OptionsFile, RoundTripKeepsEveryGroupAndThePassword)
{
    i18n::Dictionary dictionary;
    // A dictionary entry with a text in slot 3 is written with the options. It is read back into a
    // dictionary that knows only the entry's key.
    const int warehouse = dictionary.add(QStringLiteral("Didur 3"));
    dictionary.setText(warehouse, 3, QStringLiteral("Keller"));
    const Options o = sampleOptions();
    const QByteArray bytes = OptionsFile::serialize(o, dictionary);
    EXPECT_FALSE(bytes.contains("Geheim")) << "the password is stored scrambled";

    i18n::Dictionary reader;
    const int entry = reader.add(QStringLiteral("Didur 3"));
    const OptionsFile::Loaded loaded = OptionsFile::parse(bytes, reader);
    // A whole file yields all 24 groups.
    EXPECT_EQ(loaded.groupsRead, 24);
    EXPECT_EQ(loaded.options, o);
    // Filling in the reader's entry marks the dictionary as changed.
    EXPECT_TRUE(loaded.dictionaryChanged);
    EXPECT_EQ(reader.entry(entry).texts[3], QStringLiteral("Keller"));
}

TEST(OptionsFile, OldAndShortFilesKeepDefaults)
{
    i18n::Dictionary dictionary;
    base::BinaryWriter onlyLanguage;
    // A file holding only the language value 0 comes back with language 3 and everything else at
    // its defaults.
    onlyLanguage.writeInt32(0);
    const Options german = OptionsFile::parse(onlyLanguage.data(), dictionary).options;
    EXPECT_EQ(german.language, 3);
    EXPECT_EQ(german, [] { Options d; d.language = 3; return d; }());

    // Cut anywhere: never a crash, and a group cut part-way is dropped whole.
    const QByteArray full = OptionsFile::serialize(sampleOptions(), dictionary);
    // Prefixes in steps of 3 bytes only have to parse without crashing; their results are not
    // checked.
    for (qsizetype cut = 0; cut < full.size(); cut += 3)
        OptionsFile::parse(full.left(cut), dictionary);
    base::BinaryWriter partial;
    // Language 1, then eleven switches and the first password text. Because the repetition is
    // missing, the switch group is dropped whole, while the language group before it stays.
    partial.writeInt32(1);
    for (int i = 0; i < 11; ++i)
        partial.writeBool(i != 3);  // switch 4 off ...
    partial.writeText(QStringLiteral("x"));  // ... but the repetition is missing
    const Options cut = OptionsFile::parse(partial.data(), dictionary).options;
    EXPECT_TRUE(cut.adminSwitch[4]) << "the half group must not apply";
    EXPECT_EQ(cut.language, 1);

    // A CSV grid count larger than the data ends reading without harm.
    Options many = sampleOptions();
    // 150 CSV entries are written but only 100 come back.
    many.csvAssignment = QStringList(150, QStringLiteral("9"));
    EXPECT_EQ(OptionsFile::parse(OptionsFile::serialize(many, dictionary), dictionary).options.csvAssignment.size(), 100);
}

TEST(OptionsStore, SavingKeepsAnotherWorkstationsChanges)
{
    test::TempWorkspace a;
    base::ScriptedPrompter prompterB;
    // B shares A's folders but has its own prompter and options in memory, like a second
    // workstation.
    app::Workspace b(a.ws->folders, a.clock, prompterB);
    OptionsStore::LoadOptions(*a.ws);
    OptionsStore::LoadOptions(b);

    b.options.adminPassword = QStringLiteral("neu");
    b.options.adminSwitch[1] = false;
    ASSERT_TRUE(OptionsStore::SaveOptions(b));

    a.ws->options.defaultVat = 7;  // A changed only the VAT
    // A saves after B without having seen B's changes. Only the value A changed may replace what
    // is on disk.
    ASSERT_TRUE(OptionsStore::SaveOptions(*a.ws));

    test::TempWorkspace fresh;
    app::Workspace c(a.ws->folders, a.clock, fresh.prompter);
    OptionsStore::LoadOptions(c);
    EXPECT_EQ(c.options.adminPassword, QStringLiteral("neu"));
    EXPECT_FALSE(c.options.adminSwitch[1]);
    // A fresh workspace sees B's password and switch together with A's VAT.
    EXPECT_EQ(c.options.defaultVat, 7);
}

// A warehouse name renamed in the dictionary must survive the next save of
// the options, which re-reads the file that still holds the old name.
TEST(OptionsStore, SavingKeepsAWarehouseNameJustRenamed)
{
    test::TempWorkspace t;
    OptionsStore::LoadOptions(*t.ws);
    const int slot = t.ws->options.language;
    const int entry = t.ws->dictionary.add(QStringLiteral("Didur 2"));
    t.ws->dictionary.setText(entry, slot, QStringLiteral("Keller"));
    ASSERT_TRUE(OptionsStore::SaveOptions(*t.ws));

    // The second save re-reads a file that still says Keller. The in-memory rename must win, both
    // in the dictionary and in the file written.
    t.ws->dictionary.setText(entry, slot, QStringLiteral("Halle"));
    ASSERT_TRUE(OptionsStore::SaveOptions(*t.ws));
    EXPECT_EQ(t.ws->dictionary.entry(entry).texts[std::size_t(slot)], QStringLiteral("Halle"));

    i18n::Dictionary reread;
    // reread starts with a placeholder text, so the check sees what the file really holds.
    reread.setText(reread.add(QStringLiteral("Didur 2")), slot, QStringLiteral("?"));
    OptionsFile::parse(test::readAll(OptionsStore::path(*t.ws)), reread);
    EXPECT_EQ(reread.entry(0).texts[std::size_t(slot)], QStringLiteral("Halle"));
}

// The administrator password is shifted before it is stored in the file's
// code page; a character that then falls outside it would come back as "?"
// and lock the administrator out.
TEST(OptionsFile, AdministratorPasswordsThatCannotBeStoredAreFound)
{
    struct Case {
        const char *password;
        const char *unstorable;
    };
    // Each case pairs a password with the characters that cannot be stored, each listed once even
    // if repeated, as "€€" yields "€". An empty second text means the password is storable.
    const Case cases[] = {
        {"geheim", ""},     {"Grüße!", ""},  {"", ""},        {"a€b", "€"},
        {"£ und ł", "£ł"},   {"\x01", "\x01"}, {"€€", "€"},
    };
    i18n::Dictionary dictionary;
    for (const Case &c : cases) {
        const QString password = QString::fromUtf8(c.password);
        EXPECT_EQ(OptionsFile::unstorablePasswordCharacters(password), QString::fromUtf8(c.unstorable)) << c.password;
        // Only storable passwords are round-tripped, and they must come back unchanged.
        if (*c.unstorable)
            continue;
        Options o;
        o.adminPassword = password;
        o.adminPasswordRepeat = password;
        EXPECT_EQ(OptionsFile::parse(OptionsFile::serialize(o, dictionary), dictionary).options.adminPassword, password)
            << c.password;
    }
}

TEST(OptionsStore, OptionsKeptUnderAnotherFileNameComeBackOverTheCurrentOnes)
{
    test::TempWorkspace a;
    app::Workspace &ws = *a.ws;
    OptionsStore::LoadOptions(ws);
    ws.options.defaultVat = 7;
    ws.options.adminPassword = QStringLiteral("alt");
    ASSERT_TRUE(OptionsStore::SaveOptions(ws));
    const QString backup = a.path(QStringLiteral("sicherung.dat"));
    // SaveOptionsUnder writes a full copy to any path, here a backup with VAT 7 and the password
    // alt.
    ASSERT_TRUE(OptionsStore::SaveOptionsUnder(ws, backup));

    ws.options.defaultVat = 19;
    ws.options.adminPassword.clear();
    ASSERT_TRUE(OptionsStore::SaveOptions(ws));

    // A missing file changes nothing; the backup replaces what is set now,
    // and the next save writes it to the data folder.
    EXPECT_EQ(OptionsStore::LoadOptionsFrom(ws, a.path(QStringLiteral("fehlt.dat"))), OptionsStore::LoadResult::Missing);
    // A missing file leaves the options as they are.
    EXPECT_EQ(ws.options.defaultVat, 19);
    ASSERT_EQ(OptionsStore::LoadOptionsFrom(ws, backup), OptionsStore::LoadResult::Read);
    EXPECT_EQ(ws.options.defaultVat, 7);
    // The loaded backup is only in memory until SaveOptions writes it to the data folder, where a
    // new workspace reads it.
    ASSERT_TRUE(OptionsStore::SaveOptions(ws));
    test::TempWorkspace fresh;
    app::Workspace c(ws.folders, a.clock, fresh.prompter);
    OptionsStore::LoadOptions(c);
    EXPECT_EQ(c.options.defaultVat, 7);
    EXPECT_EQ(c.options.adminPassword, QStringLiteral("alt"));

    // A write that fails says so.
    a.prompter.expectInform(12);
    // A path inside a missing folder fails, and message 12 must be shown.
    EXPECT_FALSE(OptionsStore::SaveOptionsUnder(ws, a.path(QStringLiteral("kein/ordner/options.dat"))));
    EXPECT_TRUE(a.prompter.finished());
}

TEST(OptionsStore, ADamagedFileIsNeverSavedOverUnaskedAndNeverLosesThePassword)
{
    i18n::Dictionary dictionary;
    const QByteArray full = OptionsFile::serialize(sampleOptions(), dictionary);
    // The first groups end after the language (4 bytes), the eleven
    // switches and the two password texts.
    const qsizetype passwordEnd = 4 + 11 + 2 * (4 + sampleOptions().adminPassword.size());
    const qsizetype cashAt = passwordEnd + 1;  // after the twelfth switch
    QByteArray nanCash = full;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    nanCash.replace(cashAt, 8, QByteArray(reinterpret_cast<const char *>(&nan), 8));
    // Confirms the offset: the bytes of 12.5 must already sit there before the NaN replaces them.
    ASSERT_EQ(full.mid(cashAt, 8), QByteArray::fromHex("0000000000002940")) << "12.5";
    // Cuts at a group border count as an older file and load cleanly, while a cut inside a group
    // or a NaN is damage. Here only the cut inside the first password text leaves the password
    // unknown.
    const struct {
        const char *why;
        QByteArray bytes;
        bool damaged;
        bool passwordKnown;
    } cases[] = {
        {"cut inside the password", full.left(20), true, false},
        {"cut inside a later group", full.left(cashAt + 5), true, true},
        {"cash balance is no number", nanCash, true, true},
        {"an older file, ending after a group", full.left(passwordEnd + 1), false, true},
        {"an older file, ending before the password", full.left(4), false, true},
        {"whole", full, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        test::TempWorkspace t;
        const QString path = OptionsStore::path(*t.ws);
        // The bytes go straight to a fresh workspace's options path, so LoadOptions reads them as
        // this workstation's file.
        test::writeAll(path, c.bytes);
        if (c.damaged)
            t.prompter.expectInform(0);
        OptionsStore::LoadOptions(*t.ws);
        EXPECT_EQ(bool(t.ws->damagedFiles.of(path)), c.damaged);
        EXPECT_EQ(t.ws->adminPasswordUnknown, !c.passwordKnown);
        // Where the file reaches past the password group, the password read must be the sample's.
        if (c.passwordKnown && c.bytes.size() > passwordEnd)
            EXPECT_EQ(t.ws->options.adminPassword, sampleOptions().adminPassword);

        // A change: asked about where the password is known, refused
        // outright where it is not; either way the file stays as it was.
        t.ws->options.currency = QStringLiteral("EUR");
        if (c.damaged)
            c.passwordKnown ? t.prompter.expectAsk(0, base::Answer::No) : t.prompter.expectInform(0);
        // The save succeeds only for undamaged files; otherwise the bytes on disk must stay
        // unchanged.
        EXPECT_EQ(OptionsStore::SaveOptions(*t.ws), !c.damaged);
        if (c.damaged)
            EXPECT_EQ(test::readAll(path), c.bytes);
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << qPrintable(t.prompter.failures().join(u'\n'));
        EXPECT_TRUE(t.prompter.finished());
    }
}

TEST(OptionsStore, SavingWhatWasReadOfADamagedFileKeepsThePasswordAndACopy)
{
    test::TempWorkspace t;
    i18n::Dictionary dictionary;
    // The first 60 bytes end past the password group. The prompter is scripted for the damage
    // notice and a Yes to saving over the file.
    const QByteArray cut = OptionsFile::serialize(sampleOptions(), dictionary).left(60);
    const QString path = OptionsStore::path(*t.ws);
    test::writeAll(path, cut);
    t.prompter.expectInform(0).expectAsk(0, base::Answer::Yes);
    OptionsStore::LoadOptions(*t.ws);
    t.ws->options.currency = QStringLiteral("EUR");
    ASSERT_TRUE(OptionsStore::SaveOptions(*t.ws));

    test::TempWorkspace other;
    app::Workspace next(t.ws->folders, t.clock, other.prompter);
    OptionsStore::LoadOptions(next);
    EXPECT_FALSE(next.damagedFiles.of(path));
    EXPECT_EQ(next.options.adminPassword, sampleOptions().adminPassword);
    EXPECT_EQ(next.options.currency, QStringLiteral("EUR"));
    // The damaged bytes are kept beside the file under a name suffixed with the test clock's time.
    EXPECT_EQ(test::readAll(path + QStringLiteral(".damaged-20261211-120000")), cut);
    // The next workspace finds no damage and shows nothing, since the file now holds a whole save.
    EXPECT_TRUE(t.prompter.failures().isEmpty() && other.prompter.shown().isEmpty());
}
