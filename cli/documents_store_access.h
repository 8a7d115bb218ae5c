#pragma once

#include "core/sales/document_store.h"

#include <functional>

namespace morvane::cli {

// Opens "save.dat" for a command; false (message on stderr) when it cannot be read.
bool openDocumentStore(sales::DocumentStore &store);

// A change as a patient user makes it: while another workstation writes,
// try again a little later, for up to a minute.
sales::DocumentStore::Change changeWaiting(sales::DocumentStore &store,
                                           const std::function<bool(sales::DocumentFile &)> &apply);

// 0 for a saved change; otherwise the reason on stderr and 1.
int reportChange(sales::DocumentStore::Change result);

}  // namespace morvane::cli
