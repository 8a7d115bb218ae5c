// The customer table at 10,000 records (MORVANE_BENCH_CUSTOMERS to change):
// open and take the grid's rows, search, sort by a column, CSV export and
// import, each on the same generated table.
#include "core/addresses/address_book.h"
#include "core/addresses/address_csv.h"
#include "core/app/workspace.h"
#include "core/base/clock.h"
#include "core/base/scripted_prompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace morvane;
using namespace morvane::addresses;

namespace {

// Takes the record count from MORVANE_BENCH_CUSTOMERS when it is set and 10,000 otherwise. atoi
// gives 0 for text that is not a number, and with 0 the generated table stays empty.
int customerCount()
{
    const char *env = std::getenv("MORVANE_BENCH_CUSTOMERS");
    return env ? std::atoi(env) : 10000;
}

// One customer table in a temporary folder, shared by every benchmark below so each one works on
// the same records. The workspace gets this one folder for all three of its paths.
struct Customers {
    QTemporaryDir dir;
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;
    std::unique_ptr<AddressBook> book;

    Customers()
    {
        const QString folder = dir.path() + u'/';
        ws = std::make_unique<app::Workspace>(app::Folders{folder, folder, folder}, clock, prompter);
        book = std::make_unique<AddressBook>(*ws, AddressKind::Customers);
        book->InitDataBase();
        const QStringList towns{"Berlin", QString::fromUtf8("München"), QString::fromUtf8("Köln"), "Hamburg"};
        // customerCount() is evaluated at every loop test, so the environment is read again on
        // each pass.
        for (int i = 0; i < customerCount(); ++i) {
            QStringList v(15);
            // Multiplying by 7919 modulo 100000 scatters the company numbers so the table does not
            // start in name order. For i = 2 this gives "Firma 15838". Because 7919 shares no
            // factor with 100000, the numbers stay distinct below 100,000 records.
            v[0] = QStringLiteral("Firma %1").arg((i * 7919) % 100000);
            // Any i not divisible by 3 gets "Müller", which is two records in three; the rest get
            // "Schmidt".
            v[1] = i % 3 ? QString::fromUtf8("Müller") : QStringLiteral("Schmidt");
            v[6] = towns.at(i % towns.size());
            v[11] = QStringLiteral("k%1@example.org").arg(i);
            // Only records whose index is divisible by 5 get a note; all the others keep an empty
            // string.
            v[12] = i % 5 ? QString() : QStringLiteral("Notiz %1").arg(i);
            book->saveRecord(std::nullopt, v);
        }
    }

    // A function-local static, built on the first call. The first benchmark to run therefore pays
    // for generating the table, outside its timed loop, and the table then lives until the program
    // exits.
    static Customers &shared()
    {
        static Customers c;
        return c;
    }
};

void BM_OpenAndGridRows(benchmark::State &state)
{
    Customers &c = Customers::shared();
    for (auto _ : state) {
        // Builds a new AddressBook on the shared workspace each round. The timed part is opening
        // the already generated data and taking the visible rows, not generating the records.
        AddressBook book(*c.ws, AddressKind::Customers);
        book.InitDataBase();
        benchmark::DoNotOptimize(book.table().visibleRecordNumbers());
    }
}
BENCHMARK(BM_OpenAndGridRows)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State &state)
{
    Customers &c = Customers::shared();
    for (auto _ : state) {
        c.book->setSearchText(QString::fromUtf8("munchen"));
        benchmark::DoNotOptimize(c.book->table().visibleRecordNumbers());
    }
    // Clears the search after the loop so the benchmarks that follow, on the same shared book, do
    // not start filtered.
    c.book->clearSearch();
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State &state)
{
    Customers &c = Customers::shared();
    int field = 0;
    for (auto _ : state) {
        // Alternating columns so each round builds an order.
        c.book->sortByField(field);
        benchmark::DoNotOptimize(c.book->table().visibleRecordNumbers());
        // Switches between field 0 (company) and field 6 (town), the two fields the constructor
        // fills with sortable text.
        field = field == 0 ? 6 : 0;
    }
}
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State &state)
{
    Customers &c = Customers::shared();
    const QString path = c.dir.filePath("export.csv");
    for (auto _ : state)
        exportAddressCsv(*c.ws, c.book->table(), path, {});
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State &state)
{
    Customers &c = Customers::shared();
    const QString path = c.dir.filePath("import.csv");
    // Exports the import file once from the shared table, before the loop, so only the import is
    // measured.
    exportAddressCsv(*c.ws, c.book->table(), path, {});
    for (auto _ : state) {
        // The pause keeps the creation of a fresh empty folder, workspace and book out of the
        // measurement. Each round then imports into an empty table instead of adding to the
        // previous round's records.
        state.PauseTiming();
        QTemporaryDir target;
        app::Workspace ws(app::Folders{target.path() + u'/', target.path() + u'/', target.path() + u'/'}, c.clock,
                          c.prompter);
        AddressBook book(ws, AddressKind::Customers);
        book.InitDataBase();
        state.ResumeTiming();
        importAddressCsv(ws, book.table(), path, {});
    }
}
// The round count is fixed at 3 because every round needs its own setup.
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
