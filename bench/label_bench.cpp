// 5,000 barcode labels on 3 x 8 sheets (209 pages) to PDF: our writer through
// the label run, beside QPdfWriter drawing the same labels through the same
// run on a QPainter, in the same process. Reports the file sizes.
#include "core/printing/label_layout.h"
#include "core/printing/page_drawing.h"
#include "ui/printing/qt_canvas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane::printing;

namespace {

// Used both to build the job and for the labels/s counter.
constexpr int kLabels = 5000;

// Three labels across and eight down make 24 per sheet. 5,000 labels then need 209 pages: 208 full
// sheets of 4,992 labels and 8 labels on the last.
LabelSettings sheet()
{
    LabelSettings s;
    s.problatt = 8;
    s.problattnebeneinander = 3;
    s.randed = s.randyed = 5;
    s.abstandx = s.abstandy = 5;
    s.breited = 60;
    s.hoched = 30;
    s.typeIndex = 1;  // EAN 13
    s.heading = QStringLiteral("Lager");
    s.texts[ltName].on = true;
    s.texts[ltNumber].on = true;
    s.texts[ltPrice].on = true;
    s.texts[ltPrice].freePosition = true;
    // The price text leaves the default placement and sits at left position 45.
    s.texts[ltPrice].left = 45;
    return s;
}

LabelJob job()
{
    LabelJob j;
    for (int i = 0; i < kLabels; ++i) {
        LabelItem item;
        item.name = QStringLiteral("Schraube verzinkt %1 mm").arg(i % 200);
        item.number = QStringLiteral("A-%1").arg(100000 + i);
        // Barcodes are twelve digits: "400" followed by 100000000 + i, so i = 0 gives
        // 400100000000.
        item.barcode = QStringLiteral("400%1").arg(100000000 + i);
        // Prices run from "0,50" to "89,50".
        item.purchasePrice = QStringLiteral("%1,50").arg(i % 90);
        j.items.push_back(item);
    }
    return j;
}

void OurPdfWriter(benchmark::State &state)
{
    const LabelSettings s = sheet();
    const LabelJob j = job();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // printToPdf passes the page and the printing flag to the callback. pages keeps the last
        // value outputbarcodes returned.
        const auto written = printToPdf(path, {{595, 842}, 72, 72}, [&](Canvas &canvas, int page, bool printing) {
            return pages = outputbarcodes(canvas, j, s, page, printing);
        });
        // A false result marks the run as failed.
        if (!written)
            state.SkipWithError("not written");
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
    // kIsIterationInvariantRate multiplies 5,000 by the iteration count and divides by the elapsed
    // time, which gives labels per second.
    state.counters["labels/s"] = benchmark::Counter(double(kLabels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OurPdfWriter)->Unit(benchmark::kMillisecond);

void QtPdfWriter(benchmark::State &state)
{
    const LabelSettings s = sheet();
    const LabelJob j = job();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins({});
        // This comparison uses 300 dpi, while the invoice and list benchmarks use 600.
        writer.setResolution(300);
        QPainter painter(&writer);
        QtCanvas canvas(painter, true);
        outputbarcodes(canvas, j, s, 1, true);
        painter.end();
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.counters["labels/s"] = benchmark::Counter(double(kLabels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(QtPdfWriter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Always offscreen, replacing any value already set, before QGuiApplication is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
