/*
 * The preview dialog holds the paper geometry and the printout's drawing routine. It draws the
 * chosen page on each paint event of a plain widget inside a scroll area, through an event filter
 * rather than a subclass. The zoom sets that widget's size from the paper size, converted from
 * printer dots to screen pixels, while a page change only repaints. Each paint stores the page
 * count the routine returns and updates the "/ n" label. The PDF button writes the whole printout
 * on the same paper through savePdfAs.
 */
#include "ui/printing/print_preview_form.h"

#include "ui/i18n/component_translator.h"
#include "ui/printing/print_output.h"
#include "ui/printing/qt_canvas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace morvane::ui {

namespace {

QPushButton *button(QWidget *parent, const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Enter in the page or zoom field only applies the value.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TPrintPreviewForm::TPrintPreviewForm(const printing::PageGeometry &paper, printing::PageDrawing draw,
                                     i18n::Translator &translator, QWidget *parent)
    : QDialog(parent), paper_(paper), draw_(std::move(draw)), translator_(translator)
{
    setObjectName(QStringLiteral("PrintPreviewForm"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    // Resolutions of zero or less become 72, so boxSize never divides by zero.
    if (paper_.dpiX <= 0)
        paper_.dpiX = 72;
    if (paper_.dpiY <= 0)
        paper_.dpiY = 72;

    PageEd = new QSpinBox(this);
    PageEd->setObjectName(QStringLiteral("PageEd"));
    PageEd->setRange(1, 10000);
    ZoomEd = new QSpinBox(this);
    ZoomEd->setObjectName(QStringLiteral("ZoomEd"));
    // The zoom runs from 10 % to 1000 % in steps of 10. It is set before the signal is connected,
    // so the constructor calls ZoomEdChange itself.
    ZoomEd->setRange(10, 1000);
    ZoomEd->setSingleStep(10);
    ZoomEd->setValue(100);
    SeitenLabel = new QLabel(this);
    SeitenLabel->setObjectName(QStringLiteral("SeitenLabel"));
    auto *hint = new QLabel(QStringLiteral("Hinweis: Gitternetzlinien werden teilweise bei kleinem Zoom verschluckt "
                                           "und nur in der Vorschau nicht angezeigt."),
                            this);
    hint->setObjectName(QStringLiteral("HinweisLabel"));
    hint->setWordWrap(true);
    QPushButton *pdf = button(this, "PDF...", "PdfBtn");
    QPushButton *close = button(this, "Schließen", "SchliessenBtn");

    // The paint box has no parent until setWidget hands it to the scroll area, which then owns it.
    PaintBox1 = new QWidget;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // The box's paint events are handled in eventFilter.
    PaintBox1->installEventFilter(this);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(PaintBox1);
    ScrollBox1->setAlignment(Qt::AlignHCenter);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // Wheel events on the viewport are filtered, so they scroll by a fixed step instead of the
    // scroll area's own amount.
    ScrollBox1->viewport()->installEventFilter(this);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Seite:"), this));
    row->addWidget(PageEd);
    row->addWidget(SeitenLabel);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("Zoom in %:"), this));
    row->addWidget(ZoomEd);
    row->addStretch();
    row->addWidget(pdf);
    row->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(hint);
    layout->addWidget(ScrollBox1, 1);

    connect(PageEd, &QSpinBox::valueChanged, this, &TPrintPreviewForm::PageEdChange);
    connect(ZoomEd, &QSpinBox::valueChanged, this, &TPrintPreviewForm::ZoomEdChange);
    connect(pdf, &QPushButton::clicked, this, &TPrintPreviewForm::PdfBtnClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    TranslateComponents(this, translator_);
    // This sizes the box at 100 %, which must happen before resize() reads its width. The window
    // becomes the box width plus 60, at most 1000, and 800 high.
    ZoomEdChange();
    resize(std::min(PaintBox1->width() + 60, 1000), 800);
}

int TPrintPreviewForm::page() const
{
    return PageEd->value();
}

int TPrintPreviewForm::zoom() const
{
    return ZoomEd->value();
}

QSize TPrintPreviewForm::boxSize(int zoom) const
{
    const double screenX = PaintBox1->logicalDpiX(), screenY = PaintBox1->logicalDpiY();
    // Converts printer dots to screen pixels and applies the zoom. Example: 4961 dots at 600 dpi
    // on a 96 dpi screen at 150 % gives 4961 × 96 / 600 × 1.5 = 1190.64, which rounds to 1191
    // pixels.
    return QSize(int(std::lround(paper_.page.width * screenX / paper_.dpiX * zoom / 100.0)),
                 int(std::lround(paper_.page.height * screenY / paper_.dpiY * zoom / 100.0)));
}

void TPrintPreviewForm::paintPage(QPainter &painter, QSize box)
{
    // The page is cleared to white even when there is nothing to draw, that is, for an empty paper
    // size or no routine.
    painter.fillRect(QRect(QPoint(0, 0), box), Qt::white);
    if (paper_.page.width <= 0 || paper_.page.height <= 0 || !draw_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The page is laid out in printer dots; only the drawing is scaled.
    painter.scale(double(box.width()) / paper_.page.width, double(box.height()) / paper_.page.height);
    // The canvas gets the paper's page and resolutions, not the screen's, so text is measured as
    // the printer would measure it.
    printing::QtCanvas canvas(painter, paper_.page, paper_.dpiX, paper_.dpiY);
    // A count below 1 is shown as one page. The label is updated during painting, so it changes
    // only after a repaint.
    pages_ = std::max(1, draw_(canvas, page(), false));
    SeitenLabel->setText(QStringLiteral("/ %1").arg(pages_));
}

QImage TPrintPreviewForm::pageImage()
{
    // The image takes the box's current size with a pixel ratio of 1, so one image pixel is one
    // box pixel at the current zoom.
    QImage image(PaintBox1->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    paintPage(painter, image.size());
    return image;
}

void TPrintPreviewForm::PageEdChange()
{
    PaintBox1->update();
}

void TPrintPreviewForm::ZoomEdChange()
{
    PaintBox1->resize(boxSize(zoom()));
    PaintBox1->update();
}

void TPrintPreviewForm::PdfBtnClick()
{
    // The PDF uses the paper the preview was opened with, and the window title becomes the file
    // dialog's caption.
    savePdfAs(this, translator_, windowTitle(), paper_, draw_);
}

bool TPrintPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PaintBox1 && event->type() == QEvent::Paint) {
        QPainter painter(PaintBox1);
        paintPage(painter, PaintBox1->size());
        // Returning true stops the widget's own painting, which would otherwise run after the page
        // was drawn.
        return true;
    }
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        // Each wheel event scrolls 20 units, whatever its size. A negative y delta scrolls down
        // and any other scrolls up. Returning true keeps the scroll area from scrolling a second
        // time.
        bar->setValue(bar->value() + (wheel->angleDelta().y() < 0 ? 20 : -20));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace morvane::ui
