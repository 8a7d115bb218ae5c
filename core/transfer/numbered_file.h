#pragma once

#include <QString>

#include <optional>

namespace morvane::transfer {

// "export.csv" with number n: "export00001.csv" (at least five digits).
QString numberedName(const QString &configured, int n);

// The smallest numbered name whose file does not exist yet, taken with an
// exclusive create: two workstations exporting at the same moment get two
// names. The file exists (empty) when this returns; nullopt when no file can
// be made there (`error` says why).
std::optional<QString> takeNumberedFile(const QString &configured, QString *error = nullptr);

}  // namespace morvane::transfer
