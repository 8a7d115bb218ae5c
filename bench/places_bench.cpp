// Bins and pallets from a generated journal of 1,000,000 records
// (MORVANE_BENCH_RECORDS to change): the one walk that computes every
// occupancy list, the same answer again while the journal is unchanged, and
// the look-ups the windows and morvane-cli make on it.
#include "bench/generated_journal.h"
#include "core/base/scripted_prompter.h"
#include "core/booking/place_balances.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace morvane;
using namespace morvane::booking;

namespace {

// 100,000 articles on 50 bins and 2,000 pallets; every third record a receipt.
struct GeneratedJournal {
    // Writes `records` journal records into a temporary folder for a workspace with German number
    // format. Record n is for article n%100000, a "+" receipt when n%3==0 and "-" otherwise, with
    // amount "3,00" or "1,00". Example n=42: article 42, "+", amount "3,00", new amount "8,00"
    // (42%17), pallet "P42", area "Platz 42".
    explicit GeneratedJournal(qint64 records)
    {
        const QString folder = dir.path() + u'/';
        ws = std::make_unique<app::Workspace>(app::Folders{folder, folder, folder}, clock, prompter);
        ws->format = base::FormatSettings::german();
        bench::writeGeneratedJournal(folder, ws->files.buchungendbf, records,
                                     [](qint64 n, const bench::PutField &put) {
                                         const qint64 article = n % 100000;
                                         put(JKind, n % 3 ? "-" : "+");
                                         put(JArticle, "Artikel " + QByteArray::number(article));
                                         // Thirteen digits: article 42 gets 4000000000042, the
                                         // code article42() looks for.
                                         put(JBarcode, QByteArray::number(4000000000000 + article));
                                         put(JArtNo, "A-" + QByteArray::number(100000 + article));
                                         put(JAmount, n % 3 ? "1,00" : "3,00");
                                         put(JNewAmount, QByteArray::number(n % 17) + ",00");
                                         put(JPallet, "P" + QByteArray::number(n % 2000));
                                         put(JArea, "Platz " + QByteArray::number(n % 50));
                                     });
    }

    // Declared before ws, so these members are built before it and destroyed after it; the
    // workspace is constructed with clock and prompter.
    QTemporaryDir dir;
    // A fixed clock gives every run the same date.
    base::FixedClock clock{QDateTime(QDate(2026, 12, 31), QTime(12, 0))};
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;
};

// The journal is built once, on the first call, and shared by all four benchmarks. The variable is
// read on every call, but only the first call's value counts. Without it, 1,000,000 records are
// written; a non-numeric value gives 0.
GeneratedJournal &journal()
{
    const char *env = std::getenv("MORVANE_BENCH_RECORDS");
    static GeneratedJournal j(env ? std::atoll(env) : 1000000);
    return j;
}

// Has the name, barcode and article number that the generator gives article 42.
articles::Article article42()
{
    articles::Article a;
    a.name = QStringLiteral("Artikel 42");
    a.setField(articles::Barcode, QStringLiteral("4000000000042"));
    a.setField(articles::ArtikelNr, QStringLiteral("A-100042"));
    return a;
}

void BM_PlaceSummaryWholeJournal(benchmark::State &state)
{
    app::Workspace &ws = *journal().ws;  // generated before the clock runs
    for (auto _ : state) {
        // A new PlaceJournal for every iteration, so each measures the full walk over the journal.
        PlaceJournal fresh;
        benchmark::DoNotOptimize(fresh.summary(ws).bins.size());
    }
}

void BM_PlaceSummaryUnchangedJournal(benchmark::State &state)
{
    // The first summary is computed before timing, so the loop measures asking the same journal
    // again with the journal unchanged.
    PlaceJournal kept;
    kept.summary(*journal().ws);
    for (auto _ : state)
        benchmark::DoNotOptimize(kept.summary(*journal().ws).bins.size());
}

void BM_PlacesOfOneArticle(benchmark::State &state)
{
    PlaceJournal kept;
    // The reference stays usable while `kept` lives, which is the whole benchmark.
    const PlaceSummary &summary = kept.summary(*journal().ws);
    const articles::Article a = article42();
    for (auto _ : state)
        benchmark::DoNotOptimize(placesOfArticle(summary, a));
}

void BM_BinContents(benchmark::State &state)
{
    PlaceJournal kept;
    const PlaceSummary &summary = kept.summary(*journal().ws);
    for (auto _ : state)
        benchmark::DoNotOptimize(binContents(summary, QStringLiteral("Platz 7"), true));
}

}  // namespace

// Limited to three iterations, since each one walks the whole journal.
BENCHMARK(BM_PlaceSummaryWholeJournal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlaceSummaryUnchangedJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacesOfOneArticle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinContents)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
