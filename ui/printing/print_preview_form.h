#pragma once

#include "core/printing/page_drawing.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;
class QSpinBox;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// "Druckvorschau": one page of a printout, laid out at the printer's
// resolution by the printout's own routine and drawn scaled onto the screen,
// so its line and page breaks are the printer's. Every printout with a
// preview shows it in this window.
class TPrintPreviewForm : public QDialog {
    Q_OBJECT
public:
    TPrintPreviewForm(const printing::PageGeometry &paper, printing::PageDrawing draw, i18n::Translator &translator,
                      QWidget *parent = nullptr);

    int page() const;
    int zoom() const;
    // Pages of the whole printout, as the last drawing counted them.
    int pageCount() const { return pages_; }
    const printing::PageGeometry &paper() const { return paper_; }

    // The paint box's size for a zoom in percent at the screen's resolution.
    QSize boxSize(int zoom) const;
    // The shown page as the screen shows it, for tests and screenshots.
    QImage pageImage();

    void PageEdChange();
    void ZoomEdChange();
    void PdfBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintPage(QPainter &painter, QSize box);

    printing::PageGeometry paper_;
    printing::PageDrawing draw_;
    i18n::Translator &translator_;
    int pages_ = 1;

    QSpinBox *PageEd;
    QSpinBox *ZoomEd;
    QLabel *SeitenLabel;
    QScrollArea *ScrollBox1;
    QWidget *PaintBox1;
};

}  // namespace morvane::ui
