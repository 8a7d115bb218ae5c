/*
 * Tests the numbered German message table, the translator that maps German captions through a
 * dictionary into a chosen language slot, and the dictionary's file format together with how the
 * workspace loads and saves it. The translator tests build a Dictionary and hand it to a
 * Translator, then query the same dictionary to see which texts translate() added. The workspace
 * tests use a temporary workspace whose scripted prompter is told in advance which message it will
 * show. One test runs in a child process, with the dictionary file's permissions removed, to check
 * that an unreadable file is never saved over.
 */
#include "core/i18n/message_table.h"
#include "core/i18n/translator.h"

#include "support/child_process.h"
#include "support/temp_workspace.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::i18n;

TEST(MessageTable, NumbersAndExactTexts)
{
    // Texts are compared whole, so the leading and trailing blanks of numbers 3, 4 and 241 and the
    // empty text of 18 must match exactly.
    struct Case { int number; const char *text; };
    const Case cases[] = {
        {1, "Bitte schließen Sie das Programm und starten Sie es erneut!"},
        {3, "Menge "},
        {4, " wird von Artikelbestand "},
        {18, ""},
        {42, "Ein anderer Nutzer will gerade die Daten verändern. Sie müssen warten bis die Änderung abgeschlossen "
             "wurde. Wenn Sie trotzdem den Bearbeitungsvorgang fortsetzen wollen, klicken Sie auf \"NEIN\"."},
        {241, "\". In der Datenbank existiert dieser ähnliche Eintrag bereits: \""},
        {266, "Artikel neu anlegen?"},
    };
    for (const Case &c : cases) {
        // Number 18 shows that a number can exist while its text is empty, which differs from not
        // existing at all.
        EXPECT_TRUE(MessageTable::exists(c.number)) << c.number;
        EXPECT_EQ(MessageTable::german(c.number), QString::fromUtf8(c.text)) << c.number;
    }
    // Counts the numbers from 1 to kCount that exist. The bound of 200 checks only that the table
    // is mostly filled, and number 16 below shows that gaps are allowed.
    int used = 0;
    for (int n = 1; n <= MessageTable::kCount; ++n)
        used += MessageTable::exists(n);
    EXPECT_GT(used, 200);
    EXPECT_FALSE(MessageTable::exists(16));
    // Numbers outside the table, here 0, 267 and -1, must read as an empty text rather than fail.
    for (int n : {0, 267, -1})
        EXPECT_TRUE(MessageTable::german(n).isEmpty());
}

TEST(Translator, TranslatesKeepingBlanksAndAddsUnknownTexts)
{
    Dictionary dictionary;
    // add returns the new entry's index, and setText takes that index with a language slot; slot 1
    // is the language the translator is set to below.
    const int menge = dictionary.add(QStringLiteral("Menge"));
    dictionary.setText(menge, 1, QStringLiteral("Quantity"));
    dictionary.add(QStringLiteral("Barcode"));
    Translator t(dictionary);
    t.setLanguage(1);
    // The blanks around the caption are left out for the lookup and put back around the result, so
    // "  Menge " finds "Menge" and returns "  Quantity ".
    EXPECT_EQ(t.translate(QStringLiteral("  Menge ")), QStringLiteral("  Quantity "));
    EXPECT_EQ(t.translate(QStringLiteral("Barcode")), QStringLiteral("Barcode")) << "empty slot falls back to German";
    // Translating texts already in the dictionary leaves the translator clean; only adding one
    // marks it dirty.
    EXPECT_FALSE(t.isDirty());
    // An unknown text comes back unchanged and is added trimmed, which sets the dirty flag that
    // saving later checks.
    EXPECT_EQ(t.translate(QStringLiteral(" Neu ")), QStringLiteral(" Neu "));
    EXPECT_TRUE(t.isDirty());
    EXPECT_GE(dictionary.find(QStringLiteral("Neu")), 0) << "stored without its blanks";
    // A caption made only of blanks is returned as it is.
    EXPECT_EQ(t.translate(QStringLiteral("   ")), QStringLiteral("   "));
    // Message number 0 is outside the table, so its translated text is empty.
    EXPECT_TRUE(t.message(0).isEmpty());
    // A language number the translator does not accept leaves it at 0 rather than at the previous
    // 1.
    t.setLanguage(99);
    EXPECT_EQ(t.language(), 0);
}

// A caption translated twice comes back as it is, and its translation does
// not turn up in the dictionary as a German text to translate.
TEST(Translator, TranslationPassedThroughAgainIsNoNewSource)
{
    Dictionary dictionary;
    dictionary.setText(dictionary.add(QStringLiteral("Aktualisieren")), 8, QStringLiteral("Actualizar"));
    Translator t(dictionary);
    t.setLanguage(8);
    // The inner call yields the slot-8 text. The outer call must recognise it as a slot-8
    // translation and return it unchanged instead of adding it as a new source.
    EXPECT_EQ(t.translate(t.translate(QStringLiteral("Aktualisieren"))), QStringLiteral("Actualizar"));
    EXPECT_EQ(dictionary.find(QStringLiteral("Actualizar")), -1);
    EXPECT_FALSE(t.isDirty());
    // In slot 1 the same text matches no slot-1 translation, so it is added as a new German
    // source.
    t.setLanguage(1);
    t.translate(QStringLiteral("Actualizar"));
    EXPECT_GE(dictionary.find(QStringLiteral("Actualizar")), 0) << "a text of another language is still new here";
}

// Until the main window knows the language, window trees stay in their
// German sources, to be translated in one pass then.
TEST(Translator, LanguageIsAwaitedUntilSet)
{
    Dictionary dictionary;
    Translator t(dictionary);
    // A fresh translator counts its language as known; awaitLanguage turns that off until the next
    // setLanguage.
    EXPECT_TRUE(t.languageKnown());
    t.awaitLanguage();
    EXPECT_FALSE(t.languageKnown());
    t.setLanguage(7);
    EXPECT_TRUE(t.languageKnown());
}

TEST(Dictionary, FileRoundTripAndDamagedFiles)
{
    Dictionary d;
    // A non-ASCII German text and a non-Latin text in slot 29 check that both survive serialize
    // and parse unchanged.
    const int e = d.add(QString::fromUtf8("Grüße"));
    d.setText(e, 29, QString::fromUtf8("こんにちは"));
    const QByteArray bytes = d.serialize();
    Dictionary back;
    // The same object parses every damaged input below, so each parse must start over, as the
    // sizes checked after the later calls show.
    ASSERT_EQ(back.parse(bytes), Dictionary::LoadStatus::Loaded);
    EXPECT_EQ(back.entry(0).texts, d.entry(0).texts);

    // A count the file cannot hold: corrupted, entries read so far kept.
    QByteArray twice = Dictionary(d).serialize();
    twice[4] = 3;  // claims three entries, holds one
    EXPECT_EQ(back.parse(twice), Dictionary::LoadStatus::Corrupted);
    // Only the one entry actually present in the bytes is kept after the short read.
    EXPECT_EQ(back.size(), 1);
    // Every truncated prefix, from empty to one byte short, must parse without crashing; the
    // status is not checked here.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        back.parse(bytes.left(cut));

    // Counts whose product overflows 64 bits must still read as damaged.
    EXPECT_EQ(back.parse(QByteArray("\xff\xff\xff\x7f\xff\xff\xff\x7f\x00\x00\x00\x00", 12)),
              Dictionary::LoadStatus::Corrupted);
    // The overflowing counts leave no entries behind.
    EXPECT_EQ(back.size(), 0);

    // Millions of entries without slots take no bytes in the file.
    EXPECT_EQ(back.parse(QByteArray("\x00\x00\x00\x00\x01\x00\x00\x01", 8)), Dictionary::LoadStatus::Corrupted);
    // The claimed entries are rejected as a whole instead of being created empty, so none remain.
    EXPECT_EQ(back.size(), 0);
}

TEST(Dictionary, CorruptFileIsKeptAsideAndAnnounced)
{
    test::TempWorkspace t;
    const QString path = t.ws->folders.appdatapath + QStringLiteral("translate.dat");
    // The damaged bytes are written where the workspace looks for its dictionary.
    test::writeAll(path, QByteArray("\x1e\x00\x00\x00\xff\xff\x00\x00", 8));
    // The prompter expects one information message with number 0; failures() staying empty is the
    // check that loading showed it.
    t.prompter.expectInform(0);
    EXPECT_EQ(t.ws->loadDictionary(), Dictionary::LoadStatus::Corrupted);
    // After the load, a copy of the damaged file must exist under the .corrupt suffix.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".corrupt")));
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

// The user's own dictionary holds renamed columns and warehouse names; a run
// that could not read it must not replace it with the few texts it knows.
TEST(Dictionary, UnreadableFileIsReportedAndNeverSavedOver)
{
    test::TempWorkspace t;
    const QString path = t.ws->folders.appdatapath + QStringLiteral("translate.dat");
    Dictionary own;
    own.setText(own.add(QStringLiteral("Lager 2")), 1, QStringLiteral("Keller"));
    test::writeAll(path, own.serialize());
    const QByteArray before = test::readAll(path);
    test::openToEveryone(t.dir.path());
    QFile::setPermissions(path, {});

    // The child builds its own workspace on the same folders and returns a code: 1 if the load is
    // not reported as unreadable, 2 if a save happens anyway, 3 if the prompter's script was not
    // met, and 0 otherwise.
    const int child = test::runInChild([&] {
        base::ScriptedPrompter prompter;
        app::Workspace ws(t.ws->folders, t.clock, prompter);
        prompter.expectInform(13);
        if (ws.loadDictionary() != Dictionary::LoadStatus::Unreadable)
            return 1;
        // Adding a text makes the translator dirty, so only the failed load can be what stops the
        // save.
        ws.translator.translate(QStringLiteral("Ein neuer Text"));
        if (ws.saveDictionaryIfChanged())
            return 2;
        return prompter.failures().isEmpty() && prompter.finished() ? 0 : 3;
    });
    EXPECT_EQ(child, 0);
    // Permissions are restored first so the file can be read and compared with its bytes from
    // before the child ran.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(test::readAll(path), before);
}

TEST(Translator, ManyNewTextsAreSavedOnce)
{
    test::TempWorkspace t;
    // Each of the 5000 unknown texts adds one entry and dirties the translator.
    for (int i = 0; i < 5000; ++i)
        t.ws->translator.translate(QStringLiteral("Neuer Text %1").arg(i));
    const QString path = t.ws->folders.appdatapath + QStringLiteral("translate.dat");
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written per text";
    // The file appears only with this explicit save, and the reread count shows that all added
    // texts were written in it.
    ASSERT_TRUE(t.ws->saveDictionaryIfChanged());
    Dictionary reread;
    ASSERT_EQ(reread.parse(test::readAll(path)), Dictionary::LoadStatus::Loaded);
    EXPECT_EQ(reread.size(), 5000);
}
