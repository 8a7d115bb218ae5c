// A scan at 100,000 articles: the lookup alone, and the whole way from the
// scanned code to the saved booking, beside one save of the article file
// (the work a booking cannot avoid). And a scanner file of 10,000 lines.
#include "core/articles/article_index.h"
#include "core/articles/article_io.h"
#include "core/articles/sample_articles.h"
#include "core/booking/scan_batch.h"

#include "core/base/scripted_prompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace morvane;
using namespace morvane::articles;

namespace {

// A data folder holding `count` generated articles, read as the program reads it.
struct Folder {
    explicit Folder(int count)
    {
        const QString path = dir.path() + u'/';
        ws = std::make_unique<app::Workspace>(app::Folders{path, path, path}, clock, prompter);
        ws->articles = generateSampleArticles(count, 1);
        SaveFile(*ws);
        OpenFile(*ws);
    }
    QTemporaryDir dir;
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;
};

// Codes spread over the list, so a lookup is not always the same bucket.
QStringList barcodes(const ArticleList &list, int n)
{
    QStringList codes;
    const std::size_t step = std::max<std::size_t>(1, list.size() / std::size_t(n));
    for (std::size_t i = 0; i < list.size() && codes.size() < n; i += step)
        codes << list[i].field(Barcode);
    return codes;
}

void IndexBuild(benchmark::State &state)
{
    const ArticleList list = generateSampleArticles(int(state.range(0)), 1);
    for (auto _ : state) {
        ArticleIndex index(list);
        benchmark::DoNotOptimize(index.rowCount());
    }
}

void Lookup(benchmark::State &state)
{
    const ArticleList list = generateSampleArticles(int(state.range(0)), 1);
    const QStringList codes = barcodes(list, 1000);
    ArticleIndexCache cache;
    const base::FileStamp stamp{1, 1, 1};
    cache.index(list, stamp);
    qsizetype i = 0;
    for (auto _ : state) {
        auto found = cache.matches(list, stamp, codes[i++ % codes.size()], true);
        benchmark::DoNotOptimize(found.data());
    }
}

void ArticleFileSave(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    for (auto _ : state)
        SaveFile(*folder.ws);
}

void ScanToSavedBooking(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    settings::Session session;
    booking::ScanContext ctx(*folder.ws, session);
    ArticleIndexCache cache;
    ctx.index = &cache;
    const QStringList codes = barcodes(folder.ws->articles, 1000);
    // The index is built when the list is read, not by the scan.
    cache.index(folder.ws->articles, folder.ws->kownfileage);
    qsizetype i = 0;
    for (auto _ : state) {
        const booking::ScanResult r = booking::ArtNrEdKeyDown(ctx, codes[i++ % codes.size()]);
        if (r.outcome != booking::ScanOutcome::Booked)
            state.SkipWithError("not booked");
    }
}

// 10,000 lines, each its own booking with its own save.
void ScannerFile10000Lines(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    const QStringList codes = barcodes(folder.ws->articles, 500);
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += codes[i % codes.size()].toLatin1() + ",x,1\r\n";
    const QString path = folder.dir.filePath(QStringLiteral("scan.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    settings::Session session;
    booking::ScanContext ctx(*folder.ws, session);
    ArticleIndexCache cache;
    ctx.index = &cache;
    ctx.settings.fileFormat.summing = state.range(1) != 0;
    for (auto _ : state) {
        const booking::BatchReport report = booking::readScannerFileAndBook(ctx, path);
        if (!report.allBooked())
            state.SkipWithError("not every line booked");
    }
}

}  // namespace

BENCHMARK(IndexBuild)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Lookup)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArticleFileSave)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanToSavedBooking)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScannerFile10000Lines)->Args({1000, 0})->Args({1000, 1})->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
