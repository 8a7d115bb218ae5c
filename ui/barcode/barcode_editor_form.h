#pragma once

#include "core/barcode/custom_ean.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace morvane::barcode {

class TEan;

// The tool window that edits one barcode control; its buttons apply the
// settings to the control, or close without applying. Until then every
// change shows only in the window's own preview.
class TBarcodeEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TBarcodeEditorForm(TEan *target, QWidget *parent = nullptr);

    void ApplyBtnClick();
    // The control as it would be after Apply, without touching it.
    TCustomEAN settings() const;

private:
    struct CaptionControls {
        QCheckBox *visible = nullptr;
        QLineEdit *text = nullptr;
        QComboBox *alignment = nullptr;
        QCheckBox *autoCaption = nullptr;
        QCheckBox *autoSize = nullptr;
        QPushButton *fontBtn = nullptr;
        QLabel *fontLabel = nullptr;
        printing::Font font;
    };

    QWidget *captionPage(CaptionControls &c, const QString &prefix);
    QComboBox *colorCombo(const char *name);
    void TypComboChange();
    void loadFrom(const TCustomEAN &e);
    void applyTo(TCustomEAN &e) const;
    void updatePreview();
    void rebuildMaskBoxes();
    void showFonts();
    void saveAsPicture(const QString &filter, const QString &extension);

    TEan *target_;
    TEan *preview_;
    bool loading_ = false;
    // The type the window shows; may be one the list does not offer.
    TTypBarCode type_ = bcEan13;
    QComboBox *TypCombo;
    QLineEdit *BarCodeEd;
    QLabel *CharsLabel;
    QCheckBox *AddUpCheck;
    QComboBox *BackgroundColorCombo;
    QComboBox *LinesColorCombo;
    QCheckBox *TransparentCheck;
    QCheckBox *FontAutoSizeCheck;
    QPushButton *FontBtn;
    QLabel *FontLabel;
    printing::Font digitFont_;
    CaptionControls caption_;
    CaptionControls captionBottom_;
    QLineEdit *LabelMaskEd;
    QGridLayout *maskGrid_;
    std::vector<QCheckBox *> MaskChecks;
    QSpinBox *AngleEd;
    QSpinBox *WidthEd;
    QSpinBox *HeightEd;
    QCheckBox *StartStopCheck;
    QCheckBox *ShowLabelsCheck;
    QCheckBox *SecurityCheck;
};

}  // namespace morvane::barcode
