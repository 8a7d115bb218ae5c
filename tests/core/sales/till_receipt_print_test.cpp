#include "core/sales/till_receipt_print.h"

#include "core/printing/recording_canvas.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::sales;

namespace {

TEST(ReceiptPrintArea, RollOrPaperWidthInsideItsMargins)
{
    const printing::PageGeometry a4{{4960, 7016}, 600, 600};
    const struct {
        ReceiptPaper layout;
        printing::Rect area;
    } cases[] = {
        {{false, false}, {60, 60, 1286, 6956}},  // 57 mm roll, 0.1 inch margins
        {{false, true}, {420, 420, 926, 6596}},   // 0.7 inch margins
        {{true, false}, {60, 60, 4900, 6956}},   // the whole paper width
        {{true, true}, {420, 420, 4540, 6596}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(receiptPrintArea(a4, c.layout), c.area) << c.layout.fullWidth << c.layout.wideMargin;

    // A roll too narrow for the wide margins still has room for a character a line.
    const printing::Rect tiny = receiptPrintArea({{200, 100}, 72, 72}, {false, true});
    EXPECT_GT(tiny.width(), 0);
    EXPECT_GT(tiny.height(), 0);
}

}  // namespace
