/*
 * Turns journal records and rows handed over from a delivery note into document positions, then
 * saves them as one new document. The journal comes either as a full vector or as a source walked
 * record by record. The walked form keeps only the run of one customer around the marked row and
 * passes it on to the vector form, which picks out that run again. takeOverPositions ends every
 * path with a single DocumentStore::change.
 */
#include "core/sales/document_takeover.h"

#include "core/sales/document_editing.h"

namespace morvane::sales {

namespace {

double numberOrZero(const QString &text, QChar separator)
{
    // The document's separator is tried first, then the other one, so "19.5" still reads as 19.5
    // where ',' is expected. Text that parses neither way gives 0.
    auto value = base::Decimal::parse(text, separator);
    if (!value)
        value = base::Decimal::parse(text, separator == u',' ? u'.' : u',');
    return value ? value->toDouble() : 0.0;
}

QString customerOf(const booking::JournalRecord &r)
{
    return r[booking::JCustomer].trimmed();
}

}  // namespace

std::vector<Position> positionsFromJournal(const std::vector<booking::JournalRecord> &records, int current,
                                           const QString &unit, QChar decimalSeparator)
{
    std::vector<Position> positions;
    // An index outside the records gives no positions rather than failing.
    if (current < 0 || std::size_t(current) >= records.size())
        return positions;
    const QString customer = customerOf(records[std::size_t(current)]);
    std::size_t first = std::size_t(current);
    std::size_t last = first;
    // Without a customer only the current record is taken. With one, the range grows both ways
    // while neighbours name the same trimmed customer.
    if (!customer.isEmpty()) {
        while (first > 0 && customerOf(records[first - 1]) == customer)
            --first;
        while (last + 1 < records.size() && customerOf(records[last + 1]) == customer)
            ++last;
    }
    for (std::size_t i = first; i <= last; ++i) {
        const booking::JournalRecord &r = records[i];
        Position p;
        p.unit = unit;
        p.articleNumber = r[booking::JArtNo].trimmed();
        p.description = r[booking::JArticle].trimmed();
        p.price = numberOrZero(r[booking::JPrice], decimalSeparator);
        p.vatRate = numberOrZero(r[booking::JVatRate], decimalSeparator);
        positions.push_back(std::move(p));
    }
    return positions;
}

std::vector<Position> positionsFromJournal(const booking::JournalSource &source, int row, const QString &unit,
                                           QChar decimalSeparator)
{
    std::vector<booking::JournalRecord> run;
    int current = -1;
    int i = 0;
    source([&](const booking::JournalRecord &r) {
        if (i < row) {
            // Before the marked row only the unbroken run that reaches it counts.
            if (!run.empty() && customerOf(run.back()) != customerOf(r))
                run.clear();
            run.push_back(r);
        } else if (i == row) {
            // A marked record without a customer stands alone. So does one whose customer differs
            // from the run gathered so far. current becomes the marked record's index within run.
            if (!run.empty() && (customerOf(run.back()) != customerOf(r) || customerOf(r).isEmpty()))
                run.clear();
            current = int(run.size());
            run.push_back(r);
        } else {
            // Past the row, false is answered at the first record of another customer, and at once
            // when the marked record has no customer. run then holds exactly the run around the
            // row.
            if (customerOf(run[std::size_t(current)]).isEmpty() || customerOf(r) != customerOf(run[std::size_t(current)]))
                return false;
            run.push_back(r);
        }
        ++i;
        return true;
    });
    // A row beyond the last record never sets current, so nothing is taken over.
    if (current < 0)
        return {};
    return positionsFromJournal(run, current, unit, decimalSeparator);
}

Position positionFromRow(const HandedOverRow &row)
{
    Position p;
    p.unit = row.unit;
    p.articleNumber = row.articleNumber;
    p.description = row.description;
    // The handed-over decimals become doubles here, the form Position keeps.
    p.quantity = row.quantity.toDouble();
    p.vatRate = row.vatRate.toDouble();
    p.price = row.price.toDouble();
    p.articleRow = row.articleRow;
    return p;
}

DocumentStore::Change takeOverPositions(DocumentStore &store, const QDateTime &now, std::vector<Position> positions,
                                        int *index)
{
    // index is written inside apply, which runs before the file is written. It is therefore also
    // set when change then answers IoError, so only Saved means the document exists. The value is
    // the last place in the documents list.
    return store.change([&](DocumentFile &file) {
        appendNewDocument(file, now).positions = std::move(positions);
        if (index)
            *index = int(file.documents.size()) - 1;
        return true;
    });
}

}  // namespace morvane::sales
