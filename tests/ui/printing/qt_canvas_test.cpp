/*
 * Checks that QtCanvas measures text exactly as FontMetrics does, whether it draws on an image at
 * 300 dpi or through a painter scaled down from a 600 dpi page, and that it places text below the
 * given top-left point. printOn is tested on two paths. With PDF file output, the page drawing
 * runs once over a canvas at 72 dots per inch, two pages are written, and the paper size in points
 * does not depend on the printer resolution. A native printer that cannot print makes printOn
 * return false, and the message box it shows is read by a timer.
 */
#include "ui/printing/print_output.h"
#include "ui/printing/qt_canvas.h"

#include "core/i18n/dictionary.h"
#include "core/i18n/translator.h"
#include "core/printing/font_metrics.h"
#include "core/printing/recording_canvas.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::printing;

namespace {

// Screen, printer and PDF must measure alike, or their lines break apart.
TEST(QtCanvas, MeasuresTextAsThePdfWriterDoesWhateverTheDevice)
{
    FontMetrics metrics;
    const QString text = QString::fromUtf8("Größe Äpfel 12,50 € Wwwiii");
    const Font fonts[] = {{QStringLiteral("Arial"), 12},
                          {QStringLiteral("Courier New"), 8},
                          {QStringLiteral("Arial Black"), 18},
                          {QStringLiteral("Times New Roman"), 11, true, true}};

    QImage image(400, 300, QImage::Format_RGB32);
    // 11811 dots per metre times 0.0254 metres per inch gives 300 dots per inch.
    image.setDotsPerMeterX(11811);  // 300 dpi
    image.setDotsPerMeterY(11811);
    QtCanvas onImage(image);
    ASSERT_EQ(onImage.dpiX(), 300);

    // A page laid out at 600 dpi, drawn through a painter scaled to a small picture.
    QImage small(200, 200, QImage::Format_RGB32);
    QPainter painter(&small);
    painter.scale(0.1, 0.1);
    // The page is 4961 by 7016 dots at 600 dpi, which is A4: 210 mm / 25.4 × 600 ≈ 4961. It is
    // drawn through a painter scaled by 0.1 onto a 200 by 200 image.
    QtCanvas scaled(painter, {4961, 7016}, 600, 600);
    // The scaled canvas reports the page size it was given, not the size of the image under the
    // painter.
    EXPECT_EQ(scaled.pageSize(), (Size{4961, 7016}));

    for (const Font &f : fonts) {
        onImage.setFont(f);
        scaled.setFont(f);
        // Widths and heights must equal the metrics at the canvas's resolution exactly, with no
        // tolerance.
        EXPECT_EQ(onImage.textWidth(text), metrics.textWidth(f, text, 300)) << f.family.toStdString();
        EXPECT_EQ(onImage.textHeight(text), metrics.textHeight(f, 300)) << f.family.toStdString();
        EXPECT_EQ(scaled.textWidth(text), metrics.textWidth(f, text, 600)) << f.family.toStdString();
        // Qt draws the face the metrics measured, at their size, in the
        // page's dots before the painter scales them.
        const QFontMetricsF drawn(painter.font(), &small);
        // The width Qt measures for the painter's font may differ from the canvas's by at most 1
        // percent.
        EXPECT_NEAR(drawn.horizontalAdvance(text), scaled.textWidth(text), scaled.textWidth(text) * 0.01)
            << f.family.toStdString();
    }
}

TEST(QtCanvas, DrawsTextBelowItsTopLeftCorner)
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 3780 dots per metre is about 96 dots per inch.
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    {
        // The canvas is destroyed at the end of this block, before the image's pixels are scanned.
        QtCanvas canvas(image);
        canvas.setFont({QStringLiteral("Arial"), 20});
        canvas.textOut(10, 30, QStringLiteral("HHHH"));
    }
    // The starting values lie beyond the image, so any dark pixel replaces them. If nothing is
    // drawn, top stays 100 and the check against 40 fails.
    int top = 100, bottom = -1, left = 300;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
    // Text given at y 30 starts at or below 30, not above it as it would if 30 were the baseline.
    EXPECT_GE(top, 30);
    EXPECT_LE(top, 40) << "capitals start a little below the cell's top";
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 14);
    // No dark pixel lies lower than the top plus the font's ascent at 96 dpi.
    EXPECT_LE(bottom, 30 + FontMetrics().ascent({QStringLiteral("Arial"), 20}, 96));
}

TEST(PrintOutput, ThePrintDialogsFileOutputGoesThroughOurPdfWriter)
{
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    i18n::Dictionary dictionary;
    i18n::Translator translator(dictionary);
    int calls = 0;
    // The drawing makes its own second page with newPage and returns 2.
    const PageDrawing draw = [&](Canvas &canvas, int page, bool printing) {
        ++calls;
        EXPECT_EQ(page, 1);
        EXPECT_TRUE(printing);
        EXPECT_EQ(canvas.dpiX(), 72) << "our writer: one dot per point";
        canvas.textOut(50, 50, QStringLiteral("Seite eins"));
        canvas.newPage();
        canvas.textOut(50, 50, QStringLiteral("Seite zwei"));
        return 2;
    };
    ASSERT_TRUE(ui::printOn(printer, QStringLiteral("Titel"), draw, translator, nullptr));
    // printOn calls the drawing once for the whole document, not once per page.
    EXPECT_EQ(calls, 1);
    QFile file(printer.outputFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-1.3")) << "Qt's own writer starts with 1.4";
    // Each of the two pages is written as its own page object.
    EXPECT_EQ(pdf.count("/Type /Page\n"), 2);
    // A4 at any printer resolution gives 595 by 841 points: 210 mm ≈ 595.3 and 297 mm ≈ 841.9
    // points, cut down to whole points.
    for (int dpi : {96, 300, 600, 1200}) {
        printer.setResolution(dpi);
        const PageGeometry paper = ui::paperOf(printer);
        EXPECT_EQ(PdfCanvas::pageSizeFromPrinter(paper.page, paper.dpiX, paper.dpiY), (Size{595, 841})) << dpi;
    }
}

TEST(PrintOutput, APrinterThatCannotPrintIsReported)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::NativeFormat);
    // No printer of this name exists, so printing fails.
    printer.setPrinterName(QStringLiteral("Kein Drucker da"));
    i18n::Dictionary dictionary;
    i18n::Translator translator(dictionary);
    QString shown;
    // The error box is modal; 200 ms later the timer reads its text and closes it, so printOn can
    // return.
    QTimer::singleShot(200, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->close();
        }
    });
    const PageDrawing draw = [](Canvas &canvas, int, bool) {
        canvas.textOut(50, 50, QStringLiteral("x"));
        return 1;
    };
    EXPECT_FALSE(ui::printOn(printer, QStringLiteral("Protokoll"), draw, translator, nullptr));
    EXPECT_TRUE(shown.contains(QStringLiteral("konnte nicht drucken"))) << shown.toStdString();
}

}  // namespace
