#pragma once

#include "core/barcode/custom_ean.h"

#include <QWidget>

#include <functional>

namespace morvane::barcode {

// The barcode control on screen: paints its TCustomEAN into the client area,
// opens the editor on a double click and keeps its settings in INI files.
class TEan : public QWidget {
    Q_OBJECT
public:
    explicit TEan(QWidget *parent = nullptr);

    TCustomEAN &ean() { return ean_; }
    const TCustomEAN &ean() const { return ean_; }

    // Type first, then text (a type change loads the type's sample).
    void setTypBarCode(TTypBarCode type);
    void setBarCode(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The control drawn at its size, for the clipboard and picture files.
    QImage toImage();
    void CopyToClipboard();
    // By the extension: ".bmp", ".png", ".jpg"/".jpeg" pictures, or ".pdf",
    // a page of the control's size in points that keeps the bars as
    // vectors (where metafiles were used elsewhere). Anything else (".wmf",
    // ".emf", ".gif") is refused with a message; false on any failure.
    bool SaveToFile(const QString &fileName);
    // Ask for a file name, then SaveToFile.
    bool SaveAsBitmap();
    bool SaveAsFile(const QString &filter, const QString &defaultSuffix);

    QString IniFileName;
    QString IniSection = QStringLiteral("Barcode");
    // Ask for a file when IniFileName is empty.
    bool SaveToIni();
    // Writes these settings instead of the control's own (the editor saves
    // what it shows without applying it).
    bool SaveToIni(const TCustomEAN &settings);
    bool LoadFromIni();
    // Reads the file into these settings instead of the control's own.
    bool LoadFromIni(TCustomEAN &settings);

    // Replaces the editor on a double click.
    std::function<void()> OnDblClick;

signals:
    void barcodeChanged();
    void typeChanged();

public:
    // With AutoSize, at least MinWidth wide.
    void fitWidth();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:

    TCustomEAN ean_;
};

}  // namespace morvane::barcode
