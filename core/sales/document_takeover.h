#pragma once

#include "core/base/decimal.h"
#include "core/booking/journal.h"
#include "core/booking/journal_print.h"
#include "core/sales/document_store.h"

#include <vector>

namespace morvane::sales {

// The positions of "ins Rechnungsmodul übernehmen" in the journal: the
// current record, and with a customer the whole unbroken run of that
// customer's records around it, each as one piece at the booking's sales
// value and the rate of "VAT RATE". Values that are no numbers stay 0.
std::vector<Position> positionsFromJournal(const std::vector<booking::JournalRecord> &records, int current,
                                           const QString &unit, QChar decimalSeparator);

// The same from the journal as its window shows it, walked once: only the
// run of records around `row` is kept, whatever the journal's size.
std::vector<Position> positionsFromJournal(const booking::JournalSource &source, int row, const QString &unit,
                                           QChar decimalSeparator);

// A row handed over from a delivery note.
struct HandedOverRow {
    QString unit, articleNumber, description;
    base::Decimal quantity, vatRate, price;
    QStringList articleRow;
};
Position positionFromRow(const HandedOverRow &row);

// Every hand-over ends here: a new document, numbered like "&Neu", with
// these positions, saved in one change. `index` receives its place.
DocumentStore::Change takeOverPositions(DocumentStore &store, const QDateTime &now, std::vector<Position> positions,
                                        int *index = nullptr);

}  // namespace morvane::sales
