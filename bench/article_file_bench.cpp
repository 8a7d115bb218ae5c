// Load and save of generated article files, each beside a plain copy of the
// same file so the figures can be read relative to the disk.
#include "core/articles/article_file.h"
#include "core/articles/article_identity.h"
#include "core/articles/article_sort.h"
#include "core/articles/sample_articles.h"
#include "core/base/atomic_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace morvane;
using namespace morvane::articles;

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString &articleFile(int count)
{
    static std::map<int, QString> files;
    auto it = files.find(count);
    if (it == files.end()) {
        const QString path = folder().filePath(QStringLiteral("lager%1.dat").arg(count));
        base::AtomicFile::write(path, ArticleFile::serialize(generateSampleArticles(count, 1), ArticleFileSettings(),
                                                             RenameGroup{3, {}}, {}));
        it = files.emplace(count, path).first;
    }
    return it->second;
}

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void PlainCopy(benchmark::State &state)
{
    const QString source = articleFile(int(state.range(0)));
    const QString target = folder().filePath(QStringLiteral("copy.dat"));
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(source, target);
    }
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

// The same copy with the care every save takes: a work file, flushed to
// the disk, renamed over the target.
void PlainCopySynced(benchmark::State &state)
{
    const QString source = articleFile(int(state.range(0)));
    const QString target = folder().filePath(QStringLiteral("copy.dat"));
    for (auto _ : state)
        base::AtomicFile::write(target, readWhole(source));
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

void Serialize(benchmark::State &state)
{
    const QString source = articleFile(int(state.range(0)));
    const ArticleFileContent content = ArticleFile::parse(readWhole(source), ArticleFileSettings());
    for (auto _ : state) {
        const QByteArray bytes = ArticleFile::serialize(content.articles, content.settings, RenameGroup{3, {}}, {});
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

void Load(benchmark::State &state)
{
    const QString source = articleFile(int(state.range(0)));
    for (auto _ : state) {
        ArticleFileContent content = ArticleFile::parse(readWhole(source), ArticleFileSettings());
        benchmark::DoNotOptimize(content.articles.data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

void Save(benchmark::State &state)
{
    const QString source = articleFile(int(state.range(0)));
    const ArticleFileContent content = ArticleFile::parse(readWhole(source), ArticleFileSettings());
    const QString target = folder().filePath(QStringLiteral("saved.dat"));
    // As the program saves: in pieces straight into the work file, flushed
    // and renamed over the target.
    for (auto _ : state)
        ArticleFile::save(target, content.articles, content.settings, RenameGroup{3, {}}, {});
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

// What a window does when another workstation saved: read the list again
// and find the marked article in it (the model is only reset).
void Reread(benchmark::State &state)
{
    const QString source = articleFile(int(state.range(0)));
    const ArticleFileContent before = *ArticleFile::read(source, ArticleFileSettings());
    const ArticleIdentity marked = ArticleIdentity::of(before.articles, int(before.articles.size() * 3 / 4));
    // The list read last time lends its buffers to the next read, as the
    // window's list does.
    ArticleList list = before.articles;
    for (auto _ : state) {
        auto content = ArticleFile::read(source, ArticleFileSettings(), nullptr, &list);
        list = std::move(content->articles);
        benchmark::DoNotOptimize(marked.find(list));
    }
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}

// A click on the header of a number column (the quantity).
void SortByNumber(benchmark::State &state)
{
    const ArticleFileContent content =
        ArticleFile::parse(readWhole(articleFile(int(state.range(0)))), ArticleFileSettings());
    const base::FormatSettings format;
    bool descending = false;
    for (auto _ : state) {
        state.PauseTiming();
        ArticleList list = content.articles;
        state.ResumeTiming();
        ArticleSort::sort(list, 1 + Menge, descending, content.settings.spalte, format);
        descending = !descending;
        benchmark::DoNotOptimize(list.data());
    }
}

}  // namespace

BENCHMARK(PlainCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopySynced)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Serialize)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Reread)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByNumber)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
