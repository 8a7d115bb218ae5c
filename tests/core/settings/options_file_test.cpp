#include "core/base/binary_writer.h"
#include "core/settings/options_file.h"
#include "core/settings/options_store.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::settings;

namespace {

Options sampleOptions()
{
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
    const int warehouse = dictionary.add(QStringLiteral("Didur 3"));
    dictionary.setText(warehouse, 3, QStringLiteral("Keller"));
    const Options o = sampleOptions();
    const QByteArray bytes = OptionsFile::serialize(o, dictionary);
    EXPECT_FALSE(bytes.contains("Geheim")) << "the password is stored scrambled";

    i18n::Dictionary reader;
    const int entry = reader.add(QStringLiteral("Didur 3"));
    const OptionsFile::Loaded loaded = OptionsFile::parse(bytes, reader);
    EXPECT_EQ(loaded.groupsRead, 24);
    EXPECT_EQ(loaded.options, o);
    EXPECT_TRUE(loaded.dictionaryChanged);
    EXPECT_EQ(reader.entry(entry).texts[3], QStringLiteral("Keller"));
}

TEST(OptionsFile, OldAndShortFilesKeepDefaults)
{
    i18n::Dictionary dictionary;
    base::BinaryWriter onlyLanguage;
    onlyLanguage.writeInt32(0);
    const Options german = OptionsFile::parse(onlyLanguage.data(), dictionary).options;
    EXPECT_EQ(german.language, 3);
    EXPECT_EQ(german, [] { Options d; d.language = 3; return d; }());

    // Cut anywhere: never a crash, and a group cut part-way is dropped whole.
    const QByteArray full = OptionsFile::serialize(sampleOptions(), dictionary);
    for (qsizetype cut = 0; cut < full.size(); cut += 3)
        OptionsFile::parse(full.left(cut), dictionary);
    base::BinaryWriter partial;
    partial.writeInt32(1);
    for (int i = 0; i < 11; ++i)
        partial.writeBool(i != 3);  // switch 4 off ...
    partial.writeText(QStringLiteral("x"));  // ... but the repetition is missing
    const Options cut = OptionsFile::parse(partial.data(), dictionary).options;
    EXPECT_TRUE(cut.adminSwitch[4]) << "the half group must not apply";
    EXPECT_EQ(cut.language, 1);

    // A CSV grid count larger than the data ends reading without harm.
    Options many = sampleOptions();
    many.csvAssignment = QStringList(150, QStringLiteral("9"));
    EXPECT_EQ(OptionsFile::parse(OptionsFile::serialize(many, dictionary), dictionary).options.csvAssignment.size(), 100);
}

TEST(OptionsStore, SavingKeepsAnotherWorkstationsChanges)
{
    test::TempWorkspace a;
    base::ScriptedPrompter prompterB;
    app::Workspace b(a.ws->folders, a.clock, prompterB);
    OptionsStore::LoadOptions(*a.ws);
    OptionsStore::LoadOptions(b);

    b.options.adminPassword = QStringLiteral("neu");
    b.options.adminSwitch[1] = false;
    ASSERT_TRUE(OptionsStore::SaveOptions(b));

    a.ws->options.defaultVat = 7;  // A changed only the VAT
    ASSERT_TRUE(OptionsStore::SaveOptions(*a.ws));

    test::TempWorkspace fresh;
    app::Workspace c(a.ws->folders, a.clock, fresh.prompter);
    OptionsStore::LoadOptions(c);
    EXPECT_EQ(c.options.adminPassword, QStringLiteral("neu"));
    EXPECT_FALSE(c.options.adminSwitch[1]);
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

    t.ws->dictionary.setText(entry, slot, QStringLiteral("Halle"));
    ASSERT_TRUE(OptionsStore::SaveOptions(*t.ws));
    EXPECT_EQ(t.ws->dictionary.entry(entry).texts[std::size_t(slot)], QStringLiteral("Halle"));

    i18n::Dictionary reread;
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
    const Case cases[] = {
        {"geheim", ""},     {"Grüße!", ""},  {"", ""},        {"a€b", "€"},
        {"£ und ł", "£ł"},   {"\x01", "\x01"}, {"€€", "€"},
    };
    i18n::Dictionary dictionary;
    for (const Case &c : cases) {
        const QString password = QString::fromUtf8(c.password);
        EXPECT_EQ(OptionsFile::unstorablePasswordCharacters(password), QString::fromUtf8(c.unstorable)) << c.password;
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
    ASSERT_TRUE(OptionsStore::SaveOptionsUnder(ws, backup));

    ws.options.defaultVat = 19;
    ws.options.adminPassword.clear();
    ASSERT_TRUE(OptionsStore::SaveOptions(ws));

    // A missing file changes nothing; the backup replaces what is set now,
    // and the next save writes it to the data folder.
    EXPECT_EQ(OptionsStore::LoadOptionsFrom(ws, a.path(QStringLiteral("fehlt.dat"))), OptionsStore::LoadResult::Missing);
    EXPECT_EQ(ws.options.defaultVat, 19);
    ASSERT_EQ(OptionsStore::LoadOptionsFrom(ws, backup), OptionsStore::LoadResult::Read);
    EXPECT_EQ(ws.options.defaultVat, 7);
    ASSERT_TRUE(OptionsStore::SaveOptions(ws));
    test::TempWorkspace fresh;
    app::Workspace c(ws.folders, a.clock, fresh.prompter);
    OptionsStore::LoadOptions(c);
    EXPECT_EQ(c.options.defaultVat, 7);
    EXPECT_EQ(c.options.adminPassword, QStringLiteral("alt"));

    // A write that fails says so.
    a.prompter.expectInform(12);
    EXPECT_FALSE(OptionsStore::SaveOptionsUnder(ws, a.path(QStringLiteral("kein/ordner/options.dat"))));
    EXPECT_TRUE(a.prompter.finished());
}
