#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace morvane::ui {

class ArticleChooser;
class TMainForm;

// "Lieferscheine erfassen": books received goods one article at a time with
// the delivery-note date, supplier and batch number typed into the window.
// Shown again after each booking until "Abbrechen".
class TLieferscheineForm final : public QDialog {
    Q_OBJECT
public:
    explicit TLieferscheineForm(TMainForm &main);

    // The modal loop of the menu item.
    void run();
    // One "Buchen": the chosen article as a receipt with the window's values.
    void book();

    QDateEdit *DatumEd;
    QDoubleSpinBox *MengeEd;
    QLineEdit *LieferantEd;
    QLineEdit *ChargeEd;
    QCheckBox *EnterBuchtCheck;
    QPushButton *BuchenBtn;
    ArticleChooser *chooser;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TMainForm &main_;
};

// "Lieferscheine erfassen..." in the main menu.
void installDeliveryCaptureWindow(TMainForm &form);

}  // namespace morvane::ui
