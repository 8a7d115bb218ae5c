#pragma once

#include "core/printing/canvas.h"

#include <QPoint>

#include <memory>
#include <optional>

class QImage;
class QPainter;

namespace morvane::printing {

class FontMetrics;

// The canvas over a QPainter: a widget, a picture or a printer page.
// Text is measured with the shared FontMetrics, as the PDF writer measures
// it, so the screen, the printer and a PDF file break lines at the same
// places; the glyphs are drawn from the same font files.
class QtCanvas : public Canvas {
public:
    // Draws with an active painter; printer marks paper (and PDF) devices.
    explicit QtCanvas(QPainter &painter, bool printer = false);
    // A page of `page` dots at dpiX x dpiY drawn through the painter's
    // transformation onto another device: a preview lays out at the
    // printer's resolution and scales the drawing to the screen.
    QtCanvas(QPainter &painter, Size page, int dpiX, int dpiY, bool printer = false);
    // Opens its own painter on the image for the canvas's lifetime.
    explicit QtCanvas(QImage &image);
    ~QtCanvas() override;

    void setPen(const Pen &pen) override;
    void setBrush(const Brush &brush) override;
    void setFont(const Font &font) override;
    void setTextOpaque(bool opaque) override;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(const Rect &rect) override;
    void fillRect(const Rect &rect) override;
    void polygon(std::span<const Point> points) override;
    void ellipse(const Rect &rect) override;
    void textOut(int x, int y, const QString &text) override;
    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;
    void stretchDraw(const Rect &rect, const Image &image) override;

    Size pageSize() const override;
    int dpiX() const override;
    int dpiY() const override;
    void newPage() override;
    bool isPrinter() const override { return printer_; }

    QPainter &painter() { return *painter_; }

private:
    struct Geometry {
        Size page;
        int dpiX, dpiY;
    };
    void applyPen();
    void applyBrush();

    std::unique_ptr<QPainter> own_;
    QPainter *painter_;
    bool printer_;
    std::optional<Geometry> geometry_;
    FontMetrics &metrics_;
    bool opaque_ = false;
    QPoint pos_;
};

}  // namespace morvane::printing
