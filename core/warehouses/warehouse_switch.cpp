#include "core/warehouses/warehouse_switch.h"

namespace morvane::warehouses {

articles::ReadResult switchWarehouse(app::Workspace &ws, int number)
{
    ws.files = WarehouseFiles::forWarehouse(number);
    // Nothing of the previous warehouse may stay visible when the new one
    // has no article file yet, nor count as "read" for the change detection.
    ws.articles.clear();
    ws.kownfileage = base::FileStamp::unknown();
    return articles::OpenFile(ws);
}

std::unique_ptr<app::Workspace> otherWarehouse(const app::Workspace &ws, int number)
{
    // The current workspace alone saves the dictionary: a copy saved from
    // here would replace texts the current one adds later, or a file it
    // could not read.
    app::Folders folders = ws.folders;
    folders.appdatapath.clear();
    auto other = std::make_unique<app::Workspace>(folders, ws.clock, *ws.prompter);
    other->files = WarehouseFiles::forWarehouse(number);
    other->options = ws.options;
    other->optionsAsLoaded = ws.optionsAsLoaded;
    other->format = ws.format;
    other->listOptions = ws.listOptions;
    other->dictionary = ws.dictionary;
    other->translator.setLanguage(ws.translator.language());
    other->kownfileage = base::FileStamp::unknown();
    return other;
}

}  // namespace morvane::warehouses
