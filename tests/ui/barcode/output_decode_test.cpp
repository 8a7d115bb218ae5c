// Symbols at the module widths of label printing, drawn on every output the
// program has and read back by zbarimg and ZXingReader: a picture through
// the Qt canvas, our PDF writer rasterised by poppler, stretched drawing
// into a label box at a label printer's resolution, and the Qt print path.
#include "decoders.h"

#include "core/printing/pdf_canvas.h"
#include "ui/printing/qt_canvas.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace morvane::barcode;
using namespace morvane::barcode::testing_support;
using morvane::printing::mmToDots;
using morvane::printing::PdfCanvas;
using morvane::printing::QtCanvas;
using morvane::printing::Rect;

namespace {

struct Symbol {
    TTypBarCode type;
    const char *text;
    // Expected zbar lines ("|" between symbols); nullptr: zbar cannot read it.
    const char *zbar;
    // Expected ZXing content; nullptr: ZXing cannot read it.
    const char *zxing;
};

const Symbol kSymbols[] = {
    {bcEan8, "9638507", "EAN-8:96385074", "96385074"},
    {bcEan8, "96385074 12345", "EAN-8:96385074|EAN-5:12345", "96385074 12345"},
    {bcEan13, "400638133393", "EAN-13:4006381333931", "4006381333931"},
    {bcEan13, "4006381333931 12", "EAN-13:4006381333931|EAN-2:12", "4006381333931 12"},
    {bcEan13, "4006381333931 12345", "EAN-13:4006381333931|EAN-5:12345", "4006381333931 12345"},
    {bcUPCA, "01234567890", "UPC-A:012345678905", "012345678905"},
    {bcUPCE0, "0425261", "UPC-E:04252614", "04252614"},
    {bcUPCE1, "1425261", nullptr, "14252611"},
    {bcISBN, "80-7226-102", "EAN-13:9788072261024", "9788072261024"},
    {bcCode39Standard, "LAGER-12", "CODE-39:LAGER-12", "LAGER-12"},
    {bcCode93Standard, "TEST93", "CODE-93:TEST93", "TEST93"},
    {bcCode128, "Lager 0815", "CODE-128:Lager 0815", "Lager 0815"},
    {bcEan128, "0104012345678901", "CODE-128:0104012345678901", "0104012345678901"},
    {bcCodabar, "A40156A", "Codabar:A401560A", "401560"},
    {bc25Interleaved, "123456", "I2/5:123456", "123456"},
    {bcITF, "1540014128876", "I2/5:15400141288763", "15400141288763"},
};

const double kModuleMm[] = {0.25, 0.33, 0.5};

constexpr double kSymbolHeightMm = 18;
constexpr double kMarginMm = 5;

struct Picture {
    QString path;
    const Symbol *symbol;
    double moduleMm;
    const char *output;
};

TCustomEAN makeSymbol(const Symbol &s)
{
    TCustomEAN ean;
    ean.SetTypBarCode(s.type);
    ean.SetBarCode(QString::fromLatin1(s.text));
    return ean;
}

int modulesOf(TCustomEAN &ean)
{
    return ean.MinWidth() - 1;
}

// The symbol at moduleMm per module, with a margin, on a white picture.
QImage drawOnPicture(TCustomEAN &ean, double moduleMm, int dpi, bool security)
{
    const int margin = mmToDots(kMarginMm, dpi);
    const int width = mmToDots(modulesOf(ean) * moduleMm, dpi);
    const int height = mmToDots(kSymbolHeightMm, dpi);
    QImage image(width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QtCanvas canvas(image);
    ean.Security = security;
    ean.PrintToCanvas(canvas, {margin, margin, margin + width, margin + height});
    return image;
}

void drawOnPdfPage(PdfCanvas &pdf, TCustomEAN &ean, double moduleMm)
{
    const int margin = mmToDots(kMarginMm, 72);
    const int width = mmToDots(modulesOf(ean) * moduleMm, 72);
    const int height = mmToDots(kSymbolHeightMm, 72);
    pdf.setPageSize({width + 2 * margin, height + 2 * margin});
    ean.Security = false;
    ean.PrintToCanvas(pdf, {margin, margin, margin + width, margin + height});
}

void rasterise(const QString &pdf, int dpi, const QString &prefix)
{
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix},
            QStringLiteral("apt-get install -y poppler-utils"));
}

// pdftoppm numbers its pages with as many digits as the last page has.
QString pageFile(const QString &prefix, int page, int pages)
{
    return prefix + u'-' + QString::number(page).rightJustified(QString::number(pages).size(), u'0')
           + QStringLiteral(".png");
}

// What a reader is known to miss on a correct drawing, checked exactly so
// that a change on either side shows. ZXing's two-digit add-on reader
// refuses the add-on when its first guard bar gets 3 dots of a 3.9-dot
// module (stretching at 300 dpi makes every module 3 or 4 dots; widening
// that one bar by a dot makes ZXing read it; zbar reads it as drawn).
struct ReaderLimit {
    const char *text;
    double moduleMm;
    const char *output;
    const char *zxing;
};
const ReaderLimit kReaderLimits[] = {{"4006381333931 12", 0.33, "stretched at 300 dpi", "4006381333931"}};

void expectRead(const BatchReadings &read, const Picture &p)
{
    Symbol s = *p.symbol;
    for (const ReaderLimit &l : kReaderLimits)
        if (std::strcmp(l.text, s.text) == 0 && l.moduleMm == p.moduleMm && std::strcmp(l.output, p.output) == 0)
            s.zxing = l.zxing;
    const std::string what = std::string(s.text) + " (" + BarcodeTypeName(s.type).toStdString() + ") at "
                             + std::to_string(p.moduleMm) + " mm, " + p.output;
    if (s.zbar) {
        QStringList expected = QString::fromLatin1(s.zbar).split(u'|');
        QStringList got = read.zbar.value(p.path);
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected) << "zbar: " << what;
    }
    if (s.zxing)
        EXPECT_TRUE(read.zxing.value(p.path).contains(QString::fromLatin1(s.zxing)))
            << "ZXing: " << what << " read " << read.zxing.value(p.path).join(u',').toStdString();
}

TEST(OutputDecode, EverySymbolScansOnEveryOutputAtLabelModuleWidths)
{
    QTemporaryDir dir;
    std::vector<Picture> pictures;
    std::vector<std::pair<const Symbol *, double>> pdfPages;

    PdfCanvas pdf;
    const QString pdfPath = dir.filePath(QStringLiteral("symbols.pdf"));
    ASSERT_TRUE(pdf.beginDoc(pdfPath));
    int n = 0;
    for (const Symbol &s : kSymbols) {
        for (double mm : kModuleMm) {
            TCustomEAN ean = makeSymbol(s);
            // A picture: whole dots per module at 600 dpi.
            const QString png = dir.filePath(QStringLiteral("png-%1.png").arg(n));
            ASSERT_TRUE(drawOnPicture(ean, mm, 600, true).save(png));
            ASSERT_EQ(ean.LastPaintError(), erOK) << s.text;
            pictures.push_back({png, &s, mm, "picture 600 dpi"});
            // A label printer: modules of 2 and 3 dots side by side at 0.25 mm.
            const QString label = dir.filePath(QStringLiteral("label-%1.png").arg(n));
            ASSERT_TRUE(drawOnPicture(ean, mm, 300, false).save(label));
            ASSERT_EQ(ean.LastPaintError(), erOK) << s.text;
            pictures.push_back({label, &s, mm, "stretched at 300 dpi"});

            if (n > 0)
                pdf.newPage();
            drawOnPdfPage(pdf, ean, mm);
            ASSERT_EQ(ean.LastPaintError(), erOK) << s.text;
            pdfPages.emplace_back(&s, mm);
            ++n;
        }
    }
    ASSERT_TRUE(pdf.endDoc());
    const int pages = int(pdfPages.size());
    for (const auto &[dpi, name] : {std::pair{300, "PDF at 300 dpi"}, std::pair{600, "PDF at 600 dpi"}}) {
        const QString prefix = dir.filePath(QStringLiteral("pdf%1").arg(dpi));
        rasterise(pdfPath, dpi, prefix);
        for (int i = 0; i < pages; ++i)
            pictures.push_back({pageFile(prefix, i + 1, pages), pdfPages[std::size_t(i)].first,
                                pdfPages[std::size_t(i)].second, name});
    }

    QStringList paths;
    for (const Picture &p : pictures)
        paths << p.path;
    const BatchReadings read = decodeAll(paths);
    for (const Picture &p : pictures)
        expectRead(read, p);
}

// A 40 x 22 mm label with a 5 mm border of paper around it.
constexpr double kLabelW = 40, kLabelH = 22, kBorder = 5;

Rect labelRect(int dpi)
{
    return {mmToDots(kBorder, dpi), mmToDots(kBorder, dpi), mmToDots(kBorder + kLabelW, dpi),
            mmToDots(kBorder + kLabelH, dpi)};
}

TEST(OutputDecode, LabelSizedSymbolsScanFromOurPdfAndFromTheQtPrintPath)
{
    const Symbol labels[] = {
        {bcEan13, "400638133393", "EAN-13:4006381333931", "4006381333931"},
        {bcCode39Standard, "LAGER-12", "CODE-39:LAGER-12", "LAGER-12"},
    };
    QTemporaryDir dir;
    std::vector<Picture> pictures;
    int n = 0;
    for (const Symbol &s : labels) {
        TCustomEAN ours = makeSymbol(s);
        const QString pdfPath = dir.filePath(QStringLiteral("ours-%1.pdf").arg(n));
        PdfCanvas pdf;
        ASSERT_TRUE(pdf.beginDoc(pdfPath));
        pdf.setPageSize({mmToDots(kLabelW + 2 * kBorder, 72), mmToDots(kLabelH + 2 * kBorder, 72)});
        ours.PrintToCanvas(pdf, labelRect(72));
        ASSERT_EQ(ours.LastPaintError(), erOK);
        ASSERT_TRUE(pdf.endDoc());

        TCustomEAN printed = makeSymbol(s);
        const QString printPath = dir.filePath(QStringLiteral("printer-%1.pdf").arg(n));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printPath);
            printer.setPageSize(
                QPageSize(QSizeF(kLabelW + 2 * kBorder, kLabelH + 2 * kBorder), QPageSize::Millimeter));
            printer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&printer);
            ASSERT_TRUE(painter.isActive());
            QtCanvas canvas(painter, true);
            printed.PrintToCanvas(canvas, labelRect(canvas.dpiX()));
            ASSERT_EQ(printed.LastPaintError(), erOK);
        }
        for (const auto &[path, name] : {std::pair{pdfPath, "our PDF"}, std::pair{printPath, "Qt print path"}}) {
            const QString prefix = path + QStringLiteral("-r");
            rasterise(path, 300, prefix);
            pictures.push_back({pageFile(prefix, 1, 1), &s, kLabelW / modulesOf(ours), name});
            // For a person to look at.
            if (const QByteArray keep = qgetenv("MORVANE_SCREENSHOT_DIR"); !keep.isEmpty())
                QFile::copy(pageFile(prefix, 1, 1), QString::fromLocal8Bit(keep) + u'/' + QFileInfo(path).baseName()
                                                         + QStringLiteral(".png"));
        }
        ++n;
    }
    QStringList paths;
    for (const Picture &p : pictures)
        paths << p.path;
    const BatchReadings read = decodeAll(paths);
    for (const Picture &p : pictures)
        expectRead(read, p);
}

}  // namespace
