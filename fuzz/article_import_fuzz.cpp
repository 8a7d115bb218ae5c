// The article import and the backup checks on arbitrary bytes: they must
// never crash or read out of bounds, and what our export writes of the
// articles read must read back to the same export (characters the file's
// code page cannot hold become "?" on the first writing).
#include "core/articles/column_map.h"
#include "core/transfer/article_csv.h"
#include "core/transfer/backups.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (transfer::BackupKind kind : {transfer::BackupKind::Articles, transfer::BackupKind::Options,
                                      transfer::BackupKind::Journal, transfer::BackupKind::Links,
                                      transfer::BackupKind::Settings})
        (void)transfer::isCompleteBackup(kind, bytes);

    // The first byte picks the separator and whether an own assignment
    // (taken from the second line of the input) applies.
    transfer::CsvSettings csv;
    csv.separator = size > 0 && data[0] % 2 ? QStringLiteral(",") : QStringLiteral(";");
    const bool own = size > 0 && data[0] % 3 == 0;
    QStringList assignment;
    if (own) {
        const qsizetype eol = bytes.indexOf('\n');
        assignment = QString::fromLatin1(bytes.first(eol < 0 ? 0 : eol)).split(u',');
    }
    const transfer::ArticleCsvColumns columns(articles::ColumnMap(), own, assignment);
    const auto read = transfer::parseArticleCsv(bytes, columns, csv);
    if (!read)
        std::abort();
    if (own)
        return 0;  // columns may overlap: not every value has its own column
    const QByteArray first = transfer::articleCsvBytes(*read, nullptr, columns, csv, {});
    const auto reread = transfer::parseArticleCsv(first, columns, csv);
    if (!reread || reread->size() != read->size()
        || transfer::articleCsvBytes(*reread, nullptr, columns, csv, {}) != first)
        std::abort();
    return 0;
}
