/*
 * Checks the tab-separated translation tables and source lists: parsing faults, exact escaped
 * round-trips in sorted order, and adding missing rows. It then builds a Dictionary from a folder
 * of tables and checks it translates per language slot like the program, falling back to the
 * German source. Further tests cover which translate.dat copy a Workspace loads, how a user's copy
 * is completed from the shipped one, and how literals passed to the translator are collected from
 * code. The last test requires the shipped i18n tables to be well formed and to cover every
 * collected text and every message.
 */
#include "core/i18n/message_table.h"
#include "core/i18n/translator.h"
#include "tools/i18n/source_texts.h"
#include "tools/i18n/translation_table.h"

#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::i18n;
using test::s;

namespace {

// Parses the table text and returns its first fault message, or an empty string when there is
// none.
QString firstFault(const char *tableText)
{
    const tables::Table table = tables::parse(QByteArray(tableText));
    return table.faults.isEmpty() ? QString() : table.faults.first();
}

}  // namespace

TEST(TranslationTable, MalformedLinesAreFaults)
{
    struct Case {
        const char *table;
        const char *fault;  // part of the first fault; empty: none
    };
    // Trailing blanks pass when both sides end with the same blanks and fault otherwise. A leading
    // blank only in the source faults. The %-marks must agree on both sides.
    const Case cases[] = {
        {"Menge \tQuantity \n", ""},
        {"Menge\t\n", ""},  // still to be translated
        {"a\\tb\\nc\\\\d\\r\tx\n", ""},
        {"Menge\tQuantity\r\n", ""},
        {"Didur %1\tWarehouse %1\n", ""},
        {"a\\x\tb\n", "bad escape"},
        {"a\tb\\\n", "bad escape"},
        {"Menge Quantity\n", "one tab"},
        {"Menge\tQuantity\tx\n", "one tab"},
        {"\tQuantity\n", "empty source"},
        {"Menge\tQuantity\nMenge\tAmount\n", "line 2: source repeated"},
        {"Menge \tQuantity\n", "trailing blanks"},
        {"Menge \tQuantity  \n", "trailing blanks"},
        {" wird\twill\n", "leading blanks"},
        {"% MwSt:\tVAT:\n", "%-marks"},
        {"Didur %1\tWarehouse %2\n", "%-marks"},
        {"Didur %1\tWarehouse\n", "%-marks"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(firstFault(c.table).contains(QLatin1String(c.fault))) << c.table << " -> " << firstFault(c.table).toStdString();
    // A line without a tab on the second line gives a fault prefixed with that line number.
    EXPECT_TRUE(firstFault("Menge\tQuantity\nx\n").startsWith(u"line 2:"));
}

TEST(TranslationTable, WrittenTablesReadBackSortedAndExact)
{
    const std::vector<tables::Row> rows{
        {s("Zeile\tmit Tab"), s("tab\\slash")},
        {s("Ärger\nzwei Zeilen"), s("two\r\nlines")},
        {s(" Menge "), s(" Quantity ")},
        {s("Offen"), {}},
    };
    const QByteArray bytes = tables::write(rows);
    // Four rows give exactly four newlines, so the tab, LF and CRLF inside texts must have been
    // written escaped.
    EXPECT_EQ(bytes.count('\n'), 4) << "every line break inside a text is escaped";
    const tables::Table back = tables::parse(bytes);
    EXPECT_TRUE(back.faults.isEmpty()) << back.faults.join(u'\n').toStdString();
    ASSERT_EQ(back.rows.size(), rows.size());
    QStringList order;
    for (const auto &row : back.rows) {
        order << row.source;
        // Rows are matched by source because the written order is sorted, not the given order.
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.source == row.source; });
        EXPECT_EQ(same->translation, row.translation);
    }
    QStringList sorted = order;
    sorted.sort();
    EXPECT_EQ(order, sorted);

    const QStringList sources{s("b\\c"), s("a\tb"), s("a\tb")};
    // The duplicate source is written once, and the list reads back sorted.
    EXPECT_EQ(tables::parseSources(tables::writeSources(sources)), (QStringList{s("a\tb"), s("b\\c")}));
    QStringList faults;
    tables::parseSources("gut\nschlecht\\\n\n", &faults);
    // Only the first of the three lines is well formed; the other two give one fault each.
    EXPECT_EQ(faults.size(), 2);
}

TEST(TranslationTable, NewSourcesAreAddedForTheTranslators)
{
    tables::Table table = tables::parse("Menge\tQuantity\n");
    const QStringList sources{s("Menge"), s("Neu")};
    // Slot 1 gets only Neu, added with an empty translation to be filled in later.
    EXPECT_EQ(tables::addMissingRows(table, sources, 1), 1);
    EXPECT_EQ(tables::write(table.rows), QByteArray("Menge\tQuantity\nNeu\t\n"));
    EXPECT_EQ(tables::missing(sources, table), QStringList{s("Neu")});

    tables::Table display;
    // For the German display slot, each new row's translation is its own source.
    tables::addMissingRows(display, sources, Dictionary::kGermanDisplaySlot);
    EXPECT_EQ(tables::write(display.rows), QByteArray("Menge\tMenge\nNeu\tNeu\n"));
}

TEST(TranslationTable, DictionaryFromTablesTranslatesLikeTheProgram)
{
    QTemporaryDir dir;
    test::writeAll(dir.filePath(QStringLiteral("sources.txt")), "Menge\nNur Quelle\n");
    test::writeAll(dir.filePath(QStringLiteral("en.tsv")), "Menge\tQuantity\nNur Quelle\t\n");
    test::writeAll(dir.filePath(QStringLiteral("fr.tsv")), "Menge\tQuantité\nNur in Tabelle\tTable seule\n");
    QStringList faults;
    Dictionary built = tables::buildDictionary(dir.path(), &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    Dictionary read;
    ASSERT_EQ(read.parse(built.serialize()), Dictionary::LoadStatus::Loaded);
    // The dictionary holds the union of source list and table rows: Menge, Nur Quelle and Nur in
    // Tabelle.
    EXPECT_EQ(read.size(), 3);
    Translator t(read);
    struct Case {
        int slot;
        const char *text;
        const char *shown;
    };
    // A trailing blank is kept outside the lookup. An empty translation and slots with no table
    // fall back to the German source.
    const Case cases[] = {
        {1, "Menge ", "Quantity "},
        {7, "Menge ", "Quantité "},
        {1, "Nur Quelle", "Nur Quelle"},
        {9, "Menge", "Menge"},
        {7, "Nur in Tabelle", "Table seule"},
        {3, "Menge", "Menge"},
    };
    for (const Case &c : cases) {
        t.setLanguage(c.slot);
        EXPECT_EQ(t.translate(s(c.text)), s(c.shown)) << c.slot << ' ' << c.text;
    }
    // Translating alone leaves the dictionary unmarked as changed.
    EXPECT_FALSE(t.isDirty());

    test::writeAll(dir.filePath(QStringLiteral("pl.tsv")), "Menge\\q\tIlość\n");
    faults.clear();
    tables::buildDictionary(dir.path(), &faults);
    ASSERT_EQ(faults.size(), 1);
    // The fault is reported with the table's file name and line number in front.
    EXPECT_TRUE(faults.first().startsWith(u"pl.tsv: line 1:"));
}

// The user's copy holds renamed columns and warehouse names, so it wins over
// the one beside the program, which wins over the one a package installs.
TEST(TranslationTable, UsersCopyWinsOverProgramFolderOverInstalledOne)
{
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("user/"));
    const QString bin = root.filePath(QStringLiteral("usr/bin/"));
    const QString share = root.filePath(QStringLiteral("usr/share/morvane/"));
    for (const QString &folder : {user, bin, share})
        QDir().mkpath(folder);
    const auto dictionaryWith = [](const char *english) {
        Dictionary d;
        d.setText(d.add(QStringLiteral("Menge")), 1, s(english));
        return d.serialize();
    };
    struct Case {
        bool inUser, inBin, inShare;
        const char *shown;
    };
    const Case cases[] = {
        {true, true, true, "mine"},
        {false, true, true, "beside"},
        {false, false, true, "installed"},
        {false, false, false, "Quantity"},  // the few texts built in
    };
    for (const Case &c : cases) {
        const std::pair<QString, const char *> files[] = {{user, "mine"}, {bin, "beside"}, {share, "installed"}};
        const bool present[] = {c.inUser, c.inBin, c.inShare};
        for (int i = 0; i < 3; ++i) {
            const QString path = files[i].first + QStringLiteral("translate.dat");
            // Each case removes all three files first, so a copy from an earlier case cannot
            // decide the outcome.
            QFile::remove(path);
            if (present[i])
                test::writeAll(path, dictionaryWith(files[i].second));
        }
        base::FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(12, 0)));
        base::ScriptedPrompter prompter;
        // Only the user and bin folders are passed; the installed copy is found under
        // usr/share/morvane next to usr/bin.
        app::Workspace ws(app::Folders{user, bin, user}, clock, prompter);
        ws.loadDictionary();
        ws.translator.setLanguage(1);
        EXPECT_EQ(ws.translator.translate(QStringLiteral("Menge")), s(c.shown)) << c.shown;
    }
}

// Texts built while an action runs are found in the code: every literal
// handed straight to the translator, however it is wrapped.
TEST(SourceTexts, LiteralsHandedToTheTranslatorAreFound)
{
    const struct {
        const char *code;
        QStringList texts;
    } cases[] = {
        {R"x(t.translate(QStringLiteral("CSV-Dateien")) + QStringLiteral(" (*.csv)"))x", {s("CSV-Dateien")}},
        {R"x(tr_(QString::fromUtf8("Bilder hinzufügen...")))x", {s("Bilder hinzufügen...")}},
        {R"x(tr_("Zahlungsart"); tr(u"Menge "))x", {s("Zahlungsart"), s("Menge ")}},
        // Adjacent literals are one text, escapes resolved.
        {R"x(translate(QStringLiteral("Die Datei \"%1\" fehlt.\n"
                                  "Bitte prüfen."))x",
         {s("Die Datei \"%1\" fehlt.\nBitte prüfen.")}},
        // A variable or a call that merely ends in "tr" is no literal to translate.
        {R"x(translate(caption); attr("x"); QStringLiteral("Menge"))x", {}},
    };
    // The collected texts come out in the order they appear in the code, with adjacent literals
    // joined and escapes resolved.
    for (const auto &c : cases)
        EXPECT_EQ(tables::translatedLiterals(QString::fromUtf8(c.code)), c.texts) << c.code;
}

// A newer program's translations reach a user's copy made by an older one;
// whatever the user's copy has stays.
TEST(TranslationTable, UsersCopyGetsTheShippedTextsItLacks)
{
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("user/"));
    const QString bin = root.filePath(QStringLiteral("bin/"));
    QDir().mkpath(user);
    QDir().mkpath(bin);
    Dictionary mine;
    mine.setText(mine.add(QStringLiteral("Menge")), 1, s("Qty (mine)"));
    mine.add(QStringLiteral("Lager"));
    // The user's copy translates Menge but has Lager without an English text.
    test::writeAll(user + QStringLiteral("translate.dat"), mine.serialize());
    Dictionary shipped;
    shipped.setText(shipped.add(QStringLiteral("Menge")), 1, s("Quantity"));
    shipped.setText(shipped.add(QStringLiteral("Lager")), 1, s("Warehouse"));
    const int neu = shipped.add(QStringLiteral("Neu"));
    shipped.setText(neu, 1, s("New"));
    shipped.setText(neu, 7, s("Nouveau"));
    test::writeAll(bin + QStringLiteral("translate.dat"), shipped.serialize());

    base::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
    base::ScriptedPrompter prompter;
    app::Workspace ws(app::Folders{user, bin, user}, clock, prompter);
    ws.loadDictionary();
    ws.translator.setLanguage(1);
    EXPECT_EQ(ws.translator.translate(QStringLiteral("Menge")), s("Qty (mine)"));
    // The missing English Lager and the entirely new Neu are filled in from the shipped copy,
    // while the user's Menge stays as it is.
    EXPECT_EQ(ws.translator.translate(QStringLiteral("Lager")), s("Warehouse"));
    EXPECT_EQ(ws.translator.translate(QStringLiteral("Neu")), s("New"));
    ws.translator.setLanguage(7);
    EXPECT_EQ(ws.translator.translate(QStringLiteral("Neu")), s("Nouveau"));
    EXPECT_TRUE(ws.translator.isDirty()) << "the completed copy is saved for the next start";
}

// Every shipped language has every collected text translated, and no table
// is malformed.
TEST(ShippedTables, AreWellFormedAndCoverTheCollectedTexts)
{
    const QDir dir(QStringLiteral(MORVANE_SOURCE_DIR "/i18n"));
    QStringList faults;
    const QStringList sources = tables::parseSources(test::readAll(dir.filePath(QStringLiteral("sources.txt"))), &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    ASSERT_FALSE(sources.isEmpty()) << "run morvane-collect-texts i18n";

    // The collected list is stale when a message is missing from it.
    for (int n = 1; n <= MessageTable::kCount; ++n) {
        const QString text = MessageTable::german(n).trimmed();
        if (!text.isEmpty()) {
            EXPECT_TRUE(sources.contains(text)) << "message " << n << " not collected";
        }
    }

    for (const auto &language : tables::languages()) {
        const QString name = QString::fromLatin1(language.file) + QStringLiteral(".tsv");
        ASSERT_TRUE(dir.exists(name)) << name.toStdString();
        const tables::Table table = tables::parse(test::readAll(dir.filePath(name)));
        EXPECT_TRUE(table.faults.isEmpty()) << name.toStdString() << ":\n" << table.faults.join(u'\n').toStdString();
        // Every collected source must have a row in every shipped language's table.
        const QStringList open = tables::missing(sources, table);
        EXPECT_TRUE(open.isEmpty()) << name.toStdString() << ": " << open.size() << " texts not translated:\n"
                                    << open.join(u'\n').toStdString();
    }
}
