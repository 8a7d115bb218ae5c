#pragma once

#include "core/printing/page_drawing.h"
#include "core/sales/document_layout.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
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

    void VorschauBtnClick();
    void DruckenBtnClick();
    void DruckerEinrichtenBtnClick();
    void PdfBtnClick();

    QComboBox *ArtCombo = nullptr;
    QCheckBox *PdfAnzeigenCheck = nullptr;
    // Not kept in the documents file: it holds for this window's printouts.
    QCheckBox *BriefpapierCheck = nullptr;
    // Tests replace the viewer.
    std::function<void(const QString &)> openFile;

private:
    QString tr_(const QString &german) const;

    app::Workspace &ws_;
    Source source_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace morvane::ui
