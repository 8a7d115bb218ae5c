/*
 * Gives the commands that change sales documents three shared steps. One opens "save.dat" without
 * questions to a user. One repeats a change for as long as the store answers busy, pausing between
 * tries. One turns the final result into an exit code, with the reason on stderr.
 */
#include "cli/documents_store_access.h"
#include "cli/patience.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

}  // namespace

// Only an unreadable file stops the command; every other load result counts as opened.
bool openDocumentStore(sales::DocumentStore &store)
{
    store.askWhenBusy = false;
    if (store.load() == sales::DocumentStore::LoadResult::Unreadable) {
        err() << "save.dat cannot be read; it is left as it is\n";
        return false;
    }
    return true;
}

sales::DocumentStore::Change changeWaiting(sales::DocumentStore &store,
                                           const std::function<bool(sales::DocumentFile &)> &apply)
{
    Patience patience;
    while (true) {
        const auto result = store.change(apply);
        // Stops on the first result that is not Busy, or once Patience has spent its minute; in
        // that case the last Busy is returned, and reportChange prints it as "stayed busy".
        if (result != sales::DocumentStore::Change::Busy || !patience.pause())
            return result;
    }
}

int reportChange(sales::DocumentStore::Change result)
{
    using Change = sales::DocumentStore::Change;
    switch (result) {
    case Change::Saved: return 0;
    case Change::Busy: err() << "save.dat stayed busy\n"; break;
    case Change::ReadOnly: err() << "save.dat cannot be read; it is left as it is\n"; break;
    case Change::NotCurrent: err() << "save.dat could not be brought up to date\n"; break;
    case Change::IoError: err() << "save.dat could not be written\n"; break;
    case Change::Cancelled: err() << "cancelled\n"; break;
    }
    // Every result other than Saved ends here with exit code 1.
    return 1;
}

}  // namespace morvane::cli
