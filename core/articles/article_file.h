#pragma once

#include "core/articles/article.h"
#include "core/articles/column_map.h"
#include "core/base/atomic_file.h"
#include "core/base/binary_writer.h"
#include "core/purchasing/order_mail_settings.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace morvane::articles {

// Column titles of one language slot as carried by the article file: text r
// belongs to row r of the rename grid (see renameGridTitles()).
struct RenameGroup {
    int slot = 0;
    QStringList titles;
    friend bool operator==(const RenameGroup &, const RenameGroup &) = default;
};

// Everything besides the articles that travels in the article file.
struct ArticleFileSettings {
    int sortspalte = 0;
    bool sortdir = false;
    // Width per list column in internal order: 0 = name, k + 1 = field k.
    // The file stores them in display order; they are matched to fields
    // through the display map, so a width always stays with its field.
    std::array<int, kListColumnCount> fieldWidths = defaultFieldWidths();
    ColumnMap spalte;
    ColumnMap spaltedruck;
    std::vector<int> journalWidths;
    ColumnMap spaltebuch;
    ColumnMap spaltedbf;
    std::array<bool, ColumnMap::kSize> buchspaltevis = allTrue();
    std::array<int, ColumnMap::kSize> abfragen = defaultPromptOrder();
    purchasing::OrderMailSettings orderMail;

    static std::array<int, kListColumnCount> defaultFieldWidths();
    static std::array<bool, ColumnMap::kSize> allTrue();
    static std::array<int, ColumnMap::kSize> defaultPromptOrder();

    // Width of list column c (display order).
    int listColumnWidth(int column) const;

    friend bool operator==(const ArticleFileSettings &, const ArticleFileSettings &) = default;
};

struct ArticleFileContent {
    ArticleList articles;
    ArticleFileSettings settings;
    std::optional<RenameGroup> currentRenames;  // the writer's language
    std::vector<RenameGroup> slotRenames;       // slots 1..18
    int blocksRead = 0;                         // 42 for a complete file
    // Where the data ends inside a block or a count does not fit: what
    // follows could not be read. A file that ends between two blocks (an
    // older version's) is not damaged.
    std::optional<qsizetype> damagedAt;
};

// The binary article file ("lager.dat", also article backups). It grew by
// appending blocks; a reader takes what is there and keeps the given start
// values for everything missing, so files of older versions load.
class ArticleFile {
public:
    static constexpr int kBlockCount = 42;
    static constexpr int kRenameRows = 45;
    static constexpr int kRenameSlots = 18;
    static constexpr int kMaxColumnWidth = 10000;

    // Never reads past the buffer whatever it holds; parsing stops at the
    // end of the data and says where it found the file damaged.
    // `doneWith`, when given, learns of byte ranges [from, to) that reading
    // has passed for good: their memory may be given back.
    // `recycle`, when given, is the list the one read replaces: its
    // articles are filled again (see ArticleFill::begin), which spares
    // allocating and freeing a buffer per article on every re-read.
    static ArticleFileContent parse(QByteArrayView bytes, const ArticleFileSettings &startValues,
                                    const std::function<void(qsizetype, qsizetype)> &doneWith = {},
                                    ArticleList recycle = {});
    // Reads and parses the file at `path` as one consistent state of it (see
    // FileSnapshot), giving back the file's memory while the list is made.
    // Nothing when the file cannot be read (`error` says why). `*recycle` is
    // taken for parse only once the file could be read: it is left as it
    // was otherwise.
    static std::optional<ArticleFileContent> read(const QString &path, const ArticleFileSettings &startValues,
                                                  QString *error = nullptr, ArticleList *recycle = nullptr);

    static QByteArray serialize(const ArticleList &articles, const ArticleFileSettings &settings,
                                const RenameGroup &currentRenames,
                                const std::vector<RenameGroup> &slotRenames);
    // Writes the same bytes to `path` in pieces while they are made (see
    // AtomicFile), without holding the whole file in memory.
    static base::AtomicFile::Result save(const QString &path, const ArticleList &articles,
                                         const ArticleFileSettings &settings, const RenameGroup &currentRenames,
                                         const std::vector<RenameGroup> &slotRenames);
};

// Renders an article file in pieces, each at its final offset: the size of
// every block is known before the first byte is made, so the articles are
// gone through once and no copy of the whole file is ever held.
class ArticleFileWriter {
public:
    ArticleFileWriter(const ArticleList &articles, const ArticleFileSettings &settings,
                      const RenameGroup &currentRenames, const std::vector<RenameGroup> &slotRenames);
    qint64 size() const;
    // Several threads call `put` at once, each with pieces of its own.
    // False as soon as `put` fails, or if the articles changed since the
    // writer measured them.
    bool writeTo(const base::AtomicFile::PieceWriter &put) const;

private:
    static constexpr qsizetype kPieceSize = 32 * 1024;

    // The articles of one run, at most this many, are rendered in one go;
    // runs are rendered on several threads at once.
    static constexpr std::size_t kRunLength = 4096;
    std::size_t runCount() const;
    std::size_t runBegin(std::size_t run) const;
    bool writeRun(std::size_t run, std::span<const qint64> blockStarts,
                  const base::AtomicFile::PieceWriter &put) const;

    const ArticleList &articles_;
    base::BinaryWriter fixed_;
    std::vector<qsizetype> cuts_;  // where in fixed_ each article block goes
    std::vector<qint64> blockSizes_;
    // What the articles of run r give to block b: runSizes_[r * blocks + b].
    std::vector<qint64> runSizes_;
};

}  // namespace morvane::articles
