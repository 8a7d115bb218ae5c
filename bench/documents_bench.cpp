// "save.dat" with 1,000 and 10,000 documents of three positions each: read
// it, make one change and save it (the cost of every keystroke in the
// document window), beside a plain copy of the same file.
#include "core/app/workspace.h"
#include "core/base/clock.h"
#include "core/base/scripted_prompter.h"
#include "core/sales/document_editing.h"
#include "core/sales/document_store.h"
#include "core/sales/save_dat.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane;
using namespace morvane::sales;

namespace {

// A temporary data folder whose save file holds the requested number of documents, each with three
// positions. Every benchmark builds its own Folder before its timed loop.
struct Folder {
    QTemporaryDir dir;
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;

    explicit Folder(int documents)
    {
        const QString folder = dir.path() + u'/';
        ws = std::make_unique<app::Workspace>(app::Folders{folder, folder, folder}, clock, prompter);
        DocumentFile file;
        for (int i = 0; i < documents; ++i) {
            // The documents are stamped with clock.now() from a SystemClock, so their dates are
            // the real time of the run.
            Document &d = appendNewDocument(file, clock.now());
            d.billing = {QStringLiteral("Herr"), QStringLiteral("Firma %1").arg(i), QStringLiteral("Müller"),
                         QStringLiteral("Jörg"), {}, QStringLiteral("Hauptstraße %1").arg(i % 200),
                         QStringLiteral("D"), QStringLiteral("10115"), QStringLiteral("Berlin")};
            d.email = QStringLiteral("kunde%1@example.org").arg(i);
            d.text = QStringLiteral("Vielen Dank für Ihren Auftrag.\r\nZahlbar innerhalb von 14 Tagen.");
            for (int p = 0; p < 3; ++p) {
                Position pos;
                pos.quantity = 1 + p;
                pos.unit = QStringLiteral("Stück");
                // (i * 3 + p) % 5000 cycles the article numbers through 5,000 values. With 10,000
                // documents there are 30,000 positions, so each number appears six times.
                pos.articleNumber = QString::number(100000 + (i * 3 + p) % 5000);
                pos.description = QStringLiteral("Artikel %1").arg(pos.articleNumber);
                pos.vatRate = 19;
                pos.price = 9.99 + p;
                pos.articleRow = {pos.description, pos.articleNumber, QStringLiteral("4006381333931"),
                                  QStringLiteral("12")};
                d.positions.push_back(pos);
            }
        }
        // The file is written directly with SaveDat::write, under the name DocumentStore reads,
        // instead of being saved through the store.
        QFile out(path(DocumentStore::kFileName));
        out.open(QIODevice::WriteOnly);
        out.write(SaveDat::write(file));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

void BM_Load(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    for (auto _ : state) {
        // A new store each round, so every load starts from the file.
        DocumentStore store(*folder.ws);
        benchmark::DoNotOptimize(store.load());
    }
    // Reports the size of the save file, which differs between the two argument sizes.
    state.counters["bytes"] = double(QFile(folder.path(DocumentStore::kFileName)).size());
}

// One keystroke in "Firma:": claim the marker, check the version, change,
// write the whole file, count the version up, release.
void BM_ChangeAndSave(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    DocumentStore store(*folder.ws);
    // Loaded once before the loop; each round then applies one change to the already loaded store.
    store.load();
    int n = 0;
    for (auto _ : state) {
        const auto result = store.change([&](DocumentFile &f) {
            // ++n makes each round's company name differ from the previous one.
            f.documents[0].billing.company = QStringLiteral("Firma %1").arg(++n);
            return true;
        });
        // Any result other than Saved marks the run as failed.
        if (result != DocumentStore::Change::Saved)
            state.SkipWithError("not saved");
    }
}

void BM_PlainCopy(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    const QString from = folder.path(DocumentStore::kFileName);
    const QString to = folder.path(QStringLiteral("copy.dat"));
    for (auto _ : state) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(to);
        benchmark::DoNotOptimize(QFile::copy(from, to));
    }
}

}  // namespace

// Each Arg value reaches the function as state.range(0), which is the document count.
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeAndSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
