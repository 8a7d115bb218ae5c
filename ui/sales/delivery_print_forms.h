#pragma once

#include "core/sales/delivery_print.h"
#include "ui/base/settings_dialog.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QSpinBox;

namespace morvane::dbase {
class Table;
}

namespace morvane::ui {

// "Logo": the image printed above a delivery note and its width.
class TLogoForm final : public SettingsDialog {
    Q_OBJECT
public:
    TLogoForm(i18n::Translator &translator, QWidget *parent = nullptr);
    QLineEdit *DateinameEd;
    QDoubleSpinBox *BreiteEd;
};

// Buttons the two print dialogs share: "Barcode Einstellungen..." and
// "Drucker einrichten...", and "Drucken" in place of OK.
class DeliveryPrintDialog : public SettingsDialog {
    Q_OBJECT
public:
    // The printer "Drucker einrichten..." sets up.
    QPrinter *printer = nullptr;

protected:
    using SettingsDialog::SettingsDialog;
    // Adds the shared buttons, then OK ("Drucken") and "Abbrechen"; the
    // window's stored controls are read back now.
    void finishPrintDialog(QLayout *controls, QLayout *extraButtons = nullptr);
    // The stored print margin and fonts.
    static void takePrintSettings(sales::DeliveryPrintSettings &s);
    QCheckBox *columnCheck(const char *caption, int index, bool on);
    std::vector<QCheckBox *> columns_;
};

// "Lieferschein drucken": what a delivery note or goods receipt prints.
// Everything but the customer, the date and the number is kept between
// runs; the number lives in "liefernr.dat".
class TLieferDruckForm final : public DeliveryPrintDialog {
    Q_OBJECT
public:
    TLieferDruckForm(i18n::Translator &translator, QWidget *parent = nullptr);

    // Before showing: the customer emptied, the date today, the number taken
    // (hidden for a goods receipt, which has none).
    void prepare(const QDate &today, const std::optional<sales::DeliveryNumber> &taken);
    sales::DeliveryPrintSettings settings() const;
    // The number and prefix as the user left them; equal to the taken ones
    // unless edited.
    sales::DeliveryNumber number() const;

    // The customer table positioned on the customer to take over; nullptr
    // when cancelled. Set by the main window.
    std::function<const dbase::Table *()> pickCustomer;
    void KundeUebernehmenBtnClick();

    QLineEdit *UeberschriftEd;
    QCheckBox *DatumCheck;
    QDateEdit *DatumEd;
    QLineEdit *WaehrungEd;
    QLineEdit *KundenLabelEd;
    QPlainTextEdit *KundeMemo;
    QPlainTextEdit *AnfangMemo;
    QPlainTextEdit *EndeMemo;
    QCheckBox *KundeZuerstCheck;
    QCheckBox *NummerCheck;
    QLineEdit *PrefixEd;
    QSpinBox *NummerEd;
    TLogoForm *LogoForm;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool numbering_ = true;
};

// "Packliste drucken...": heading, texts and columns of a packing list.
class TPrintPackliistForm final : public DeliveryPrintDialog {
    Q_OBJECT
public:
    TPrintPackliistForm(i18n::Translator &translator, QWidget *parent = nullptr);
    sales::DeliveryPrintSettings settings() const;

    QLineEdit *UeberschriftEd;
    QPlainTextEdit *AnfangMemo;
    QPlainTextEdit *EndeMemo;
};

}  // namespace morvane::ui
