#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

namespace morvane::ui {

// "Freien Barcode eintragen": which kind of EAN to give.
class TFreierBarcodeForm final : public QDialog {
    Q_OBJECT
public:
    explicit TFreierBarcodeForm(QWidget *parent = nullptr);
    // True for EAN 8; EAN 13 is preselected each time the window opens.
    bool ean8() const;
    int exec() override;

    QRadioButton *EAN13Radio, *EAN8Radio;
};

// "Freien Barcode eintragen, erste Stellen vorgeben...": the digits the new
// barcode begins with.
class TBarcodeErsteStellenForm final : public QDialog {
    Q_OBJECT
public:
    explicit TBarcodeErsteStellenForm(QWidget *parent = nullptr);
    QString prefix() const;

    QLineEdit *ErsteStellenEd;
};

// "MwSt. Satz voreinstellen...": the VAT rate new articles start with.
class TMwstDefaultForm final : public QDialog {
    Q_OBJECT
public:
    explicit TMwstDefaultForm(QWidget *parent = nullptr);
    void setRate(double percent);
    double rate() const;

    QDoubleSpinBox *MwstEd;
};

}  // namespace morvane::ui
