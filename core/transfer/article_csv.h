#pragma once

#include "core/app/workspace.h"
#include "core/articles/article.h"
#include "core/articles/article_editing.h"
#include "core/articles/article_identity.h"
#include "core/articles/column_map.h"
#include "core/transfer/transfer_settings.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace morvane::transfer {

// Called now and then with the rows done and the rows in all; false stops
// the run, and a stopped run changes nothing and writes nothing.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Which article value each CSV column carries. Without the own assignment:
// the name, then the fields in the list's display order, so that importing
// an export restores the articles. With it: CSV column c (1-based) holds
// every value whose assignment row names c; row 0 is the name, row r the
// field r - 1; a row without an entry keeps r + 1, an entry that is no
// number is left out.
class ArticleCsvColumns {
public:
    static constexpr int kName = -1;
    // The highest CSV column an assignment may name; more would only make
    // empty columns.
    static constexpr int kMaxColumn = 1000;

    ArticleCsvColumns(const articles::ColumnMap &spalte, bool ownAssignment, const QStringList &assignment);
    static ArticleCsvColumns of(const app::Workspace &ws);

    // Per CSV column the values (kName or a field number) it carries.
    const std::vector<std::vector<int>> &columns() const { return columns_; }

private:
    std::vector<std::vector<int>> columns_;
};

// The lines of an export: a header line of titles when wished, then one line
// per article. `rows` limits it to those rows (all when null). Empty with
// *cancelled set when the progress stopped it.
QByteArray articleCsvBytes(const articles::ArticleList &list, const std::vector<int> *rows,
                           const ArticleCsvColumns &columns, const CsvSettings &settings, const QStringList &titles,
                           const Progress &progress = {}, bool *cancelled = nullptr);
// The same articles as one HTML table with a header row; every text escaped.
QByteArray articleHtmlBytes(const articles::ArticleList &list, const std::vector<int> *rows,
                            const ArticleCsvColumns &columns, const QStringList &titles,
                            const Progress &progress = {}, bool *cancelled = nullptr);

// The articles a CSV file holds, read as exported: values in quotes keep
// the separator, doubled quotes and the escapes are undone; unquoted values
// are taken as other programs write them. Empty lines are skipped, missing
// values stay empty. nullopt when the progress stopped it.
std::optional<articles::ArticleList> parseArticleCsv(QByteArrayView bytes, const ArticleCsvColumns &columns,
                                                    const CsvSettings &settings, const Progress &progress = {});

// The titles of the CSV columns as the list shows them (renamed titles in
// the current language); a column without a value has an empty title.
QStringList csvColumnTitles(app::Workspace &ws, const ArticleCsvColumns &columns);

// What an import fills in for an imported article that lacks it.
struct ImportCompletion {
    bool autoNumber = false;  // "Artikelnummer beim Importieren eines Artikels automatisch vergeben"
    articles::BarcodePreset barcodePreset = articles::BarcodePreset::None;
    QString eanPrefix;
};

enum class ImportResult {
    Imported,
    Cancelled,      // stopped by the user; the list and the file are as they were
    Unreadable,     // message 13; nothing imported
    AccessRefused,  // another workstation holds the write phase
    IoError,        // the article file could not be written; nothing changed
};

struct ImportOutcome {
    ImportResult result = ImportResult::Cancelled;
    qsizetype count = 0;
};

// Reads the whole file first; only a complete read changes anything. Then,
// in one write phase, the articles are appended (or, with `replace`, take
// the place of every article), completed and saved.
ImportOutcome importArticles(app::Workspace &ws, const QString &path, const CsvSettings &settings,
                             const ImportCompletion &completion, bool replace, const Progress &progress = {});

// "Alle Artikel löschen und Datei importieren...": messages 44 and 45 as one
// question; true on Yes.
bool confirmReplacingImport(app::Workspace &ws);

enum class ExportKind { Csv, Html };
enum class ExportResult { Written, Cancelled, CannotCreate };

// Writes all articles, or those of `marked` found in the list now, in one
// step, so a failure or a cancel never leaves half a file. Message 12 when
// it cannot be written, except for an automatic export.
ExportResult exportArticles(app::Workspace &ws, const QString &path, ExportKind kind, const CsvSettings &settings,
                            const std::vector<articles::ArticleIdentity> *marked = nullptr, bool automatic = false,
                            const Progress &progress = {});

}  // namespace morvane::transfer
