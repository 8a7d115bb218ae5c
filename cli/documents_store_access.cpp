#include "cli/documents_store_access.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

}  // namespace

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
    QDeadlineTimer deadline(60000);
    while (true) {
        const auto result = store.change(apply);
        if (result != sales::DocumentStore::Change::Busy || deadline.hasExpired())
            return result;
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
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
    return 1;
}

}  // namespace morvane::cli
