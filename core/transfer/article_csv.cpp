/*
 * Converts between the article list and CSV or HTML text, and runs whole imports and exports on a
 * workspace. ArticleCsvColumns maps each output column to one or more article values, taken either
 * from the list's column order or from a user-set assignment. The writers output only the first
 * value of each column, while the parser stores a column into every value mapped to it. Both
 * directions poll the progress callback through Pacer, which can cancel. importArticles parses
 * before the write phase, then completes and appends the rows inside SharedAccess::inWritePhase.
 */
#include "core/transfer/article_csv.h"

#include "core/articles/article_numbers.h"
#include "core/articles/column_titles.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/base/cp1252.h"
#include "core/base/csv.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace morvane::transfer {

using articles::Article;
using articles::ArticleList;
using articles::kFieldCount;

namespace {

constexpr qint64 kProgressStep = 1000;

// Asks the progress callback every kProgressStep rows; false = stop.
class Pacer {
public:
    Pacer(const Progress &progress, qint64 total) : progress_(progress), total_(total) {}
    bool keepGoing(qint64 done)
    {
        // done % 1000 asks at rows 0, 1000, 2000 and so on. A loop starting at 0 therefore asks
        // once before its first row.
        if (!progress_ || done % kProgressStep != 0)
            return true;
        return progress_(done, total_);
    }
    // The final call reports total of total, and a refusal there still cancels the whole
    // operation.
    bool finish() { return !progress_ || progress_(total_, total_); }

private:
    const Progress &progress_;
    qint64 total_;
};

QStringView valueOf(const Article &a, int which)
{
    // The name is not one of the field slots, so kName is read from a.name directly.
    return which == ArticleCsvColumns::kName ? QStringView(a.name) : a.view(which);
}

// The value a CSV column shows: the first value assigned to it.
QString columnText(const Article &a, const std::vector<int> &values)
{
    return values.empty() ? QString() : valueOf(a, values.front()).toString();
}

// Fills all 39 fields at once instead of rebuilding the buffer per field.
void assemble(Article &a, const std::array<QString, kFieldCount> &fields)
{
    // Built once: for each slot, the field stored there, so the loop below copies in slot order.
    static const std::array<int, kFieldCount> fieldOfSlot = [] {
        std::array<int, kFieldCount> f{};
        for (int k = 0; k < kFieldCount; ++k)
            f[std::size_t(articles::ArticleFill::slotOf(k))] = k;
        return f;
    }();
    // The summed length lets begin size the buffer once for all fields.
    qsizetype total = 0;
    for (const QString &f : fields)
        total += f.size();
    articles::ArticleFill::begin(a, total);
    for (int slot = 0; slot < kFieldCount; ++slot) {
        const QString &text = fields[std::size_t(fieldOfSlot[std::size_t(slot)])];
        QChar *out = articles::ArticleFill::append(a, slot, text.size());
        std::copy(text.cbegin(), text.cend(), out);
    }
    articles::ArticleFill::finish(a, kFieldCount);
}

template <typename Each>
bool forRows(const ArticleList &list, const std::vector<int> *rows, const Progress &progress, Each each)
{
    // With rows, only the listed indices are visited, in their order. Indices outside the list,
    // negative ones included after the size_t cast, are skipped but still counted for progress.
    const qint64 total = rows ? qint64(rows->size()) : qint64(list.size());
    Pacer pacer(progress, total);
    for (qint64 i = 0; i < total; ++i) {
        if (!pacer.keepGoing(i))
            return false;
        const std::size_t row = rows ? std::size_t((*rows)[std::size_t(i)]) : std::size_t(i);
        if (row < list.size())
            each(list[row]);
    }
    return pacer.finish();
}

QString htmlEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // Carriage returns are dropped, so a CRLF becomes a single <br>.
        case u'\r': break;
        case u'\n': out += QStringLiteral("<br>"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

ArticleCsvColumns::ArticleCsvColumns(const articles::ColumnMap &spalte, bool ownAssignment,
                                     const QStringList &assignment)
{
    // Default layout: column 1 is the name, and CSV column c + 1 shows spalte.at(c - 1), the
    // list's display order.
    if (!ownAssignment) {
        columns_.resize(articles::kListColumnCount);
        columns_[0] = {kName};
        for (int c = 1; c < articles::kListColumnCount; ++c)
            columns_[std::size_t(c)] = {spalte.at(c - 1)};
        return;
    }
    // Entry r is the 1-based CSV column for list column r, where r = 0 is the name and r ≥ 1 is
    // field r - 1. Missing entries default to r + 1, and invalid or out-of-range entries leave
    // that value out. Example: "3" at r = 2 puts field 1 in column 3. Several values may share one
    // column.
    for (int r = 0; r < articles::kListColumnCount; ++r) {
        bool ok = true;
        const int column = r < assignment.size() ? assignment[r].trimmed().toInt(&ok) : r + 1;
        if (!ok || column < 1 || column > kMaxColumn)
            continue;
        // Columns grow to the highest one used. Gaps stay empty vectors, which write as empty
        // cells and empty titles.
        if (std::size_t(column) > columns_.size())
            columns_.resize(std::size_t(column));
        columns_[std::size_t(column - 1)].push_back(r == 0 ? kName : r - 1);
    }
}

ArticleCsvColumns ArticleCsvColumns::of(const app::Workspace &ws)
{
    return ArticleCsvColumns(ws.articleSettings.spalte, ws.options.ownCsvAssignment, ws.options.csvAssignment);
}

QStringList csvColumnTitles(app::Workspace &ws, const ArticleCsvColumns &columns)
{
    QStringList titles;
    for (const std::vector<int> &values : columns.columns()) {
        if (values.empty())
            titles << QString();
        else
            titles << ws.translator.translate(articles::listColumnTitles()[std::size_t(values.front() + 1)]);
    }
    return titles;
}

QByteArray articleCsvBytes(const ArticleList &list, const std::vector<int> *rows, const ArticleCsvColumns &columns,
                           const CsvSettings &settings, const QStringList &titles, const Progress &progress,
                           bool *cancelled)
{
    base::csv::Writer out(settings.separatorChar());
    if (settings.exportHeader)
        out.line(titles);
    QStringList values;
    const bool done = forRows(list, rows, progress, [&](const Article &a) {
        values.clear();
        for (const std::vector<int> &c : columns.columns())
            values << columnText(a, c);
        out.line(values);
    });
    if (cancelled)
        *cancelled = !done;
    // A cancelled export yields empty bytes and sets *cancelled, so the caller writes no partial
    // file.
    return done ? out.take() : QByteArray();
}

QByteArray articleHtmlBytes(const ArticleList &list, const std::vector<int> *rows, const ArticleCsvColumns &columns,
                            const QStringList &titles, const Progress &progress, bool *cancelled)
{
    // The charset declared matches the Cp1252 encoding used for every piece.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n</head>\r\n<body>\r\n"
        "<table border=\"1\">\r\n<tr>");
    for (const QString &t : titles)
        html += QStringLiteral("<th>") + htmlEscaped(t) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\r\n");
    QByteArray bytes;
    // Each row is encoded as soon as it is built, so the document never exists as one large
    // QString.
    base::Cp1252::encodeInto(html, bytes);
    const bool done = forRows(list, rows, progress, [&](const Article &a) {
        html = QStringLiteral("<tr>");
        for (const std::vector<int> &c : columns.columns())
            html += QStringLiteral("<td>") + htmlEscaped(columnText(a, c)) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\r\n");
        base::Cp1252::encodeInto(html, bytes);
    });
    if (cancelled)
        *cancelled = !done;
    if (!done)
        return {};
    // The closing tags are added only to a complete table.
    bytes += "</table>\r\n</body>\r\n</html>\r\n";
    return bytes;
}

std::optional<ArticleList> parseArticleCsv(QByteArrayView bytes, const ArticleCsvColumns &columns,
                                           const CsvSettings &settings, const Progress &progress)
{
    const QStringList lines = base::csv::fileLines(bytes);
    const QChar separator = settings.separatorChar();
    ArticleList list;
    list.reserve(std::size_t(lines.size()));
    Pacer pacer(progress, lines.size());
    std::array<QString, kFieldCount> fields;
    const auto &cols = columns.columns();
    for (qsizetype i = settings.skipFirstLine ? 1 : 0; i < lines.size(); ++i) {
        if (!pacer.keepGoing(i))
            return std::nullopt;
        // Blank lines produce no article.
        if (lines[i].isEmpty())
            continue;
        const QStringList pieces = base::csv::splitLine(lines[i], separator);
        Article a;
        // The array is reused across rows, so it is cleared to keep earlier rows' values out.
        for (QString &f : fields)
            f.clear();
        // Extra pieces are ignored, and fields whose pieces are missing stay empty.
        const std::size_t used = std::min(std::size_t(pieces.size()), cols.size());
        for (std::size_t c = 0; c < used; ++c) {
            for (int which : cols[c]) {
                if (which == ArticleCsvColumns::kName)
                    a.name = pieces[qsizetype(c)];
                else
                    fields[std::size_t(which)] = pieces[qsizetype(c)];
            }
        }
        assemble(a, fields);
        list.push_back(std::move(a));
    }
    if (!pacer.finish())
        return std::nullopt;
    return list;
}

namespace {

// Fills what an imported article lacks. The next free number and barcode
// count the list and every row imported so far; after the first search they
// are carried on from the rows added since, so that a large import does not
// search the whole list again per row.
class Completer {
public:
    Completer(app::Workspace &ws, const ImportCompletion &completion) : ws_(ws), completion_(completion) {}

    articles::FreeEan::Status complete(Article &a, const ArticleList &list)
    {
        // Only empty numbers are filled, and only when autoNumber is set.
        if (completion_.autoNumber && a.view(articles::ArtikelNr).isEmpty())
            a.setField(articles::ArtikelNr, nextNumber(list));
        if (a.view(articles::Erstellungsdatum).isEmpty())
            a.setField(articles::Erstellungsdatum, ws_.format.formatDate(ws_.clock.today()));
        if (completion_.barcodePreset != articles::BarcodePreset::None && a.view(articles::Barcode).isEmpty()) {
            const auto kind = completion_.barcodePreset == articles::BarcodePreset::FreeEan8 ? articles::EanKind::Ean8
                                                                                            : articles::EanKind::Ean13;
            const articles::FreeEan found =
                articles::findFreeEan(eanSearched_ ? sinceSearch_ : list, kind, completion_.eanPrefix);
            if (found.status != articles::FreeEan::Status::Found)
                return found.status;
            a.setField(articles::Barcode, found.barcode);
            eanSearched_ = true;
            sinceSearch_.clear();
        }
        return articles::FreeEan::Status::Found;
    }

    // A row that joined the list: its numbers and barcodes count from now on.
    void added(const Article &a)
    {
        if (number_ && !a.view(articles::ArtikelNr).isEmpty()) {
            const ArticleList one{a};
            // Runs only after a number has been handed out. Before that, the first nextNumber
            // searches result, which already holds every added row. Afterwards the counter is
            // raised so the next number lands past this row's own number.
            number_ = std::max(*number_, articles::FreeArticleNumber(one).toLongLong() - 1);
        }
        if (eanSearched_ && (!a.view(articles::Barcode).isEmpty() || !a.view(articles::Barcode2).isEmpty())) {
            Article carrier;
            carrier.setField(articles::Barcode, a.view(articles::Barcode));
            carrier.setField(articles::Barcode2, a.view(articles::Barcode2));
            sinceSearch_.push_back(std::move(carrier));
        }
    }

private:
    QString nextNumber(const ArticleList &list)
    {
        // The first call searches the list built so far; later calls only increment.
        if (!number_)
            number_ = articles::FreeArticleNumber(list).toLongLong();
        else
            ++*number_;
        return QString::number(*number_);
    }

    app::Workspace &ws_;
    const ImportCompletion &completion_;
    std::optional<qint64> number_;
    bool eanSearched_ = false;
    ArticleList sinceSearch_;
};

}  // namespace

ImportOutcome importArticles(app::Workspace &ws, const QString &path, const CsvSettings &settings,
                             const ImportCompletion &completion, bool replace, const Progress &progress)
{
    ImportOutcome out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Failing to open and failing to read both end as Unreadable, each with the same message.
        ws.inform(13, base::Icon::Error, {}, QStringLiteral(" (") + path + u')');
        out.result = ImportResult::Unreadable;
        return out;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ws.inform(13, base::Icon::Error, {}, QStringLiteral(" (") + path + u')');
        out.result = ImportResult::Unreadable;
        return out;
    }
    file.close();
    // The columns follow the list as it is now; a re-read in the write
    // phase may bring another display order, which then applies to the
    // next import, not half-way through this one.
    std::optional<ArticleList> read = parseArticleCsv(bytes, ArticleCsvColumns::of(ws), settings, progress);
    if (!read) {
        out.result = ImportResult::Cancelled;
        return out;
    }

    articles::FreeEan::Status eanStatus = articles::FreeEan::Status::Found;
    const auto change = articles::SharedAccess::inWritePhase(ws, [&] {
        // Replacing starts from an empty list; otherwise the current articles are copied and the
        // rows are appended.
        ArticleList result = replace ? ArticleList() : ws.articles;
        result.reserve(result.size() + read->size());
        Completer completer(ws, completion);
        for (Article &a : *read) {
            // Stops at the first row without a free barcode. ws.articles is assigned only after
            // the loop, so the list stays untouched, and the problem is reported after the write
            // phase.
            eanStatus = completer.complete(a, result);
            if (eanStatus != articles::FreeEan::Status::Found)
                return false;
            completer.added(a);
            result.push_back(std::move(a));
        }
        out.count = qsizetype(read->size());
        ws.articles = std::move(result);
        return true;
    });
    if (eanStatus != articles::FreeEan::Status::Found)
        articles::informFreeEanProblem(ws, eanStatus);
    switch (change) {
    case articles::SharedAccess::Change::Saved:
        out.result = ImportResult::Imported;
        break;
    case articles::SharedAccess::Change::Cancelled:
        out.result = ImportResult::Cancelled;
        // Cancelled and IoError report zero imported rows even though the count was set inside the
        // write phase.
        out.count = 0;
        break;
    case articles::SharedAccess::Change::Refused:
        out.result = ImportResult::AccessRefused;
        break;
    case articles::SharedAccess::Change::IoError:
        out.result = ImportResult::IoError;
        out.count = 0;
        break;
    }
    return out;
}

bool confirmReplacingImport(app::Workspace &ws)
{
    const QString second = ws.translator.message(45);
    // Both messages form one Yes/No question, and any answer except Yes counts as no.
    return ws.prompter->ask(ws.translator.makeMessage(44, base::Icon::Question, {}, QStringLiteral("\n") + second),
                            base::Buttons::YesNo)
           == base::Answer::Yes;
}

ExportResult exportArticles(app::Workspace &ws, const QString &path, ExportKind kind, const CsvSettings &settings,
                            const std::vector<articles::ArticleIdentity> *marked, bool automatic,
                            const Progress &progress)
{
    std::vector<int> rows;
    // Marked articles are found by identity, not row, so rows moved since marking still match.
    // Ones no longer present are skipped, and rows keep the marked order.
    if (marked) {
        const articles::ArticleIdentityIndex index(ws.articles);
        for (const articles::ArticleIdentity &id : *marked) {
            const int row = index.find(id);
            if (row >= 0)
                rows.push_back(row);
        }
    }
    const ArticleCsvColumns columns = ArticleCsvColumns::of(ws);
    const QStringList titles = csvColumnTitles(ws, columns);
    bool cancelled = false;
    // A non-null but empty rows vector exports the header only, never the whole list.
    const QByteArray bytes = kind == ExportKind::Html
                                 ? articleHtmlBytes(ws.articles, marked ? &rows : nullptr, columns, titles, progress,
                                                    &cancelled)
                                 : articleCsvBytes(ws.articles, marked ? &rows : nullptr, columns, settings, titles,
                                                   progress, &cancelled);
    if (cancelled)
        return ExportResult::Cancelled;
    if (!base::AtomicFile::write(path, bytes)) {
        // An automatic export fails silently but still returns CannotCreate.
        if (!automatic)
            ws.inform(12, base::Icon::Error, {}, QStringLiteral("(") + path + u')');
        return ExportResult::CannotCreate;
    }
    return ExportResult::Written;
}

}  // namespace morvane::transfer
