/*
 * Builds numbered variants of a configured file name and claims the first free one with an
 * exclusive-create marker file, so that runs at the same moment get different names.
 */
#include "core/transfer/numbered_file.h"

#include "core/base/marker_file.h"

namespace morvane::transfer {

namespace {

// The extension starts at the last dot of the file's own name.
qsizetype extensionStart(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    // The dot counts only after the last separator: "dir.v2/export" has no extension, so the
    // number goes at the end.
    return dot > slash ? dot : name.size();
}

}  // namespace

QString numberedName(const QString &configured, int n)
{
    const qsizetype ext = extensionStart(configured);
    // Example: "export.csv" with 7 gives "export00007.csv"; 123456 gives "export123456.csv".
    return configured.left(ext) + QStringLiteral("%1").arg(n, 5, 10, QChar(u'0')) + configured.mid(ext);
}

std::optional<QString> takeNumberedFile(const QString &configured, QString *error)
{
    // Counts up from 1. Exists tries the next number; Failed stops at once, with `error` set by
    // the claim.
    for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
        const QString name = numberedName(configured, n);
        switch (base::MarkerFile(name).claim(error)) {
        case base::MarkerFile::Outcome::Created:
            return name;
        case base::MarkerFile::Outcome::Exists:
            continue;
        case base::MarkerFile::Outcome::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace morvane::transfer
