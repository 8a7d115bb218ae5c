// Export and import of generated article lists as CSV, beside a plain copy
// of the article file, so the figures can be read relative to the disk.
#include "core/articles/article_file.h"
#include "core/articles/sample_articles.h"
#include "core/base/atomic_file.h"
#include "core/transfer/article_csv.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane;
using namespace morvane::articles;

namespace {

// One temporary folder for all benchmarks, removed when the program ends.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Generates each list size once and keeps it; references into a std::map stay valid when more
// sizes are added later.
const ArticleList &sample(int count)
{
    static std::map<int, ArticleList> lists;
    auto it = lists.find(count);
    if (it == lists.end())
        it = lists.emplace(count, generateSampleArticles(count, 1)).first;
    return it->second;
}

// Default column map, built once and shared by export and import.
const transfer::ArticleCsvColumns &columns()
{
    static const transfer::ArticleCsvColumns c(ColumnMap(), false, {});
    return c;
}

void PlainCopy(benchmark::State &state)
{
    const QString source = folder().filePath(QStringLiteral("lager.dat"));
    // The article file is written once before timing, from the same generated list the CSV
    // benchmarks use.
    base::AtomicFile::write(source, ArticleFile::serialize(sample(int(state.range(0))), ArticleFileSettings(),
                                                           RenameGroup{3, {}}, {}));
    const QString target = folder().filePath(QStringLiteral("copy.dat"));
    for (auto _ : state) {
        // The target is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(target);
        QFile::copy(source, target);
    }
    // Throughput is the source file size times the number of iterations.
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

// Building the lines and writing them through a work file, as the menu does.
void ExportCsv(benchmark::State &state)
{
    const ArticleList &list = sample(int(state.range(0)));
    const QString target = folder().filePath(QStringLiteral("export.csv"));
    qint64 bytes = 0;
    for (auto _ : state) {
        // Every iteration builds the CSV bytes and writes them, so both are timed; the last size
        // gives the throughput.
        const QByteArray csv = transfer::articleCsvBytes(list, nullptr, columns(), transfer::CsvSettings(), {});
        base::AtomicFile::write(target, csv);
        bytes = csv.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void ImportCsv(benchmark::State &state)
{
    // The CSV text is built once before timing, so only the parsing is measured.
    const QByteArray csv =
        transfer::articleCsvBytes(sample(int(state.range(0))), nullptr, columns(), transfer::CsvSettings(), {});
    for (auto _ : state) {
        auto list = transfer::parseArticleCsv(csv, columns(), transfer::CsvSettings());
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * csv.size());
}

}  // namespace

BENCHMARK(PlainCopy)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCsv)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
