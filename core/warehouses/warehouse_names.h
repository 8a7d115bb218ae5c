#pragma once

#include "core/app/workspace.h"

#include <QStringList>

namespace morvane::warehouses {

// "Didur 1" ... "Didur 20": the texts the names are kept under.
QString warehouseKey(int number);

// The names given to the 20 warehouses in the current language, as the
// dictionary holds them; empty where a warehouse has none of its own.
QStringList givenWarehouseNames(const app::Workspace &ws);

// "Didur umbenennen...": the names for the current language go into the
// dictionary and into the options, so every workstation on the data folder
// sees them; a blank name gives the warehouse its plain name back. Menus
// show them after a restart, which message 1 asks for. False when the
// dictionary or the options could not be saved (the reason was shown).
bool renameWarehouses(app::Workspace &ws, const QStringList &names);

}  // namespace morvane::warehouses
