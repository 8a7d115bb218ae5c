#pragma once

#include "ui/base/settings_dialog.h"

#include "core/printing/label_settings.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// The sub-windows of "Barcode drucken": each shows its part of the label
// settings and takes it back on OK; they have no other effect.
class LabelSubForm : public SettingsDialog {
    Q_OBJECT
public:
    // Shows the window modally; true when OK took the values into `s`.
    bool edit(printing::LabelSettings &s);
    virtual void showSettings(const printing::LabelSettings &s) = 0;
    virtual void takeSettings(printing::LabelSettings &s) const = 0;

protected:
    using SettingsDialog::SettingsDialog;
};

// The controls of one label text: its switch, "An freie Position drucken"
// with the two offsets, and the prefix where the text has one.
struct LabelTextControls {
    int nr = 0;  // LabelTextNr
    QCheckBox *on = nullptr;
    QCheckBox *free = nullptr;
    QDoubleSpinBox *left = nullptr;
    QDoubleSpinBox *top = nullptr;
    QLineEdit *prefix = nullptr;
};

class LabelTextsForm : public LabelSubForm {
    Q_OBJECT
public:
    void showSettings(const printing::LabelSettings &s) override;
    void takeSettings(printing::LabelSettings &s) const override;

protected:
    LabelTextsForm(const char *name, const char *caption, i18n::Translator &translator, QWidget *parent);
    void addText(QLayout *layout, int nr, const char *caption, const char *prefixCaption);
    std::vector<LabelTextControls> texts_;
};

// "Zusätzliche Beschriftungen": texts 1 to 5 with the options of the
// article name and number and the free text.
class TZusatzTexteForm final : public LabelTextsForm {
    Q_OBJECT
public:
    explicit TZusatzTexteForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void showSettings(const printing::LabelSettings &s) override;
    void takeSettings(printing::LabelSettings &s) const override;

private:
    QCheckBox *NameLargerCheck;
    QCheckBox *NameInvertedCheck;
    QCheckBox *NumberLargerCheck;
    QCheckBox *NumberInvertedCheck;
    QLineEdit *FreeTextEd;
};

// "Zusätzliche Beschriftungen 2": texts 6 to 15.
class TZusatzTexte2Form final : public LabelTextsForm {
    Q_OBJECT
public:
    explicit TZusatzTexte2Form(i18n::Translator &translator, QWidget *parent = nullptr);
    void showSettings(const printing::LabelSettings &s) override;
    void takeSettings(printing::LabelSettings &s) const override;

private:
    QCheckBox *VKPreisCheck;
};

// "Zusätzliche Bilder"
class TZusatzBilderForm final : public LabelSubForm {
    Q_OBJECT
public:
    explicit TZusatzBilderForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void showSettings(const printing::LabelSettings &s) override;
    void takeSettings(printing::LabelSettings &s) const override;

private:
    QCheckBox *ArtikelbildCheck;
    QLineEdit *BildEd;
    QSpinBox *BildBreiteEd;
    QRadioButton *UnterBarcodeRadio;
    QRadioButton *FreiePositionRadio;
    QDoubleSpinBox *BildLinksEd;
    QDoubleSpinBox *BildObenEd;
    QCheckBox *HintergrundCheck;
    QLineEdit *HintergrundEd;
    QDoubleSpinBox *HintergrundBreiteEd;
};

// "Zusätzlicher Barcode..."
class TZusatzBarcodeForm final : public LabelSubForm {
    Q_OBJECT
public:
    explicit TZusatzBarcodeForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void showSettings(const printing::LabelSettings &s) override;
    void takeSettings(printing::LabelSettings &s) const override;

private:
    QCheckBox *ZusatzBarcodeCheck;
    QComboBox *BarCodeType;
    QLineEdit *BarcodeEd;
    QDoubleSpinBox *BreiteEd;
    QDoubleSpinBox *HoeheEd;
    QDoubleSpinBox *LinksEd;
    QDoubleSpinBox *ObenEd;
    QCheckBox *KlartextCheck;
};

// The display names of the label types 1 to 40, in list order.
void fillLabelTypeList(QComboBox *box);
QDoubleSpinBox *labelLength(QWidget *parent, const char *name, printing::LabelRange range);

}  // namespace morvane::ui
