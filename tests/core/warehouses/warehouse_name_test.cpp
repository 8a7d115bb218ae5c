/*
 * Checks the display name of a warehouse number. A non-blank translation of "Didur <number>" is
 * used as it stands; otherwise the result is the translation of "Didur" followed by the number, in
 * the German and the English slot.
 */
#include "core/i18n/translator.h"
#include "core/warehouses/warehouse_files.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(WarehouseName, RenamedNameOrTheTranslatedDefault)
{
    i18n::Dictionary dictionary;
    const int english = 1;
    // Only the English slot of the base entry is filled, so in German the key "Didur" itself is
    // used, giving "Didur 1".
    dictionary.setText(dictionary.add(QStringLiteral("Didur")), english, QStringLiteral("Warehouse"));
    const int renamed = dictionary.add(QStringLiteral("Didur 3"));
    dictionary.setText(renamed, i18n::Dictionary::kGermanDisplaySlot, QString::fromUtf8("Außenlager"));
    // Whitespace-only English text for warehouse 3; the last case expects the fallback "Warehouse
    // 3".
    dictionary.setText(renamed, english, QStringLiteral("  "));
    i18n::Translator translator(dictionary);

    struct Case {
        int language;
        int number;
        const char *name;
    };
    const Case cases[] = {
        {i18n::Dictionary::kGermanDisplaySlot, 3, "Außenlager"},
        {i18n::Dictionary::kGermanDisplaySlot, 1, "Didur 1"},
        {english, 2, "Warehouse 2"},
        {english, 3, "Warehouse 3"},  // a blank name is no name
    };
    for (const Case &c : cases) {
        translator.setLanguage(c.language);
        // Streaming c.name labels which case failed.
        EXPECT_EQ(warehouses::warehouseName(translator, c.number), QString::fromUtf8(c.name)) << c.name;
    }
}
