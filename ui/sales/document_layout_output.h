#pragma once

#include "core/printing/page_drawing.h"
#include "core/sales/document_layout.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPainter;
class QScrollArea;
class QSpinBox;
class QPrinter;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

// "Rechnung Drucken/PDF Ausgabe": the selected document printed, previewed
// or written as PDF as the kind chosen in ArtCombo.
class TDocumentOutputPage : public QWidget {
    Q_OBJECT
public:
    struct Source {
        // The selected document, nullptr when none.
        std::function<const sales::Document *()> document;
        std::function<const sales::DocumentSettings &()> settings;
    };

    TDocumentOutputPage(app::Workspace &ws, Source source, QWidget *parent = nullptr);
    ~TDocumentOutputPage() override;

    sales::DocumentKind kind() const;
    // The page routine for the document as it is now; nullopt without one.
    std::optional<printing::PageDrawing> drawing() const;
    // The file name the save dialog offers.
    QString proposedFileName() const;
    // Writes the PDF; a failure is reported and opens nothing.
    bool writePdf(const QString &path);
    // The printer's paper the pages are laid out on.
    printing::PageGeometry paper() const;
    // Opens a written PDF when "PDF Datei nach Speichern anzeigen" is on.
    void showWrittenPdf(const QString &path);

    // The preview box's size at a zoom, from the printer's paper and the
    // screen's resolution.
    QSize boxSize(int zoom) const;
    // The shown page as the preview paints it.
    QImage pageImage();
    // Pages of the document as the last preview counted them.
    int pageCount() const { return pages_; }
    // Repaints the preview: after the kind, the page, the zoom or the
    // selected document changed.
    void refresh();

    void VorschauBtnClick();
    void DruckenBtnClick();
    void DruckerEinrichtenBtnClick();
    void PdfBtnClick();

    QComboBox *ArtCombo = nullptr;
    QCheckBox *PdfAnzeigenCheck = nullptr;
    QSpinBox *PageEd = nullptr;
    QSpinBox *ZoomEd = nullptr;
    QLabel *SeitenLabel = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *PaintBox1 = nullptr;
    // Not kept in the documents file: it holds for this window's printouts.
    QCheckBox *BriefpapierCheck = nullptr;
    // Tests replace the viewer.
    std::function<void(const QString &)> openFile;
    // The row of output buttons, for the electronic invoice buttons.
    QHBoxLayout *buttonRow = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString tr_(const QString &german) const;
    void paintPage(QPainter &painter, QSize box);
    int pages_ = 0;

    app::Workspace &ws_;
    Source source_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace morvane::ui
