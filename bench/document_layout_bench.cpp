// A 10-page invoice written by our PDF writer and, for comparison, the same
// pages drawn through QPainter on QPdfWriter.
#include "core/i18n/dictionary.h"
#include "core/printing/page_drawing.h"
#include "core/sales/document_layout.h"
#include "ui/printing/qt_canvas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

// A 500-position invoice built once. Its layout input points at this object's own document and
// settings members.
struct Invoice {
    Invoice()
    {
        settings.company = QStringLiteral("Muster AG");
        settings.town = QStringLiteral("Köln");
        settings.headerLine = QStringLiteral("Muster AG - Werkzeug");
        settings.footerLine = QStringLiteral("Musterbank IBAN DE00 1234 5678 9012 3456 78");
        settings.currency = QStringLiteral("€");
        document.billing.company = QStringLiteral("Kunde GmbH");
        document.number = QStringLiteral("6300001");
        // About 48 positions a page on A4 in the 9 pt table font: ten pages.
        for (int i = 0; i < 500; ++i) {
            sales::Position p;
            // Quantities cycle through 1 to 7.
            p.quantity = 1 + i % 7;
            p.unit = QStringLiteral("Stk");
            p.articleNumber = QStringLiteral("A-%1").arg(10000 + i);
            p.description = QStringLiteral("Artikel %1 aus dem Lager, Größe %2").arg(i).arg(i % 40);
            // Positions whose index is divisible by 3 get 7 percent VAT, and all the others 19.
            p.vatRate = i % 3 ? 19 : 7;
            p.price = 0.99 + i;
            document.positions.push_back(p);
        }
        // input holds raw pointers into this object, so an Invoice must not be copied or moved
        // after construction. Building it as the static in invoice() keeps it in place.
        input.document = &document;
        input.settings = &settings;
    }
    int draw(printing::Canvas &canvas)
    {
        // Returns whatever drawDocument returns; both benchmarks store it as the page count.
        return sales::drawDocument(canvas, input, translator, format, 1, true);
    }

    QTemporaryDir dir;
    sales::Document document;
    sales::DocumentSettings settings;
    sales::LayoutInput input;
    i18n::Dictionary dictionary;
    // The translator is built from dictionary. It is declared after dictionary so that dictionary
    // already exists when the translator is constructed.
    i18n::Translator translator{dictionary};
    base::FormatSettings format = base::FormatSettings::german();
};

Invoice &invoice()
{
    static Invoice i;
    return i;
}

void BM_InvoiceToPdf(benchmark::State &state)
{
    Invoice &d = invoice();
    const QString path = d.dir.filePath(QStringLiteral("invoice.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const auto written = printing::printToPdf(
            path, {{595, 842}, 72, 72}, [&](printing::Canvas &c, int, bool) { return pages = d.draw(c); });
        if (!written.ok)
            state.SkipWithError("PDF not written");
    }
    // Both counters are read after the loop and describe the file written in the last round.
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_InvoiceToPdf)->Unit(benchmark::kMillisecond);

void BM_InvoiceOnQPdfWriter(benchmark::State &state)
{
    Invoice &d = invoice();
    const QString path = d.dir.filePath(QStringLiteral("qt.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins({});
        QPainter painter(&writer);
        // At 600 dpi, A4 (210 x 297 mm) is 210/25.4*600 ≈ 4960 by 297/25.4*600 ≈ 7016 device
        // pixels, which matches the canvas size given here.
        printing::QtCanvas canvas(painter, {4960, 7016}, 600, 600, true);
        pages = d.draw(canvas);
        // Ending the painter completes the PDF inside the round, so the file size read after the
        // loop is of a finished file.
        painter.end();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_InvoiceOnQPdfWriter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Keeps a QT_QPA_PLATFORM that is already set and otherwise chooses offscreen, so the
    // benchmark runs without a display. It has to be set before QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
