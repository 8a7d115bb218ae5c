#pragma once

#include "core/sales/delivery_rows.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace morvane::ui {

class TMainForm;
class TRechnungsForm;

// "Lieferschein drucken": collects scanned articles, prints them with the
// next delivery-note number, books them or hands them to the document
// window. Every rule lives in the core; the window shows the rows.
class TLieferscheinDruckenForm : public QDialog {
    Q_OBJECT

public:
    TLieferscheinDruckenForm(TMainForm &main, TRechnungsForm *documents);

    sales::DeliveryRows &rows() { return rows_; }
    // The scan box ended with Enter.
    void scanEntered(const QString &text);
    void printClick();
    void bookClick();
    void handOverClick();
    void clearClick();

private:
    void showRows();

    TMainForm &main_;
    TRechnungsForm *documents_;
    sales::DeliveryRows rows_{sales::DeliveryKind::DeliveryNote};
    QLineEdit *scan_ = nullptr;
    QDoubleSpinBox *quantity_ = nullptr;
    QRadioButton *decrease_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QLabel *sum_ = nullptr;
};

// The menu item "Lieferschein drucken..." (F3) and the main window's button.
void installDeliveryNoteWindow(TMainForm &form, TRechnungsForm *documents);

}  // namespace morvane::ui
