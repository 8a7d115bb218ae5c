/*
 * Declares the inventory print dialog. It holds references to the workspace, printer and inventory
 * rows it was built with, and makes its widgets and button handlers public.
 */
#pragma once

#include "core/app/workspace.h"
#include "core/booking/inventory_print.h"
#include "core/printing/page_drawing.h"
#include "ui/printing/kept_controls.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPrinter;

namespace morvane::ui {

// "Inventur drucken": heading, columns and options of the count list;
// OK prints it on the general printer, "Druckvorschau" shows it first.
class TInventurDruckenForm final : public QDialog {
    Q_OBJECT
public:
    // rows is kept by reference and not copied, so the caller's vector must live as long as the
    // dialog.
    TInventurDruckenForm(app::Workspace &ws, QPrinter &printer, const std::vector<booking::InventoryRow> &rows,
                         QString userName, QWidget *parent = nullptr);

    booking::InventoryPrintSettings settings() const;
    printing::PageDrawing drawing() const;

    void PrintBtnClick();
    void VorschauBtnClick();
    void PdfBtnClick();
    void DruckereinrichtenClick();
    void FontForPrintingBtnClick();
    void SpaltenBreiteBtnClick();
    void DruckRandBtnClick();

    QLineEdit *Edit1;
    QCheckBox *AddDateCheck;
    QCheckBox *GridLinesCheck;
    QCheckBox *UserCheck;
    // One box per print column, in the same index order as InventoryPrintSettings::columns.
    std::array<QCheckBox *, booking::InventoryPrintSettings::kColumns> columnBoxes{};

protected:
    // Saves the kept widget state each time the dialog is hidden.
    void hideEvent(QHideEvent *event) override;

private:
    KeptControls kept() const;

    app::Workspace &ws_;
    QPrinter &printer_;
    const std::vector<booking::InventoryRow> &rows_;
    QString userName_;
};

}  // namespace morvane::ui
