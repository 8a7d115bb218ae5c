// Bars drawn on a PDF page: the page is in points, and a module of a label
// symbol is less than a point, so the bars are placed in fractions of a
// point and every bar must cover exactly its modules.
#include "core/barcode/custom_ean.h"
#include "core/printing/pdf_canvas.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace morvane::barcode;
using namespace morvane::printing;

namespace {

struct Fill {
    double x, y, w, h;
};

// The rectangles filled in black, in the order drawn.
std::vector<Fill> blackFills(const QByteArray &content)
{
    std::vector<Fill> out;
    bool black = false;
    static const QRegularExpression re(QStringLiteral(R"(^(\S+) (\S+) (\S+) (\S+) re$)"));
    for (const QByteArray &line : content.split('\n')) {
        if (line.endsWith(" rg"))
            black = line == "0 0 0 rg";
        const auto m = re.match(QString::fromLatin1(line));
        if (black && m.hasMatch())
            out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4).toDouble()});
    }
    return out;
}

// Start module and length of every bar of the pattern.
std::vector<std::pair<int, int>> barRuns(const std::string &modules)
{
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int i = 0; i <= int(modules.size()); ++i) {
        const bool bar = i < int(modules.size()) && (modules[std::size_t(i)] == '1' || modules[std::size_t(i)] == '2');
        if (bar && start < 0)
            start = i;
        if (!bar && start >= 0) {
            runs.emplace_back(start, i - start);
            start = -1;
        }
    }
    return runs;
}

TEST(PdfBars, EveryBarCoversExactlyItsModulesAtLabelModuleWidths)
{
    const struct {
        TTypBarCode type;
        const char *text;
    } symbols[] = {{bcEan13, "400638133393"}, {bcCode39Standard, "LAGER-12"}, {bc25Interleaved, "123456"}};
    for (const auto &s : symbols) {
        for (double mm : {0.25, 0.33, 0.5}) {
            TCustomEAN ean;
            ean.SetTypBarCode(s.type);
            ean.SetBarCode(QString::fromLatin1(s.text));
            ean.ShowLabels = false;
            const std::string pattern = ean.BuildBarPattern(ean.BarCode());
            const int L = int(pattern.size());
            const int W = mmToDots(L * mm, 72);
            QTemporaryDir dir;
            PdfCanvas pdf;
            ASSERT_TRUE(pdf.beginDoc(dir.filePath(QStringLiteral("b.pdf"))));
            const int left = 20, top = 30, height = 50;
            ean.PrintToCanvas(pdf, {left, top, left + W, top + height});
            ASSERT_EQ(ean.LastPaintError(), erOK);
            const std::vector<Fill> fills = blackFills(pdf.pageContent());
            const auto runs = barRuns(pattern);
            ASSERT_EQ(fills.size(), runs.size()) << s.text << " " << mm;
            const double module = double(W) / L;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const std::string what = std::string(s.text) + " " + std::to_string(mm) + " bar " + std::to_string(i);
                // Within one hundredth of a point of the ideal edges.
                EXPECT_NEAR(fills[i].x, left + runs[i].first * module, 0.011) << what;
                EXPECT_NEAR(fills[i].w, runs[i].second * module, 0.021) << what;
                // The full height of the rectangle, top and bottom rows included.
                EXPECT_DOUBLE_EQ(fills[i].h, height) << what;
                EXPECT_DOUBLE_EQ(fills[i].y, pdf.pageSize().height - top - height) << what;
            }
        }
    }
}

TEST(PdfBars, TurnedByRightAnglesTheBarsKeepTheirWidths)
{
    // Upright, then turned: the bars' widths along the symbol, sorted.
    auto widths = [](int angle) {
        TCustomEAN ean;
        ean.SetTypBarCode(bcCode39Standard);
        ean.SetBarCode(QStringLiteral("LAGER-12"));
        ean.ShowLabels = false;
        ean.Angle = angle;
        const int L = ean.MinWidth() - 1;
        const int W = mmToDots(L * 0.25, 72);
        const bool across = angle % 180 != 0;
        QTemporaryDir dir;
        PdfCanvas pdf;
        EXPECT_TRUE(pdf.beginDoc(dir.filePath(QStringLiteral("t.pdf"))));
        ean.PrintToCanvas(pdf, across ? Rect{100, 100, 140, 100 + W} : Rect{100, 100, 100 + W, 140});
        EXPECT_EQ(ean.LastPaintError(), erOK) << angle;
        std::vector<double> out;
        for (const Fill &f : blackFills(pdf.pageContent()))
            out.push_back(std::round((across ? f.h : f.w) * 100) / 100);
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<double> upright = widths(0);
    ASSERT_FALSE(upright.empty());
    for (int angle : {90, 180, 270})
        EXPECT_EQ(widths(angle), upright) << angle;
}

}  // namespace
