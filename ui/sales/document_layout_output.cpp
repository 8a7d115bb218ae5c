/*
 * Provides the output page of the document window: choosing the document kind, preview, print,
 * printer setup and PDF export, plus an inline zoomable view of one page. The Source supplies the
 * selected document and its settings. drawing() snapshots both into a shared job and returns a
 * PageDrawing callback, which the inline view, the preview dialog, printing and PDF export all
 * use, so they draw the same layout. Changes of page, zoom, kind or letter-paper option call
 * refresh(), which resizes the paint box. Painting and wheel scrolling reach the page through
 * eventFilter().
 */
#include "ui/sales/document_layout_output.h"

#include "core/app/workspace.h"
#include "ui/app/window_state.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_preview_form.h"
#include "ui/printing/qt_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace morvane::ui {

TDocumentOutputPage::TDocumentOutputPage(app::Workspace &ws, Source source, QWidget *parent)
    : QWidget(parent), ws_(ws), source_(std::move(source)), printer_(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("AusgabeSheet"));
    // Opening the written PDF goes through this replaceable function; by default the desktop's
    // handler for the file is used.
    openFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    auto *layout = new QVBoxLayout(this);
    ArtCombo = new QComboBox(this);
    ArtCombo->setObjectName(QStringLiteral("ArtCombo"));
    // One entry per DocumentKind in enum order, so the combo index is the kind that kind()
    // converts back.
    for (int k = 0; k < sales::kDocumentKindCount; ++k)
        ArtCombo->addItem(ws_.translator.message(sales::titleMessage(sales::DocumentKind(k))));
    ArtCombo->setCurrentIndex(0);
    layout->addWidget(ArtCombo);

    auto *row = buttonRow = new QHBoxLayout;
    // Captures row by reference, so it is only used while the constructor runs.
    auto button = [&](const char *name, const char *caption, void (TDocumentOutputPage::*slot)()) {
        auto *b = new QPushButton(tr_(QString::fromUtf8(caption)), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    button("VorschauBtn", "Vorschau...", &TDocumentOutputPage::VorschauBtnClick);
    button("DruckenBtn", "Drucken...", &TDocumentOutputPage::DruckenBtnClick);
    button("DruckerEinrichtenBtn", "Drucker einrichten...", &TDocumentOutputPage::DruckerEinrichtenBtnClick);
    button("PdfBtn", "Als PDF speichern...", &TDocumentOutputPage::PdfBtnClick);
    row->addStretch();
    layout->addLayout(row);
    PdfAnzeigenCheck = new QCheckBox(tr_(QStringLiteral("PDF Datei nach Speichern anzeigen")), this);
    PdfAnzeigenCheck->setObjectName(QStringLiteral("PdfAnzeigenCheck"));
    PdfAnzeigenCheck->setChecked(true);
    layout->addWidget(PdfAnzeigenCheck);
    BriefpapierCheck =
        new QCheckBox(tr_(QStringLiteral("Firmenanschrift nicht einblenden (eigenes Briefpapier)")), this);
    BriefpapierCheck->setObjectName(QStringLiteral("BriefpapierCheck"));
    layout->addWidget(BriefpapierCheck);

    auto *previewRow = new QHBoxLayout;
    PageEd = new QSpinBox(this);
    PageEd->setObjectName(QStringLiteral("PageEd"));
    // The page spin box allows 1 to 10000; zoom runs from 10 to 300 percent in steps of 5 with a
    // default of 30, and the zoom value is kept in the window state.
    PageEd->setRange(1, 10000);
    SeitenLabel = new QLabel(this);
    ZoomEd = new QSpinBox(this);
    ZoomEd->setObjectName(QStringLiteral("ZoomEd"));
    ZoomEd->setRange(10, 300);
    ZoomEd->setSingleStep(5);
    ZoomEd->setValue(30);
    WindowStateStorage::keep(ZoomEd);
    previewRow->addWidget(new QLabel(tr_(QStringLiteral("Seite:")), this));
    previewRow->addWidget(PageEd);
    previewRow->addWidget(SeitenLabel);
    previewRow->addWidget(new QLabel(tr_(QStringLiteral("Zoom in %:")), this));
    previewRow->addWidget(ZoomEd);
    previewRow->addStretch();
    layout->addLayout(previewRow);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    PaintBox1 = new QWidget;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setFocusPolicy(Qt::ClickFocus);
    ScrollBox1->setWidget(PaintBox1);
    layout->addWidget(ScrollBox1, 1);
    // The paint box filter draws the page, and the viewport filter turns the wheel into vertical
    // scrolling.
    PaintBox1->installEventFilter(this);
    ScrollBox1->viewport()->installEventFilter(this);
    connect(PageEd, &QSpinBox::valueChanged, this, &TDocumentOutputPage::refresh);
    connect(ZoomEd, &QSpinBox::valueChanged, this, &TDocumentOutputPage::refresh);
    connect(ArtCombo, &QComboBox::currentIndexChanged, this, &TDocumentOutputPage::refresh);
    connect(BriefpapierCheck, &QCheckBox::toggled, this, &TDocumentOutputPage::refresh);
    // Sizes the paint box once for the initial printer page and zoom.
    refresh();
}

// Converts the printer page from printer dots to screen pixels and applies the zoom. Example: a
// width of 4960 dots at 600 dpi, a 96 dpi screen and zoom 30 give 4960 * 96 / 600 * 0.3 = 238.08,
// rounded to 238 pixels.
QSize TDocumentOutputPage::boxSize(int zoom) const
{
    const printing::PageGeometry paper = paperOf(*printer_);
    const double screenX = PaintBox1->logicalDpiX(), screenY = PaintBox1->logicalDpiY();
    return QSize(int(std::lround(paper.page.width * screenX / paper.dpiX * zoom / 100.0)),
                 int(std::lround(paper.page.height * screenY / paper.dpiY * zoom / 100.0)));
}

void TDocumentOutputPage::refresh()
{
    // The size only changes with the zoom or the paper, but update() is needed for page, kind and
    // letter-paper changes to repaint.
    PaintBox1->resize(boxSize(ZoomEd->value()));
    PaintBox1->update();
}

void TDocumentOutputPage::paintPage(QPainter &painter, QSize box)
{
    // The white fill comes first, so a missing document or an empty paper size still shows a blank
    // page, with the page count set to 0 and its label cleared.
    painter.fillRect(QRect(QPoint(0, 0), box), Qt::white);
    const printing::PageGeometry paper = paperOf(*printer_);
    const auto draw = drawing();
    if (!draw || paper.page.width <= 0 || paper.page.height <= 0) {
        pages_ = 0;
        SeitenLabel->clear();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Laid out in printer dots and only drawn smaller, so that the preview
    // breaks lines and pages where the printer does.
    painter.scale(double(box.width()) / paper.page.width, double(box.height()) / paper.page.height);
    printing::QtCanvas canvas(painter, paper.page, paper.dpiX, paper.dpiY);
    // The drawing routine answers the page count, which the label shows as "/ N" next to the page
    // editor.
    pages_ = (*draw)(canvas, PageEd->value(), false);
    SeitenLabel->setText(QStringLiteral("/ %1").arg(pages_));
}

QImage TDocumentOutputPage::pageImage()
{
    QImage image(PaintBox1->size(), QImage::Format_RGB32);
    // A pixel ratio of 1 makes one image pixel per paint box pixel, so the page is laid out as on
    // screen.
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    paintPage(painter, image.size());
    return image;
}

bool TDocumentOutputPage::eventFilter(QObject *watched, QEvent *event)
{
    // Paint events are consumed so the widget's own painting is skipped.
    if (watched == PaintBox1 && event->type() == QEvent::Paint) {
        QPainter painter(PaintBox1);
        paintPage(painter, PaintBox1->size());
        return true;
    }
    // Only while the paint box has focus, which it gets by a click; each wheel step scrolls 20
    // pixels up or down whatever the size of the delta.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel && PaintBox1->hasFocus()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() + (wheel->angleDelta().y() < 0 ? 20 : -20));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TDocumentOutputPage::~TDocumentOutputPage() = default;

QString TDocumentOutputPage::tr_(const QString &german) const
{
    return ws_.translator.translate(german);
}

sales::DocumentKind TDocumentOutputPage::kind() const
{
    // Clamped so that an empty combo (index -1) yields the first kind and no index can go past the
    // last kind.
    return sales::DocumentKind(std::clamp(ArtCombo->currentIndex(), 0, sales::kDocumentKindCount - 1));
}

std::optional<printing::PageDrawing> TDocumentOutputPage::drawing() const
{
    // Without a selected document there is nothing to draw, and every caller treats nullopt as "do
    // nothing".
    const sales::Document *selected = source_.document();
    if (!selected)
        return std::nullopt;
    // The routine keeps its own copy: the list may be re-read while a
    // preview is open.
    struct Job {
        sales::Document document;
        sales::DocumentSettings settings;
        sales::LayoutInput input;
    };
    // Document and settings are copied into the heap job, and the input pointers are set
    // afterwards so they point at those copies, not at the temporary; the shared_ptr keeps them
    // alive as long as any copy of the returned drawing.
    auto job = std::make_shared<Job>(Job{*selected, source_.settings(), {}});
    job->input.document = &job->document;
    job->input.settings = &job->settings;
    job->input.kind = kind();
    job->input.ownLetterPaper = BriefpapierCheck->isChecked();
    // The logo is loaded once per drawing() call, not for each page drawn.
    job->input.logo = sales::loadLogo(job->settings);
    // The workspace is captured by reference, so it must outlive every drawing handed out.
    app::Workspace &ws = ws_;
    return printing::PageDrawing([job, &ws](printing::Canvas &canvas, int page, bool printing) {
        return sales::drawDocument(canvas, job->input, ws.translator, ws.format, page, printing);
    });
}

QString TDocumentOutputPage::proposedFileName() const
{
    const sales::Document *selected = source_.document();
    // An empty name when no document is selected.
    return selected ? sales::proposedPdfName(*selected, source_.settings()) : QString();
}

// Answers false without a document, or when the PDF could not be written, in which case the user
// is told; on success the file may be opened afterwards.
bool TDocumentOutputPage::writePdf(const QString &path)
{
    const auto draw = drawing();
    if (!draw)
        return false;
    if (!printing::printToPdf(path, paper(), *draw)) {
        ws_.prompter->inform({0, tr_(QStringLiteral("Konnte PDF-Datei nicht erstellen!")), {}, base::Icon::Information});
        return false;
    }
    showWrittenPdf(path);
    return true;
}

printing::PageGeometry TDocumentOutputPage::paper() const
{
    return paperOf(*printer_);
}

void TDocumentOutputPage::showWrittenPdf(const QString &path)
{
    // Opens the file only when "PDF Datei nach Speichern anzeigen" is checked and an opener is
    // set.
    if (PdfAnzeigenCheck->isChecked() && openFile)
        openFile(path);
}

void TDocumentOutputPage::VorschauBtnClick()
{
    const auto draw = drawing();
    if (!draw)
        return;
    // The preview gets the current paper geometry and its own copy of the drawing, and runs
    // modally.
    TPrintPreviewForm preview(paperOf(*printer_), *draw, ws_.translator, this);
    preview.exec();
}

void TDocumentOutputPage::DruckenBtnClick()
{
    // Without a document there is nothing to send: no empty job.
    const auto draw = drawing();
    if (!draw)
        return;
    // The print dialog edits printer_ itself, so the choices stay in effect for later printing,
    // previews and page sizes.
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(*printer_, ws_.translator.message(143), *draw, ws_.translator, this);
}

void TDocumentOutputPage::DruckerEinrichtenBtnClick()
{
    // Page setup also changes printer_, whose paper the preview size, printing and PDF export
    // read.
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.exec();
}

// Returns early without a document, so no save dialog appears when there is nothing to write.
void TDocumentOutputPage::PdfBtnClick()
{
    if (!source_.document())
        return;
    QString path = QFileDialog::getSaveFileName(this, QString(), proposedFileName(),
                                                tr_(QStringLiteral("PDF Dateien (*.pdf)")));
    if (path.isEmpty())
        return;
    // The check ignores case: "Rechnung" becomes "Rechnung.pdf", while "A.PDF" is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    writePdf(path);
}

}  // namespace morvane::ui
