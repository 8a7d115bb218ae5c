#pragma once

#include "core/printing/label_layout.h"
#include "core/printing/page_drawing.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPrinter;
class QSpinBox;

namespace morvane::app {
class Workspace;
}
namespace morvane::barcode {
class TEan;
}

namespace morvane::ui {

class TZusatzTexteForm;
class TZusatzTexte2Form;
class TZusatzBilderForm;
class TZusatzBarcodeForm;

// "Barcode drucken": the label settings, their preview control and the
// label run. Labels print on the printer of slot "printer1"; the printer
// given is switched to it for the run and back to "printer0" afterwards,
// whatever happened.
class TDruckenForm : public QDialog {
    Q_OBJECT
public:
    TDruckenForm(app::Workspace &ws, QPrinter &printer, QWidget *parent = nullptr);
    ~TDruckenForm() override;

    // DruckeBarCode: the labels of a job. With `showdialog` the window opens
    // (with the first item's barcode) and printing follows its OK; without,
    // the labels print at once with the stored settings. True when printed.
    bool DruckeBarCode(const printing::LabelJob &job, bool showdialog);

    printing::LabelSettings settings() const;
    void setSettings(const printing::LabelSettings &settings);
    // The job as it prints now: a single-article run prints the text of the
    // preview control, as typed and completed.
    printing::LabelJob currentJob() const;
    printing::PageDrawing drawing() const;
    barcode::TEan *preview() const { return Ean1; }
    // What the last run could not draw ("the picture ... cannot be read").
    const printing::LabelRunReport &lastReport() const { return *report_; }
    // Messages for the user; a message box unless replaced (tests).
    std::function<void(const QString &)> showMessage;

    void DruckvorschauBtnClick();
    void DruckereinrichtenBtnClick();
    void OeffnenClick();
    void SpeichernunterClick();
    // Opening and saving settings files without asking for the name.
    bool openSettingsFile(const QString &path);
    bool saveSettingsFile(const QString &path);
    bool printLabels();
    bool PdfBtnClick();
    bool savePdf(const QString &path);

private:
    void BarCodeTypeChange();
    void BarcodeEdChange();
    void previewOptionsChange();
    void editSub(class LabelSubForm &form);
    void reportPictures();

    app::Workspace &ws_;
    QPrinter &printer_;
    printing::LabelJob job_;
    printing::LabelSettings hidden_;  // the values of the sub-windows and fonts
    std::shared_ptr<printing::LabelRunReport> report_;
    bool applying_ = false;

    QSpinBox *Anzahl;
    QDoubleSpinBox *randed;
    QDoubleSpinBox *randyed;
    QDoubleSpinBox *abstandx;
    QDoubleSpinBox *abstandy;
    QSpinBox *problatt;
    QSpinBox *problattnebeneinander;
    QDoubleSpinBox *breited;
    QDoubleSpinBox *hoched;
    QDoubleSpinBox *DPIEd;
    QDoubleSpinBox *RandinmmEd;
    QLineEdit *BarcodeEd;
    QComboBox *BarCodeType;
    QSpinBox *sprungEd;
    QLineEdit *Edit1;
    QDoubleSpinBox *zRandLEd;
    QDoubleSpinBox *zRandOEd;
    QCheckBox *BarcodezentriertCheck;
    QCheckBox *AutoSizeCheck;
    QCheckBox *FillCaptionwithDescCheck;
    QCheckBox *StartStopCheck;
    QCheckBox *AllowOnlySaveWidths;
    QCheckBox *TextUmbrechenCheck;
    QCheckBox *CutTextCheck;
    barcode::TEan *Ean1;
    TZusatzTexteForm *ZusatzTexteForm;
    TZusatzTexte2Form *ZusatzTexte2Form;
    TZusatzBilderForm *ZusatzBilderForm;
    TZusatzBarcodeForm *ZusatzBarcodeForm;
};

}  // namespace morvane::ui
