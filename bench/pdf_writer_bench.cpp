// A 100-page list: about 50 text lines, a grid and one picture per page,
// written by the PDF writer. Reports the file size beside the time.
#include "core/printing/pdf_canvas.h"
#include "core/printing/pdf_facturx_xmp.h"
#include "core/printing/picture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane::printing;

namespace {

// Builds a 300 × 120 RGB picture with three bytes per pixel, row by row. Red rises with x, green
// with y, and blue is the low byte of x XOR y. For x=150, y=60: red 150*255/300=127, green
// 60*255/120=127, blue (150^60)&0xFF=170.
Image makeLogo()
{
    Image logo;
    Picture::allocate(logo, 300, 120);
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x) {
            // The offset is computed in size_t before multiplying, so the row arithmetic is not
            // done in int.
            std::uint8_t *p = logo.rgb.data() + (std::size_t(y) * logo.width + x) * 3;
            p[0] = std::uint8_t(x * 255 / logo.width);
            p[1] = std::uint8_t(y * 255 / logo.height);
            p[2] = std::uint8_t((x ^ y) & 0xFF);
        }
    return logo;
}

// Draws each page with the logo, a heading and 50 text rows in three columns, each row with a
// horizontal rule under it, and then four vertical grid lines. newPage is called only from the
// second page on, so `pages` pages need pages−1 calls.
void drawDocument(PdfCanvas &pdf, const Image &logo, int pages)
{
    Font body;
    body.family = QStringLiteral("Arial");
    body.pointSize = 10;
    Font head = body;
    head.bold = true;
    head.pointSize = 14;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            pdf.newPage();
        pdf.drawImage({40, 30, 190, 90}, logo);
        pdf.setFont(head);
        pdf.textOut(220, 50, QString::fromUtf8("Artikelliste – Seite %1").arg(page + 1));
        pdf.setFont(body);
        pdf.setPen({Color{160, 160, 160}, 0});
        for (int line = 0; line < 50; ++line) {
            // Rows are 14 units apart: row 0 at y=110, row 49 at y=796, and each rule sits 13
            // below its row.
            const int y = 110 + line * 14;
            // The numbers continue across pages: page index 0 gives 10000–10049, page index 1
            // starts at 10050.
            pdf.textOut(42, y, QStringLiteral("%1").arg(page * 50 + line + 10000));
            pdf.textOut(110, y, QString::fromUtf8("Schraube M%1 verzinkt, Größe %2 mm").arg(line % 12 + 3).arg(line * 5 + 10));
            pdf.textOut(400, y, QStringLiteral("%1,%2 €").arg(line * 3 + 1).arg(line % 100, 2, 10, QLatin1Char('0')));
            pdf.moveTo(40, y + 13);
            pdf.lineTo(555, y + 13);
        }
        for (int x : {40, 105, 395, 555}) {
            pdf.moveTo(x, 108);
            // The vertical lines run from 108 to 810 (110+50*14), framing the three text columns
            // between x=40 and x=555.
            pdf.lineTo(x, 110 + 50 * 14);
        }
    }
}

// Each iteration builds a fresh canvas and overwrites the same file; an unsuccessful endDoc marks
// the run as failed.
void BM_PdfWriter100Pages(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    const Image logo = makeLogo();
    for (auto _ : state) {
        PdfCanvas pdf;
        pdf.beginDoc(path);
        drawDocument(pdf, logo, 100);
        if (!pdf.endDoc().ok)
            state.SkipWithError("PDF not written");
    }
    // The size of the file written by the last iteration is reported as the "bytes" counter.
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_PdfWriter100Pages)->Unit(benchmark::kMillisecond);

// A 10-page invoice-sized document, plain and as an archive file with the
// invoice XML attached: the price of the font subsets, the profile and the
// metadata.
void BM_PdfWriter10Pages(benchmark::State &state)
{
    // Argument 0 writes a plain document; 1 writes PDF/A-3 with title, author, an XML attachment
    // and extra XMP descriptions.
    const bool archive = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    const Image logo = makeLogo();
    PdfArchiveOptions options;
    if (archive) {
        options.pdfA3 = true;
        options.title = QStringLiteral("Rechnung 4711");
        options.author = QStringLiteral("Beispiel GmbH");
        PdfAttachment xml;
        xml.fileName = QStringLiteral("factur-x.xml");
        // The attachment is a minimal XML document of about 30,000 bytes.
        xml.data = QByteArray("<?xml version=\"1.0\"?><x>") + QByteArray(30000, 'x') + "</x>";
        options.attachments.push_back(xml);
        options.xmpExtraDescriptions = facturXXmpDescriptions();
    }
    for (auto _ : state) {
        PdfCanvas pdf;
        // The archive options are handed to the canvas before beginDoc; with argument 0 they are
        // default-constructed.
        pdf.setArchiveOptions(options);
        pdf.beginDoc(path);
        drawDocument(pdf, logo, 10);
        if (!pdf.endDoc().ok)
            state.SkipWithError("PDF not written");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_PdfWriter10Pages)->ArgName("pdfA3")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
