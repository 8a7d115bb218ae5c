/*
 * Reads and writes the warehouse names, kept per language in the dictionary under the keys built
 * by warehouseKey. Renaming writes each name into the current language's slot of every matching
 * entry, then saves the dictionary and the options and reports the outcome.
 */
#include "core/warehouses/warehouse_names.h"

#include "core/settings/options_store.h"

namespace morvane::warehouses {

QString warehouseKey(int number)
{
    return QStringLiteral("Didur %1").arg(number);
}

QStringList givenWarehouseNames(const app::Workspace &ws)
{
    QStringList names;
    const std::size_t slot = std::size_t(ws.translator.language());
    for (int n = WarehouseFiles::kFirst; n <= WarehouseFiles::kLast; ++n) {
        const int at = ws.dictionary.find(warehouseKey(n));
        names << (at >= 0 ? ws.dictionary.entry(at).texts[slot] : QString());
    }
    return names;
}

bool renameWarehouses(app::Workspace &ws, const QStringList &names)
{
    const int slot = ws.translator.language();
    for (int n = WarehouseFiles::kFirst; n <= WarehouseFiles::kLast; ++n) {
        const QString key = warehouseKey(n);
        // A list shorter than 20 gives empty names to the remaining warehouses; an empty name with
        // no existing entry adds no entry.
        const QString name = names.value(n - 1).trimmed();
        bool found = false;
        for (int i = 0; i < ws.dictionary.size(); ++i) {
            if (ws.dictionary.entry(i).texts[i18n::Dictionary::kGermanSlot] == key) {
                ws.dictionary.setText(i, slot, name);
                found = true;
            }
        }
        if (!found && !name.isEmpty())
            ws.dictionary.setText(ws.dictionary.add(key), slot, name);
    }
    ws.translator.markDirty();
    const bool dictionarySaved = ws.saveDictionaryIfChanged();
    if (!dictionarySaved)
        ws.inform(12, base::Icon::Error, ws.folders.appdatapath + QStringLiteral("translate.dat"));
    // SaveOptions is called first, so the options are written even after the dictionary failed;
    // either failure makes the result false.
    const bool saved = settings::OptionsStore::SaveOptions(ws) && dictionarySaved;
    if (saved)
        ws.inform(1, base::Icon::Information, ws.translator.message(2));
    return saved;
}

}  // namespace morvane::warehouses
