/*
 * Reads and writes the booking journal, a dBase table of 29 text fields addressed by position, and
 * matches its records to articles. Appends open the journal through openJournal, which first
 * brings a short journal to the full layout. Readers use openJournalToRead, which opens the file
 * as it is, and only once its header count agrees with its size. JournalArticleKey holds an
 * article's values as the journal stores them, and JournalArticleIndex groups list rows by stored
 * name and barcode, so each record is checked against only a few rows.
 */
#include "core/booking/journal.h"

#include "core/articles/article_numbers.h"
#include "core/base/cp1252.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"
#include "core/dbase/table_header.h"
#include "core/dbase/text_table.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace morvane::booking {

QString asStored(const QString &value)
{
    // The round trip through CP1252 turns characters the encoding cannot hold into what the table
    // would keep. The cut to 45 comes before the trim, so a name whose 45th character is a blank
    // still equals the trimmed field.
    return rightTrimmed(base::Cp1252::decode(base::Cp1252::encode(value)).left(kJournalTextWidth));
}

QString rightTrimmed(QString value)
{
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1);
    return value;
}

JournalArticleKey::JournalArticleKey(const articles::Article &article)
    : name_(asStored(article.name)), barcode_(asStored(article.field(articles::Barcode)))
{
    const QString &numbers = article.field(articles::ArtikelNr);
    noNumber_ = articles::GetFirstartnr(numbers).isEmpty();
    for (const QString &line : articles::numberLines(numbers))
        numbers_ << asStored(line);
}

bool JournalArticleKey::matches(const JournalRecord &record) const
{
    if (name_ != rightTrimmed(record[JArticle]) || barcode_ != rightTrimmed(record[JBarcode]))
        return false;
    const QString number = rightTrimmed(record[JArtNo]);
    // An empty Art.no. matches only an article without a first number. Any other value must equal
    // one stored number line: an article with the lines A1 and B2 matches records holding A1 or
    // B2.
    return (number.isEmpty() && noNumber_) || numbers_.contains(number);
}

bool recordBelongsTo(const JournalRecord &record, const articles::Article &article)
{
    return JournalArticleKey(article).matches(record);
}

namespace {

QString indexKey(const QString &name, const QString &barcode)
{
    // QChar(0) separates the two parts, so name "AB" with barcode "C" and name "A" with barcode
    // "BC" give different keys.
    return name + QChar(0) + barcode;
}

}  // namespace

JournalArticleIndex::JournalArticleIndex(const articles::ArticleList &articles) : articles_(articles)
{
    rows_.reserve(qsizetype(articles.size()));
    for (int row = 0; row < int(articles.size()); ++row)
        add(row);
}

void JournalArticleIndex::add(int row)
{
    const articles::Article &a = articles_[std::size_t(row)];
    rows_[indexKey(asStored(a.name), asStored(a.field(articles::Barcode)))].push_back(row);
}

std::vector<int> JournalArticleIndex::rowsOf(const JournalRecord &record) const
{
    std::vector<int> rows;
    const auto it = rows_.constFind(indexKey(rightTrimmed(record[JArticle]), rightTrimmed(record[JBarcode])));
    if (it == rows_.constEnd())
        return rows;
    // The bucket narrows only by name and barcode, so recordBelongsTo still checks the article
    // number. Rows keep the order in which they were added.
    for (int row : *it)
        if (recordBelongsTo(record, articles_[std::size_t(row)]))
            rows.push_back(row);
    return rows;
}

namespace {

constexpr dbase::TextFieldSpec kFields[kJournalFieldCount] = {
    {"Kind", 1},       {"Article", 45},     {"Barcode", 45},    {"Art.no.", 45},     {"Amount", 45},
    {"New amount", 45}, {"Date", 20},       {"Time", 20},       {"User", 45},        {"Batch no.", 45},
    {"Gooduntil", 20}, {"Customer", 45},    {"Price", 20},      {"VAT", 20},         {"Payment", 20},
    {"Costcenter", 11}, {"Serialno.", 20},  {"DelivDate", 20},  {"Supplier", 45},    {"Category", 45},
    {"BuyingPrice", 20}, {"DelNoteNo", 20}, {"Freetext", 100},  {"Profit", 20},      {"Pallet", 20},
    {"Area", 20},      {"BarFile", 20},     {"VAT2", 20},       {"VAT RATE", 20},
};

void prepare(app::Workspace &ws, dbase::Table &table)
{
    table.setFolder(ws.folders.progpath);
    table.setFileName(ws.files.buchungendbf);
    table.setFieldList(journalFields());
    table.setClock(&ws.clock);
}

// Journals of earlier versions stop after fewer fields; a booking needs all
// of them, so the table is brought to the full layout first.
void upgradeIfShort(dbase::Table &table)
{
    dbase::FieldList fields = journalFields();
    // The upgrade of old journals has always spelled this one apart.
    fields[JCostcenter].name = QStringLiteral("Cost center");
    dbase::upgradeIfShort(table, fields, QStringLiteral("buchungen0.dbf"));
}

JournalRecord currentRecord(const dbase::Table &table)
{
    JournalRecord record;
    // A journal with fewer fields leaves the fields it lacks empty in the record.
    const int n = std::min(table.fieldCount(), kJournalFieldCount);
    for (int i = 0; i < n; ++i)
        record[std::size_t(i)] = table.fieldText(i);
    return record;
}

}  // namespace

dbase::FieldList journalFields()
{
    return dbase::textFields(kFields);
}

JournalAppend appendJournalRecord(app::Workspace &ws, const JournalRecord &record)
{
    dbase::Table table;
    try {
        // A failure to open or upgrade comes back as a failed append carrying the error text, not
        // as an exception.
        openJournal(ws, table);
    } catch (const dbase::DbfError &e) {
        return {false, 0, e.text()};
    }
    return dbase::appendTexts(table, record);
}

void openJournal(app::Workspace &ws, dbase::Table &table)
{
    table.close();
    prepare(ws, table);
    table.openOrCreate();
    upgradeIfShort(table);
}

bool withdrawJournalRecord(app::Workspace &ws, std::uint32_t recordNumber)
{
    dbase::Table table;
    prepare(ws, table);
    return dbase::deleteRecordAt(table, recordNumber);
}

QString JournalRead::describe() const
{
    return path + QStringLiteral(": ") + reason;
}

void informUnreadable(app::Workspace &ws, const JournalRead &read)
{
    ws.inform(13, base::Icon::Error, {}, QStringLiteral(" (") + read.describe() + u')');
}

namespace {

// The table takes its record count from the file size, so a journal that
// lost its end would read as a shorter one. Its header still tells: the
// count stored there reaches past the records the file holds, or the file
// ends inside a record. Empty when neither.
QString lostEnd(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};  // the table's own open names the reason
    // The fixed part of the header gives the full header length, and the rest is read after it.
    // The max with 0 keeps a damaged length from asking for a negative read.
    const QByteArray fixed = file.read(dbase::TableHeader::kFixedSize);
    const QByteArray head =
        fixed + file.read(std::max<qint64>(0, dbase::TableHeader::headerLengthOf(fixed) - fixed.size()));
    const qint64 size = file.size();
    const dbase::TableHeader header = dbase::TableHeader::parse(head, size);
    // held is the number of whole records the size allows, and rest is whatever follows the last
    // of them. If the records end at byte 1000, a 1001-byte file must end in the end-of-file mark,
    // and a 1002-byte file ends inside record held + 1.
    const std::uint32_t held = header.recordCountForSize(size);
    const qint64 rest = size - header.recordOffset(held + 1);
    if (rest > 1 || (rest == 1 && file.seek(size - 1) && file.read(1) != QByteArray(1, dbase::TableHeader::kEndOfFile)))
        return QStringLiteral("The file ends inside record %1.").arg(held + 1);
    if (header.storedRecordCount > held)
        return QStringLiteral("The header counts %1 records, the file holds %2.")
            .arg(header.storedRecordCount)
            .arg(held);
    return {};
}

// An append writes the new count a moment before it extends the file: a
// count ahead of the size is looked at again before it counts as damage.
QString lostEndAfterAppends(const QString &path)
{
    QString damage = lostEnd(path);
    // Up to five more looks, 20 ms apart, give an append still in progress time to extend the file
    // before the journal counts as damaged.
    for (int attempt = 0; attempt < 5 && !damage.isEmpty(); ++attempt) {
        QThread::msleep(20);
        damage = lostEnd(path);
    }
    return damage;
}

}  // namespace

JournalRead openJournalToRead(app::Workspace &ws, dbase::Table &table)
{
    table.close();
    prepare(ws, table);
    JournalRead read;
    read.path = table.filePath();
    // A missing file is an empty journal, not an error: the status is Missing and the table stays
    // closed.
    if (!QFileInfo::exists(read.path)) {
        read.status = JournalRead::Status::Missing;
        return read;
    }
    try {
        // The damage check comes before the open, so a cut-short journal is never read as a
        // shorter valid one.
        read.reason = lostEndAfterAppends(read.path);
        if (read.reason.isEmpty()) {
            table.open();
            return read;
        }
    } catch (const dbase::DbfError &e) {
        // The file can vanish between the existence check and the open; that still counts as
        // Missing.
        if (e.kind() == dbase::DbfError::Kind::FileNotFound) {
            read.status = JournalRead::Status::Missing;
            return read;
        }
        read.reason = e.text();
    }
    read.status = JournalRead::Status::Unreadable;
    return read;
}

JournalRead scanJournal(app::Workspace &ws, std::initializer_list<int> fields,
                        const std::function<void(const JournalRecord &)> &visit)
{
    dbase::Table table;
    JournalRead read = openJournalToRead(ws, table);
    // A missing journal leaves the table closed with a status that is ok(), so the walk visits
    // nothing and the caller reads that as empty.
    if (!table.isOpen())
        return read;
    try {
        std::vector<int> wanted;
        // Field numbers outside what this journal holds are dropped, so an older, shorter journal
        // leaves them empty instead of failing.
        for (int f : fields)
            if (f >= 0 && f < std::min(table.fieldCount(), kJournalFieldCount))
                wanted.push_back(f);
        JournalRecord record;
        for (table.first(); !table.eof(); table.next()) {
            for (int f : wanted)
                record[std::size_t(f)] = table.fieldText(f);
            visit(record);
        }
    } catch (const dbase::DbfError &e) {
        read.status = JournalRead::Status::Unreadable;
        read.reason = e.text();
    }
    return read;
}

std::vector<JournalRecord> readJournal(app::Workspace &ws)
{
    std::vector<JournalRecord> records;
    dbase::Table table;
    const JournalRead read = openJournalToRead(ws, table);
    // Unreadable turns into an exception here, while Missing falls through to an empty list.
    if (!read.ok())
        throw dbase::DbfError(dbase::DbfError::Kind::ReadFailed, read.describe());
    if (!table.isOpen())
        return records;
    for (table.first(); !table.eof(); table.next())
        records.push_back(currentRecord(table));
    return records;
}

FromJournal<std::optional<JournalRecord>> lastJournalRecord(app::Workspace &ws)
{
    FromJournal<std::optional<JournalRecord>> last;
    dbase::Table table;
    last.read = openJournalToRead(ws, table);
    if (!table.isOpen())
        return last;
    try {
        table.last();
        // On an empty table both eof and bof hold after last(), so no value is set.
        if (!(table.eof() && table.bof()))
            last.value = currentRecord(table);
    } catch (const dbase::DbfError &e) {
        last.read.status = JournalRead::Status::Unreadable;
        last.read.reason = e.text();
    }
    return last;
}

}  // namespace morvane::booking
