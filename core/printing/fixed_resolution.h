#pragma once

#include "core/printing/canvas.h"

#include <QString>

#include <cmath>

namespace morvane::printing {

// Table printouts lay out their pages at one fixed resolution and only draw
// in the canvas's dots: text is measured as if the canvas had that
// resolution (the font scaled by the ratio, which every canvas measures
// linearly), so a preview at screen size, a 600 dpi printer and a PDF page
// wrap the same texts and break the same rows onto the same pages.
class FixedResolution {
public:
    static constexpr int kDpi = 1200;

    explicit FixedResolution(Canvas &canvas)
        : c_(canvas), dpiX_(std::max(1, canvas.dpiX())), dpiY_(std::max(1, canvas.dpiY()))
    {
    }

    Canvas &canvas() const { return c_; }

    // Millimetres in layout units, the fraction dropped or rounded.
    static int mm(double millimetres) { return int(millimetres / 25.39995 * kDpi); }
    static int mmRounded(double millimetres) { return int(std::nearbyint(millimetres / 25.39995 * kDpi)); }

    // The page in layout units.
    int pageWidth() const { return int(std::lround(double(c_.pageSize().width) * kDpi / dpiX_)); }
    int pageHeight() const { return int(std::lround(double(c_.pageSize().height) * kDpi / dpiY_)); }

    // Layout units to the canvas's dots.
    int x(int units) const { return int(std::lround(double(units) * dpiX_ / kDpi)); }
    int y(int units) const { return int(std::lround(double(units) * dpiY_ / kDpi)); }

    // Measures in layout units; the canvas keeps `font` set afterwards.
    int textWidth(const Font &font, const QString &text)
    {
        c_.setFont(scaled(font, dpiX_));
        const int w = c_.textWidth(text);
        c_.setFont(font);
        return w;
    }
    int textHeight(const Font &font, const QString &text)
    {
        c_.setFont(scaled(font, dpiY_));
        const int h = c_.textHeight(text);
        c_.setFont(font);
        return h;
    }

    void textOut(const Font &font, int x, int y, const QString &text)
    {
        c_.setFont(font);
        c_.textOut(this->x(x), this->y(y), text);
    }

private:
    static Font scaled(Font font, int dpi)
    {
        font.pointSize = font.pointSize * kDpi / dpi;
        return font;
    }

    Canvas &c_;
    int dpiX_;
    int dpiY_;
};

}  // namespace morvane::printing
