#pragma once

#include "core/app/workspace.h"
#include "core/articles/article_io.h"

#include <memory>

namespace morvane::warehouses {

// Makes warehouse `number` the workspace's: its file names, and its article
// list read from its own file. A warehouse without an article file yet
// starts empty. The caller stops its change detection first.
articles::ReadResult switchWarehouse(app::Workspace &ws, int number);

// A second workspace on the same data folder for warehouse `number`, with
// the options, formats, language and dictionary of `ws`, its list not read
// yet. Operations that reach into another warehouse work on it and leave
// the current one alone.
std::unique_ptr<app::Workspace> otherWarehouse(const app::Workspace &ws, int number);

// The numbers a user can choose, 1..20.
inline bool isWarehouseNumber(int number)
{
    return number >= WarehouseFiles::kFirst && number <= WarehouseFiles::kLast;
}

}  // namespace morvane::warehouses
