/*
 * Maps the printing Canvas interface onto a QPainter, whether it draws on a widget, an image, a
 * printer or a scaled preview. Pen and brush are held as Canvas values and pushed into the painter
 * by applyPen/applyBrush at construction and on every change, so the painter always matches them.
 * Text is measured, and fonts are sized, through a per-thread FontMetrics cache at the canvas's
 * own resolution. That resolution comes from the optional Geometry when one is given, otherwise
 * from the painter's device. lineTo draws from the point stored by moveTo and then moves that
 * point to the line's end.
 */
#include "ui/printing/qt_canvas.h"

#include "core/printing/font_metrics.h"

#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <vector>

namespace morvane::printing {

namespace {

QColor toQColor(Color c)
{
    return QColor(c.r, c.g, c.b);
}

// Any style not listed, Solid included, becomes Qt::SolidLine.
Qt::PenStyle toQt(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Any style not listed becomes a solid fill.
Qt::BrushStyle toQt(BrushStyle s)
{
    switch (s) {
    case BrushStyle::Clear:
        return Qt::NoBrush;
    case BrushStyle::DiagonalCross:
        return Qt::DiagCrossPattern;
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    default:
        return Qt::SolidPattern;
    }
}

// One cache of measured faces per thread: measuring a face means reading its
// font file, which every canvas of a printout would otherwise repeat.
FontMetrics &sharedMetrics()
{
    thread_local FontMetrics metrics;
    return metrics;
}

QRect toQRect(const Rect &r)
{
    // Passes width and height rather than right and bottom, because QRect derives its own
    // inclusive right edge as left + width - 1.
    return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

QtCanvas::QtCanvas(QPainter &painter, bool printer)
    : painter_(&painter), printer_(printer), metrics_(sharedMetrics())
{
    applyPen();
    applyBrush();
}

// A resolution of zero or less is raised to 1, so dpiX() and dpiY() never return 0 for this form
// and setFont never divides by zero.
QtCanvas::QtCanvas(QPainter &painter, Size page, int dpiX, int dpiY, bool printer)
    : painter_(&painter), printer_(printer), geometry_(Geometry{page, std::max(1, dpiX), std::max(1, dpiY)}),
      metrics_(sharedMetrics())
{
    applyPen();
    applyBrush();
}

// own_ is declared before painter_, so the painter exists before painter_ takes its address. It
// ends painting on the image when the canvas is destroyed.
QtCanvas::QtCanvas(QImage &image)
    : own_(std::make_unique<QPainter>(&image)), painter_(own_.get()), printer_(false), metrics_(sharedMetrics())
{
    applyPen();
    applyBrush();
}

QtCanvas::~QtCanvas() = default;

void QtCanvas::applyPen()
{
    QPen pen(toQColor(pen_.color));
    // A negative width is clamped to 0, which Qt draws as a one-pixel cosmetic line.
    pen.setWidth(pen_.width < 0 ? 0 : pen_.width);
    pen.setStyle(toQt(pen_.style));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
}

void QtCanvas::applyBrush()
{
    painter_->setBrush(QBrush(toQColor(brush_.color), toQt(brush_.style)));
    painter_->setBackground(QBrush(toQColor(brush_.color)));
}

void QtCanvas::setPen(const Pen &pen)
{
    pen_ = pen;
    applyPen();
}

void QtCanvas::setBrush(const Brush &brush)
{
    brush_ = brush;
    applyBrush();
}

void QtCanvas::setFont(const Font &font)
{
    font_ = font;
    // The face the metrics measured, at the size the canvas's resolution
    // gives it, whatever resolution the painter's device has.
    const FaceMetrics &face = metrics_.face(font);
    // If the metrics found no font file for the face, the requested family is used instead.
    QFont q(face.file.isEmpty() ? font.family : face.family);
    const QPaintDevice *device = painter_->device();
    // Scales the point size from the canvas's resolution to the device's. For example, a preview
    // laid out at 600 dpi on a 96 dpi screen turns 10 pt into 10 * 600 / 96 = 62.5 pt, which the
    // painter's transformation then shrinks back. With no device, or a device reporting 0 dpi, the
    // factor is 1. A point size of 0 or less is treated as 1 pt.
    const int deviceDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : dpiY();
    const double points = font.pointSize > 0 ? font.pointSize : 1;
    q.setPointSizeF(points * dpiY() / deviceDpi);
    q.setBold(face.bold);
    q.setItalic(face.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    // Kerning, hinting and font merging are turned off so the glyphs are drawn from the one chosen
    // face, using plain outline advances.
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    painter_->setFont(q);
}

void QtCanvas::setTextOpaque(bool opaque)
{
    opaque_ = opaque;
}

void QtCanvas::moveTo(int x, int y)
{
    pos_ = QPoint(x, y);
}

void QtCanvas::lineTo(int x, int y)
{
    const QPoint to(x, y);
    // The XOR and NOT modes apply only when the paint engine supports raster operations. Otherwise
    // the line is drawn with normal composition.
    if (pen_.mode != PenMode::Copy && painter_->paintEngine()
        && painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter_->setCompositionMode(pen_.mode == PenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                               : QPainter::RasterOp_NotDestination);
    painter_->drawLine(pos_, to);
    // The mode is reset after every line so that later fills and text are not drawn with it.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pos_ = to;
}

void QtCanvas::rectangle(const Rect &rect)
{
    // Empty or inverted rectangles draw nothing.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (brush_.style != BrushStyle::Clear)
        painter_->fillRect(toQRect(rect), painter_->brush());
    if (pen_.style != PenStyle::Clear) {
        painter_->save();
        painter_->setBrush(Qt::NoBrush);
        // The outline is one pixel smaller so it covers the same pixels as the fill. A rect from 0
        // with width 10 fills x 0..9, and drawRect(0, 0, 9, ...) outlines x 0..9 too. NoBrush
        // stops drawRect from filling a second time, and save/restore puts the brush back.
        painter_->drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
        painter_->restore();
    }
}

void QtCanvas::fillRect(const Rect &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0 || brush_.style == BrushStyle::Clear)
        return;
    painter_->fillRect(toQRect(rect), painter_->brush());
}

void QtCanvas::polygon(std::span<const Point> points)
{
    if (points.empty())
        return;
    QPolygon poly;
    poly.reserve(qsizetype(points.size()));
    for (const Point &p : points)
        poly << QPoint(p.x, p.y);
    painter_->drawPolygon(poly);
}

void QtCanvas::ellipse(const Rect &rect)
{
    // The same -1 keeps the ellipse inside the rectangle's pixels, as in rectangle().
    painter_->drawEllipse(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
}

void QtCanvas::textOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    QPainter &p = *painter_;
    p.save();
    p.setPen(toQColor(font_.color));
    // y is the top of the text: the ascent is added as the baseline offset inside the translated
    // frame.
    const int ascent = metrics_.ascent(font_, dpiY());
    p.translate(x, y);
    // escapement is in tenths of a degree, counterclockwise. Qt rotates clockwise for positive
    // angles, so 900 becomes rotate(-90) and the text runs upward.
    if (font_.escapement != 0)
        p.rotate(-font_.escapement / 10.0);
    // The opaque box is sized from the shared metrics, not from QFontMetrics. It is filled in the
    // rotated frame, so it follows the text's angle.
    if (opaque_)
        p.fillRect(QRect(0, 0, textWidth(text), textHeight(text)), QBrush(toQColor(brush_.color)));
    p.drawText(0, ascent, text);
    p.restore();
}

int QtCanvas::textWidth(const QString &text)
{
    return metrics_.textWidth(font_, text, dpiX());
}

// The height depends only on the font and dpiY; the text argument is ignored.
int QtCanvas::textHeight(const QString &)
{
    return metrics_.textHeight(font_, dpiY());
}

void QtCanvas::stretchDraw(const Rect &rect, const Image &image)
{
    if (image.isNull())
        return;
    // The QImage wraps image.rgb in place, with rows of width * 3 bytes of 8-bit RGB. The buffer
    // only has to live until drawImage returns.
    const QImage img(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    painter_->drawImage(toQRect(rect), img);
    painter_->restore();
}

Size QtCanvas::pageSize() const
{
    // Geometry takes precedence over the device. A painter with no device gives an empty size.
    if (geometry_)
        return geometry_->page;
    const QPaintDevice *d = painter_->device();
    return d ? Size{d->width(), d->height()} : Size{};
}

int QtCanvas::dpiX() const
{
    if (geometry_)
        return geometry_->dpiX;
    const QPaintDevice *d = painter_->device();
    // 96 dpi is assumed when the painter has no device.
    return d ? d->logicalDpiX() : 96;
}

int QtCanvas::dpiY() const
{
    if (geometry_)
        return geometry_->dpiY;
    const QPaintDevice *d = painter_->device();
    return d ? d->logicalDpiY() : 96;
}

void QtCanvas::newPage()
{
    // Only paged devices such as printers and PDF writers start a new page. On widgets and images
    // the call does nothing.
    if (auto *paged = dynamic_cast<QPagedPaintDevice *>(painter_->device()))
        paged->newPage();
}

}  // namespace morvane::printing
