/*
 * Reads and writes the warehouse's set-link table through dbase::Table. Each record pairs a set
 * number with a component number, a ratio and a mode. Every entry point first points a Table at
 * the workspace's program folder and links file through prepare. openSetLinks also creates a
 * missing file, or rebuilds a shorter, older layout to four fields, before anything is stored.
 * Appends and CSV imports insert and post one record each through storeLink, while the edit
 * functions work on a table the caller keeps open and answer errors as text instead of throwing.
 */
#include "core/booking/set_links.h"

#include "core/articles/article_numbers.h"
#include "core/base/csv.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"

#include <QFile>
#include <QFileInfo>

namespace morvane::booking {

namespace {

// Only sets where and how the table is read, and which clock dates its header; callers choose
// between open, openOrCreate, or just testing filePath.
void prepare(app::Workspace &ws, dbase::Table &table)
{
    table.setFolder(ws.folders.progpath);
    table.setFileName(ws.files.linksdbf);
    table.setFieldList(setLinkFields());
    table.setClock(&ws.clock);
}

SetLink currentLink(const dbase::Table &table)
{
    const int n = table.fieldCount();
    // A table of an older layout may have fewer than four fields, so fields beyond fieldCount read
    // as empty instead of making fieldText throw its out-of-range error.
    auto text = [&](int i) { return i < n ? table.fieldText(i) : QString(); };
    return {text(LArtNo), text(LLinkTo), text(LRatio), text(LMode)};
}

}  // namespace

dbase::FieldList setLinkFields()
{
    return {dbase::Field::character(QStringLiteral("Art.no"), 45),
            dbase::Field::character(QStringLiteral("Linkto.no."), 45),
            dbase::Field::character(QStringLiteral("Ratio"), 45), dbase::Field::character(QStringLiteral("Mode"), 1)};
}

bool modeAdmits(const QString &mode, Direction direction)
{
    // An issue is refused only by mode "2" and any other direction only by mode "1"; an empty or
    // unknown mode admits both, so mode "" with any direction gives true.
    return direction == Direction::Issue ? mode != u"2" : mode != u"1";
}

void openSetLinks(app::Workspace &ws, dbase::Table &table)
{
    // Any pending change of the previous file is posted and the handle released before prepare
    // changes the name.
    table.close();
    prepare(ws, table);
    table.openOrCreate();
    if (table.fieldCount() >= kSetLinkFieldCount)
        return;
    dbase::Table::RebuildPlan plan;
    plan.fields = setLinkFields();
    // Each new field takes the old field at the same position, or -1 to stay blank where the old
    // table has none: a two-field table maps to {0, 1, -1, -1}.
    for (int i = 0; i < kSetLinkFieldCount; ++i)
        plan.sourceFields << (i < table.fieldCount() ? i : -1);
    plan.workFileName = QStringLiteral("tempverk.dbf");
    plan.keepOldAs = QStringLiteral("links0.dbf");
    try {
        table.rebuild(plan);
    } catch (const dbase::DbfError &) {
        // Another workstation has the table open: the upgrade waits for a
        // moment when nobody does, the records are read as they stand.
        if (!table.isOpen())
            table.open();
    }
}

std::vector<SetLink> readSetLinks(app::Workspace &ws, QString *error)
{
    std::vector<SetLink> links;
    dbase::Table table;
    prepare(ws, table);
    // A missing file gives an empty list and is not created.
    if (!QFileInfo::exists(table.filePath()))
        return links;
    try {
        table.open();
        // Deleted records are passed over, so each live record is read once in file order; after
        // an error the records read so far stay in the list.
        for (table.first(); !table.eof(); table.next())
            links.push_back(currentLink(table));
    } catch (const dbase::DbfError &e) {
        if (error)
            *error = e.text();
    }
    return links;
}

namespace {

void storeLink(dbase::Table &table, const SetLink &link)
{
    table.insert();
    const QString values[kSetLinkFieldCount] = {link.set, link.component, link.ratio, link.mode};
    // Only as many fields as the open table has are set, so a table still in an older, shorter
    // layout keeps accepting records.
    for (int i = 0; i < std::min(table.fieldCount(), kSetLinkFieldCount); ++i)
        table.setFieldText(i, values[i]);
    table.post();
}

}  // namespace

QString appendSetLink(app::Workspace &ws, const SetLink &link)
{
    dbase::Table table;
    try {
        openSetLinks(ws, table);
        storeLink(table, link);
    } catch (const dbase::DbfError &e) {
        // Drops a half-built record and releases its lock; it does nothing when the table never
        // reached insert state.
        table.cancel();
        return e.text();
    }
    return {};
}

SetCsvImport importSetLinksCsv(app::Workspace &ws, QByteArrayView bytes, QChar separator, bool skipFirstLine)
{
    SetCsvImport out;
    QStringList lines = base::csv::fileLines(bytes);
    if (skipFirstLine && !lines.isEmpty())
        lines.removeFirst();
    dbase::Table table;
    try {
        openSetLinks(ws, table);
        for (const QString &line : std::as_const(lines)) {
            if (line.isEmpty())
                continue;
            const QStringList values = base::csv::splitLine(line, separator);
            // Missing values come back empty from value() and extra values are ignored: the line
            // "A;B" stores set A and component B, with ratio and mode empty.
            storeLink(table, {values.value(0), values.value(1), values.value(2), values.value(3)});
            // Records posted before a failure stay stored; added counts them, and the loop ends at
            // the first error.
            ++out.added;
        }
    } catch (const dbase::DbfError &e) {
        table.cancel();
        out.error = e.text();
    }
    return out;
}

SetCsvImport importSetLinksCsvFile(app::Workspace &ws, const QString &path, QChar separator, bool skipFirstLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ws.inform(13, base::Icon::Error);
        SetCsvImport out;
        out.opened = false;
        return out;
    }
    return importSetLinksCsv(ws, file.readAll(), separator, skipFirstLine);
}

namespace {

template <typename Change>
QString onRecord(dbase::Table &table, std::uint32_t record, Change change)
{
    try {
        // A record marked deleted is treated as not found, so an edit never touches it.
        if (!table.go(record) || table.isDeleted())
            return QStringLiteral("Record not found.");
        change();
    } catch (const dbase::DbfError &e) {
        table.cancel();
        return e.text();
    }
    return {};
}

}  // namespace

QString changeSetLink(dbase::Table &table, std::uint32_t record, const QString &set, const QString &component)
{
    return onRecord(table, record, [&] {
        table.edit();
        table.setFieldText(LArtNo, set);
        // The component is written only when the table has that field.
        if (table.fieldCount() > LLinkTo)
            table.setFieldText(LLinkTo, component);
        table.post();
    });
}

QString insertSetLink(dbase::Table &table, std::uint32_t *record)
{
    try {
        // The blank record is posted at once, so its number can be handed back before any field is
        // filled.
        table.appendRecord();
        if (record)
            *record = table.recordNumber();
    } catch (const dbase::DbfError &e) {
        table.cancel();
        return e.text();
    }
    return {};
}

QString deleteSetLink(dbase::Table &table, std::uint32_t record)
{
    return onRecord(table, record, [&] { table.deleteRecord(); });
}

QString linkedArticleName(const articles::ArticleList &list, const QString &key)
{
    // An empty field names nothing, not the first article without a barcode.
    if (key.isEmpty())
        return {};
    // The barcode must match exactly, while the article number is compared through checkartnr, so
    // one line of a multi-line number can match.
    for (const articles::Article &a : list)
        if (a.view(articles::Barcode) == key || articles::checkartnr(a.field(articles::ArtikelNr), key))
            return a.name;
    return {};
}

int offerLinkCleanup(app::Workspace &ws, const QStringList &deletedNumbers)
{
    QStringList numbers;
    // Each number field may hold several lines; every distinct non-empty line is collected once.
    for (const QString &field : deletedNumbers)
        for (const QString &line : articles::numberLines(field))
            if (!line.isEmpty() && !numbers.contains(line))
                numbers << line;
    if (numbers.isEmpty())
        return 0;
    dbase::Table table;
    prepare(ws, table);
    if (!QFileInfo::exists(table.filePath()))
        return 0;
    auto names = [&](const dbase::Table &t) {
        return numbers.contains(t.fieldText(LArtNo)) || (t.fieldCount() > LLinkTo && numbers.contains(t.fieldText(LLinkTo)));
    };
    bool any = false;
    try {
        table.open();
        // The scan stops at the first record that names a deleted number; one is enough to ask.
        for (table.first(); !table.eof() && !any; table.next())
            any = names(table);
    } catch (const dbase::DbfError &) {
        return 0;
    }
    if (!any)
        return 0;
    // Nothing is held open while the question waits; the records are looked
    // at again afterwards, as another workstation may have changed them.
    table.close();
    // Only Yes goes on; No or Cancel deletes nothing and answers 0.
    if (ws.ask(100, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(101)) != base::Answer::Yes)
        return 0;
    int deleted = 0;
    try {
        table.open();
        // Deleting moves the cursor on to the next record.
        table.first();
        // When the last record is deleted, the cursor falls back to an earlier record, which was
        // already checked and fails the test, so next() then ends the loop.
        while (!table.eof()) {
            if (!names(table)) {
                table.next();
                continue;
            }
            table.deleteRecord();
            ++deleted;
        }
    } catch (const dbase::DbfError &e) {
        // The error is shown, and the deletions made before it still count.
        ws.prompter->inform({0, e.text(), {}, base::Icon::Error});
    }
    return deleted;
}

}  // namespace morvane::booking
