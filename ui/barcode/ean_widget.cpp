/*
 * Wraps one TCustomEAN in a widget. The core object's change callbacks, set in the constructor,
 * resize and repaint the widget and re-emit the change as Qt signals. Every output (screen, image,
 * clipboard, PDF, picture file) goes through the same PrintToCanvas call with a rectangle of the
 * target's size. INI saving and loading share IniFileName, so the file dialog appears only while
 * that name is empty and later calls reuse it together with IniSection. A double click runs
 * OnDblClick if set, otherwise a modal editor on this control unless DisableEditor is set.
 */
#include "ui/barcode/ean_widget.h"

#include "core/barcode/barcode_ini.h"
#include "core/printing/pdf_canvas.h"
#include "core/printing/picture_writer.h"
#include "ui/barcode/barcode_editor_form.h"
#include "ui/printing/qt_canvas.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>

namespace morvane::barcode {

TEan::TEan(QWidget *parent) : QWidget(parent)
{
    // fitWidth runs before update and the signal, so a code that needs more room widens the
    // control before the repaint is scheduled and before listeners react.
    ean_.OnChangeBarCode = [this] {
        fitWidth();
        update();
        emit barcodeChanged();
    };
    ean_.OnChangeTypCode = [this] {
        fitWidth();
        update();
        emit typeChanged();
    };
    // Messages from the barcode core appear in a box titled with the widget's window title.
    ean_.OnMessage = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
    // Starts at the preferred size: the barcode's minimum width plus 19 pixels, 80 pixels high.
    resize(sizeHint());
}

void TEan::setTypBarCode(TTypBarCode type)
{
    ean_.SetTypBarCode(type);
}

void TEan::setBarCode(const QString &text)
{
    ean_.SetBarCode(text);
    update();
}

QSize TEan::sizeHint() const
{
    // MinWidth cannot be called on a const TCustomEAN, so the const size hint casts constness away
    // to ask for it.
    auto &self = const_cast<TCustomEAN &>(ean_);
    return {self.MinWidth() + 19, 80};
}

QSize TEan::minimumSizeHint() const
{
    auto &self = const_cast<TCustomEAN &>(ean_);
    // Without AutoSize the layout may shrink the control to a single pixel; with it, never below
    // the barcode's minimum width.
    return {ean_.AutoSize ? self.MinWidth() : 1, 1};
}

void TEan::fitWidth()
{
    // Only grows the widget, never shrinks it; updateGeometry lets the layout pick up the changed
    // size hints in both cases.
    if (ean_.AutoSize && width() < ean_.MinWidth())
        resize(ean_.MinWidth(), height());
    updateGeometry();
}

void TEan::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    printing::QtCanvas canvas(painter);
    // The barcode is laid out over the whole client rectangle, so its drawing follows the widget's
    // current size.
    ean_.PrintToCanvas(canvas, {0, 0, width(), height()});
}

void TEan::mouseDoubleClickEvent(QMouseEvent *)
{
    if (OnDblClick) {
        OnDblClick();
        return;
    }
    if (ean_.DisableEditor)
        return;
    // The editor is modal and lives on the stack; the control passes itself both as the edited
    // target and as the dialog's parent.
    TBarcodeEditorForm editor(this, this);
    editor.exec();
}

QImage TEan::toImage()
{
    QImage image(size(), QImage::Format_RGB32);
    // QImage leaves new pixel data uninitialised, so the white fill gives every pixel the barcode
    // does not paint a defined background.
    image.fill(Qt::white);
    printing::QtCanvas canvas(image);
    ean_.PrintToCanvas(canvas, {0, 0, image.width(), image.height()});
    return image;
}

void TEan::CopyToClipboard()
{
    QGuiApplication::clipboard()->setImage(toImage());
}

bool TEan::SaveToFile(const QString &fileName)
{
    QString error;
    // Only the extension chooses the path, compared without case, so ".PDF" also goes to the PDF
    // canvas; everything else is written as pixels by PictureWriter.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        printing::PdfCanvas pdf;
        pdf.setPageSize({width(), height()});
        if (!pdf.beginDoc(fileName)) {
            error = QStringLiteral("Cannot create ") + fileName;
        } else {
            ean_.PrintToCanvas(pdf, {0, 0, width(), height()});
            // The result of endDoc tests false on failure and then carries the message copied into
            // error.
            if (const auto written = pdf.endDoc(); !written)
                error = written.error;
        }
    } else {
        // RGB888 holds 3 bytes per pixel, and copying row by row drops the padding Qt adds to
        // align scan lines: a 101-pixel row has 303 pixel bytes but a 304-byte scan line.
        const QImage image = toImage().convertToFormat(QImage::Format_RGB888);
        printing::Image picture;
        picture.width = image.width();
        picture.height = image.height();
        picture.rgb.reserve(std::size_t(image.width()) * std::size_t(image.height()) * 3);
        for (int y = 0; y < image.height(); ++y)
            picture.rgb.insert(picture.rgb.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 3);
        error = printing::PictureWriter::save(picture, fileName);
    }
    // An empty error string means success; any failure is shown in a box and returned as false.
    if (!error.isEmpty())
        QMessageBox::information(this, windowTitle(), error);
    return error.isEmpty();
}

bool TEan::SaveAsBitmap()
{
    return SaveAsFile(QStringLiteral("Bitmap file (*.bmp)"), QStringLiteral("bmp"));
}

bool TEan::SaveAsFile(const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(this, {}, {}, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling the dialog or choosing no file returns false without saving.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveToFile(dialog.selectedFiles().constFirst());
}

bool TEan::SaveToIni()
{
    return SaveToIni(ean_);
}

bool TEan::SaveToIni(const TCustomEAN &settings)
{
    // Once a name is chosen it is kept, so later saves and loads go to the same file without
    // asking.
    if (IniFileName.isEmpty()) {
        IniFileName = QFileDialog::getSaveFileName(this, {}, {}, QStringLiteral("INI (*.ini)"));
        if (IniFileName.isEmpty())
            return false;
        // A name without extension gets ".ini" appended; "a.b" keeps its own extension.
        if (QFileInfo(IniFileName).suffix().isEmpty())
            IniFileName += QStringLiteral(".ini");
    }
    const IniResult r = SaveToIniFile(settings, IniFileName, IniSection);
    if (!r.ok)
        QMessageBox::critical(this, windowTitle(), r.error);
    return r.ok;
}

bool TEan::LoadFromIni()
{
    const bool ok = LoadFromIni(ean_);
    // fitWidth and update run whether or not the load succeeded.
    fitWidth();
    update();
    return ok;
}

bool TEan::LoadFromIni(TCustomEAN &settings)
{
    if (IniFileName.isEmpty()) {
        // Unlike saving, loading appends no ".ini" to the chosen name.
        IniFileName = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("INI (*.ini)"));
        if (IniFileName.isEmpty())
            return false;
    }
    const IniResult r = LoadFromIniFile(settings, IniFileName, IniSection);
    if (!r.ok)
        QMessageBox::critical(this, windowTitle(), r.error);
    return r.ok;
}

}  // namespace morvane::barcode
