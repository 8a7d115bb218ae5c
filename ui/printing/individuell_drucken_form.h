#pragma once

#include "core/app/workspace.h"
#include "core/printing/article_list_job.h"
#include "core/printing/page_drawing.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;

namespace morvane::ui {

// "Individuell drucken": the article list printout with its columns,
// heading, filters and settings windows; OK prints on the general printer.
class TIndividuellDruckenForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumnBoxes = 41;

    TIndividuellDruckenForm(app::Workspace &ws, QPrinter &printer, QWidget *parent = nullptr);

    // Before showing: the filter lists from the current list, keeping the
    // chosen positions, and the rows chosen in the article list.
    void prepare(std::vector<bool> chosenRows);
    // While set, only the chosen rows print, whatever the check box says.
    void setPrintSelected(bool on) { setprintselected_ = on; }
    bool printSelected() const { return setprintselected_; }

    printing::ArticleListSettings settings() const;
    printing::PageDrawing drawing() const;
    QCheckBox *columnBox(int index) const { return columnBoxes_[std::size_t(index)]; }

    void PintBtnClick();
    void VorschauBtnClick();
    void PdfBtnClick();
    void PicSizeBtnClick();
    void BarcodeSettingsBtnClick();
    void SortColumnsBtnClick();
    void DruckereinrichtenClick();
    void FontForPrintingBtnClick();
    void SpaltenBreiteBtnClick();
    void DruckRandBtnClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    app::Workspace &ws_;
    QPrinter &printer_;
    printing::ChosenArticles chosen_;
    bool setprintselected_ = false;
    QString keptCategory_;

    QLineEdit *Edit1;
    QCheckBox *AddDateCheck;
    QCheckBox *FilterCheck;
    QLineEdit *ArtNrVonEd;
    QLineEdit *ArtNrBisEd;
    QCheckBox *FilterBarcode;
    QCheckBox *FilterKatDruckCheck;
    QComboBox *ComboBox1;
    QCheckBox *FilterLagerDruckCheck;
    QComboBox *ComboBox2;
    QCheckBox *PrintSelectedCheck;
    QCheckBox *GridLinesCheck;
    QCheckBox *ShowBestandOfDayCheck;
    QLineEdit *DateEdit1;
    QCheckBox *TraceLieferDatumCheck;
    std::array<QCheckBox *, kColumnBoxes> columnBoxes_{};
};

// "Artikel auswählen und drucken...": the rows checked in a list of all
// articles; nothing when cancelled.
std::optional<std::vector<bool>> chooseRowsToPrint(app::Workspace &ws, QWidget *parent);

}  // namespace morvane::ui
