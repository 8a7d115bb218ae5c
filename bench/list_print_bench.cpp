// The article list printout: 5,000 articles (about 100 pages) with the
// stock of a past day traced through a journal of 1,000,000 records
// (MORVANE_BENCH_RECORDS to change), written by our PDF writer and, for
// comparison, the same pages drawn through QPainter on QPdfWriter.
#include "bench/generated_journal.h"
#include "core/base/scripted_prompter.h"
#include "core/booking/stock_of_day.h"
#include "core/printing/article_list_job.h"
#include "core/printing/page_drawing.h"
#include "ui/printing/qt_canvas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

using namespace morvane;
using namespace morvane::booking;

namespace {

// The workspace articles and the journal's n % kArticles share this count, so every article has
// bookings: 1,000,000 / 5,000 = 200 each.
constexpr int kArticles = 5000;

// One data folder with the articles, the journal and the print settings, built on first use by
// data() and shared by every benchmark below.
struct ListData {
    explicit ListData(qint64 records)
    {
        const QString folder = dir.path() + u'/';
        ws = std::make_unique<app::Workspace>(app::Folders{folder, folder, folder}, clock, prompter);
        ws->format = base::FormatSettings::german();
        for (int i = 0; i < kArticles; ++i) {
            articles::Article a;
            a.name = QStringLiteral("Artikel %1").arg(i);
            a.setField(articles::ArtikelNr, QStringLiteral("A-%1").arg(100000 + i));
            a.setField(articles::Barcode, QString::number(4000000000000LL + i));
            // Stock quantities run from 500 to 569.
            a.setField(articles::Menge, QString::number(500 + i % 70));
            // The cents are padded to two digits: i = 5 gives "6,05" and i = 123 gives "34,23".
            a.setField(articles::EkPreis, QStringLiteral("%1,%2").arg(1 + i % 90).arg(i % 100, 2, 10, QChar(u'0')));
            ws->articles.push_back(a);
        }
        // These rows carry only kind, article, barcode, number, amounts and date; the other
        // journal fields stay unwritten.
        bench::writeGeneratedJournal(folder, ws->files.buchungendbf, records,
                                     [](qint64 n, const bench::PutField &put) {
                                         const qint64 article = n % kArticles;
                                         put(JKind, n % 3 ? "-" : "+");
                                         put(JArticle, "Artikel " + QByteArray::number(article));
                                         put(JBarcode, QByteArray::number(4000000000000 + article));
                                         put(JArtNo, "A-" + QByteArray::number(100000 + article));
                                         put(JAmount, "1,00");
                                         put(JNewAmount, QByteArray::number(n % 17) + ",00");
                                         put(JDate, QDate(2026, 1, 1).addDays(n % 365).toString("dd.MM.yyyy").toLatin1());
                                     });
        // Switches on the print columns mapped from EkPreis and Wert.
        settings.columns[printing::printColumnOf(articles::EkPreis)] = true;
        settings.columns[printing::printColumnOf(articles::Wert)] = true;
        settings.stockValueSum = true;
        settings.stockOfDay = true;
        // 1 July 2026 lies inside the generated dates (1 January plus 0 to 364 days), so bookings
        // fall both before and after it.
        settings.day = QDate(2026, 7, 1);
        print.barcodeAsPicture = false;
    }

    QTemporaryDir dir;
    base::FixedClock clock{QDateTime(QDate(2026, 12, 31), QTime(12, 0))};
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;
    printing::ArticleListSettings settings;
    printing::PrintSettings print;
};

ListData &data()
{
    const char *env = std::getenv("MORVANE_BENCH_RECORDS");
    static ListData d(env ? std::atoll(env) : 1000000);
    return d;
}

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the peak of the
// whole process so far, which includes the data setup.
void peakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

// One walk over the journal for all rows.
void BM_StockOfDayTrace(benchmark::State &state)
{
    ListData &d = data();
    // Every entry is true, so all articles are traced.
    const std::vector<bool> all(d.ws->articles.size(), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stockOfDay(d.ws->articles, all, stockJournal(*d.ws), d.settings.day, false, d.ws->format));
    peakMemory(state);
}
BENCHMARK(BM_StockOfDayTrace)->Unit(benchmark::kMillisecond);

// Trace, layout and our PDF writer: what "Drucken" to a PDF file costs.
void BM_ListWithTraceToPdf(benchmark::State &state)
{
    ListData &d = data();
    const QString path = d.dir.filePath(QStringLiteral("list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // The input is built inside the timed loop, so each round includes the stock-of-day trace
        // as well as the layout and the writing.
        const auto input = printing::articleListInput(*d.ws, d.settings, {});
        const auto written = printing::printToPdf(path, {{595, 842}, 72, 72}, [&](printing::Canvas &c, int p, bool on) {
            return pages = printing::printArticleList(c, d.settings, input, d.print, d.ws->translator, d.ws->format,
                                                      p, on);
        });
        if (!written.ok)
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
    peakMemory(state);
}
BENCHMARK(BM_ListWithTraceToPdf)->Unit(benchmark::kMillisecond);

// The same pages through QPainter on QPdfWriter at 600 dpi.
void BM_ListWithTraceOnQPdfWriter(benchmark::State &state)
{
    ListData &d = data();
    const QString path = d.dir.filePath(QStringLiteral("qt.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const auto input = printing::articleListInput(*d.ws, d.settings, {});
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins({});
        QPainter painter(&writer);
        // 4960 by 7016 pixels is A4 at 600 dpi.
        printing::QtCanvas canvas(painter, {4960, 7016}, 600, 600, true);
        pages = printing::printArticleList(canvas, d.settings, input, d.print, d.ws->translator, d.ws->format, 1, true);
        painter.end();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
    peakMemory(state);
}
BENCHMARK(BM_ListWithTraceOnQPdfWriter)->Unit(benchmark::kMillisecond);

// A preview of the last page lays out every page before it.
void BM_PreviewLastPageLayout(benchmark::State &state)
{
    ListData &d = data();
    printing::ArticleListSettings settings = d.settings;
    // Stock of day is switched off so only the layout is measured, without the journal trace.
    settings.stockOfDay = false;
    const auto input = printing::articleListInput(*d.ws, settings, {});
    // A PdfCanvas with only a page size set, drawn on with printing off; no file is written in
    // this benchmark.
    printing::PdfCanvas sizeOnly;
    sizeOnly.setPageSize({595, 842});
    // 1 << 30 (1,073,741,824) is far beyond any real page. The value returned is kept as `last`
    // and reported as the page count.
    const int last = printing::printArticleList(sizeOnly, settings, input, d.print, d.ws->translator, d.ws->format,
                                                1 << 30, false);
    // Each round lays out everything up to page `last` again.
    for (auto _ : state)
        benchmark::DoNotOptimize(printing::printArticleList(sizeOnly, settings, input, d.print, d.ws->translator,
                                                            d.ws->format, last, false));
    state.counters["pages"] = last;
}
BENCHMARK(BM_PreviewLastPageLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Keeps a QT_QPA_PLATFORM that is already set and otherwise chooses offscreen, before
    // QGuiApplication is created.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
