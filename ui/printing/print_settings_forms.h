#pragma once

#include "ui/base/settings_dialog.h"

#include "core/printing/print_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// The shared print settings as the settings windows below keep them, per
// user in the window-state file.
class PrintSettingsStore {
public:
    static printing::PrintSettings load();
    static void save(const printing::PrintSettings &settings);
};

// The system's font dialog on a print font; false when it was cancelled.
bool choosePrintFont(QWidget *parent, printing::Font &font);

// "Schriftart für den Druck...": the font dialog for the table text of the
// printouts; the choice is kept with the other print settings.
bool FontForPrinting(QWidget *parent);

// The common shape of the four windows: they read the stored settings when
// shown, and OK stores them again; they have no other effect.
class PrintSettingsForm : public SettingsDialog {
    Q_OBJECT
public:
    // Shows the window modally; true when OK stored the values.
    bool edit();

protected:
    using SettingsDialog::SettingsDialog;
    virtual void showSettings(const printing::PrintSettings &settings) = 0;
    virtual void takeSettings(printing::PrintSettings &settings) const = 0;
};

// "Druckrand einstellen..."
class TDruckRandForm final : public PrintSettingsForm {
    Q_OBJECT
public:
    explicit TDruckRandForm(i18n::Translator &translator, QWidget *parent = nullptr);

private:
    void showSettings(const printing::PrintSettings &s) override;
    void takeSettings(printing::PrintSettings &s) const override;
    QSpinBox *DruckRandEd;
};

// "Druckrand..." of every table printout's window: the one margin window of
// the program (under the topmost window `from` belongs to), or one made for
// this use when `from` is shown on its own. True when OK stored the margin.
bool editMargin(QWidget *from, i18n::Translator &translator);

// "Spaltenbreite..."
class TSpaltenBreiteForm final : public PrintSettingsForm {
    Q_OBJECT
public:
    explicit TSpaltenBreiteForm(i18n::Translator &translator, QWidget *parent = nullptr);

private:
    void showSettings(const printing::PrintSettings &s) override;
    void takeSettings(printing::PrintSettings &s) const override;
    QCheckBox *SetMaxColWidthEd;
    QSpinBox *MaxColWidthEd;
    QCheckBox *LimitTableWidthCheck;
};

// "Größe der Bilder"
class TPicSizeForm final : public PrintSettingsForm {
    Q_OBJECT
public:
    explicit TPicSizeForm(i18n::Translator &translator, QWidget *parent = nullptr);

private:
    void showSettings(const printing::PrintSettings &s) override;
    void takeSettings(printing::PrintSettings &s) const override;
    QSpinBox *MaxWidthEd;
    QSpinBox *MaxHeightEd;
};

// "Barcode Einstellungen"
class TBarcodeSettingsForm : public PrintSettingsForm {
    Q_OBJECT
public:
    explicit TBarcodeSettingsForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void SchriftartBtnClick();

protected:
    // Without `chooseType` the symbology is neither shown nor stored.
    TBarcodeSettingsForm(const char *name, bool chooseType, i18n::Translator &translator, QWidget *parent);

private:
    bool chooseType_ = true;
    void showSettings(const printing::PrintSettings &s) override;
    void takeSettings(printing::PrintSettings &s) const override;
    QSpinBox *MaxWidthEd;
    QSpinBox *MaxHeightEd;
    QComboBox *BarCodeType;
    QCheckBox *PrintBarcodeAsPic;
    QCheckBox *AutoSizeCheck;
    printing::Font font_;
};

}  // namespace morvane::ui
