#pragma once

#include "core/printing/label_layout.h"

#include <QObject>

#include <functional>

class QMainWindow;
class QPrinter;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

class TBuchungForm;
class TDruckenForm;
class TNeuerArtikelForm;
class TVerschiedeneBarcodesForm;

// The label functions of the main window: "Barcode drucken" (F6), the
// popup's four label items, "Verschiedene Barcodes drucken..." and the
// labels other windows ask for. Each takes what it prints from the article
// at the moment it is chosen, so a list read again while the settings
// window is open changes nothing.
class LabelActions : public QObject {
    Q_OBJECT
public:
    // `selectedRow` answers the selected row of the article list, -1 for none.
    LabelActions(QMainWindow &window, app::Workspace &ws, QPrinter &printer, std::function<int()> selectedRow);

    // The labels of one article with its barcode (`barcode` replaces the
    // article's own when given), and a booked quantity when there is one.
    // The settings window opens first with `showdialog`. This is what the
    // automatic label after an issue calls.
    bool printArticleLabel(const articles::Article &article, bool showdialog, const QString &bookedQuantity = {},
                           const std::optional<QString> &barcode = std::nullopt);
    bool printLabels(const printing::LabelJob &job, bool showdialog);

    // The article dialog's two "Barcode drucken..." buttons and the
    // journal's "Barcode mit Menge drucken...".
    void wireArticleDialog(TNeuerArtikelForm &dialog);
    void wireJournal(TBuchungForm &journal);

    void printSelected(printing::LabelBarcodeField field);
    void VerschiedeneBarcodesdrucken1Click();

    TDruckenForm *DruckenForm();
    TVerschiedeneBarcodesForm *VerschiedeneBarcodesForm();

private:
    QMainWindow &window_;
    app::Workspace &ws_;
    QPrinter &printer_;
    std::function<int()> selectedRow_;
    TDruckenForm *drucken_ = nullptr;
    TVerschiedeneBarcodesForm *verschiedene_ = nullptr;
};

}  // namespace morvane::ui
