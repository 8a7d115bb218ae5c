/*
 * Checks that renameWarehouses makes a new name visible through warehouseName and
 * givenWarehouseNames. It also checks that the name is written both into the options file and into
 * translate.dat, where a fresh dictionary on another workstation reads it back. Renaming to a
 * blank name restores the plain "Didur <number>".
 */
#include "core/warehouses/warehouse_names.h"

#include "core/settings/options_file.h"
#include "core/settings/options_store.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::warehouses;

TEST(WarehouseNames, RenamedNamesReachCaptionsDictionaryAndOptions)
{
    test::TempWorkspace t;
    settings::OptionsStore::LoadOptions(*t.ws);
    // Index 1 holds the name of warehouse 2, as the check of warehouseName(..., 2) shows; the
    // other nineteen entries stay empty.
    QStringList names(20);
    names[1] = QStringLiteral("Keller");
    // The scripted prompter must see exactly one information message 1 during the rename.
    t.prompter.expectInform(1);
    ASSERT_TRUE(renameWarehouses(*t.ws, names));
    EXPECT_EQ(warehouseName(t.ws->translator, 2), QStringLiteral("Keller"));
    EXPECT_EQ(givenWarehouseNames(*t.ws), names);

    // Another workstation reads them from the options and the dictionary.
    const int slot = t.ws->translator.language();
    // Entry 0 is added before parsing; the check reads the parsed text from that entry.
    i18n::Dictionary fromOptions;
    fromOptions.add(QStringLiteral("Didur 2"));
    settings::OptionsFile::parse(test::readAll(settings::OptionsStore::path(*t.ws)), fromOptions);
    // The text is stored in the slot of the translator's current language, not in a fixed slot.
    EXPECT_EQ(fromOptions.entry(0).texts[std::size_t(slot)], QStringLiteral("Keller"));
    i18n::Dictionary fromDictionary;
    ASSERT_EQ(fromDictionary.parse(test::readAll(t.path(QStringLiteral("translate.dat")))),
              i18n::Dictionary::LoadStatus::Loaded);
    const int entry = fromDictionary.find(QStringLiteral("Didur 2"));
    ASSERT_GE(entry, 0);
    EXPECT_EQ(fromDictionary.entry(entry).texts[std::size_t(slot)], QStringLiteral("Keller"));

    // A blank name gives the plain name back.
    names[1] = QStringLiteral("  ");
    // A blank rename still shows the same information message 1.
    t.prompter.expectInform(1);
    ASSERT_TRUE(renameWarehouses(*t.ws, names));
    EXPECT_EQ(warehouseName(t.ws->translator, 2), QStringLiteral("Didur 2"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}
