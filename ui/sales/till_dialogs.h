#pragma once

#include "core/base/decimal.h"
#include "core/base/format_settings.h"
#include "core/printing/canvas.h"
#include "core/sales/till_receipt_print.h"
#include "core/sales/till_sale.h"
#include "core/settings/options.h"
#include "ui/base/settings_dialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace morvane::app {
class ProcessLauncher;
}

namespace morvane::ui {

// Enter and space both end a scan in the box.
void onScanKeys(QLineEdit *box, std::function<void()> onScan);

// The scan field with its quantity box and two directions, as the till and
// the daily profit window show it; `onScan` runs for each scanned code.
struct ScanInputRow {
    QLineEdit *code = nullptr;         // "ArtNrEd"
    QDoubleSpinBox *quantity = nullptr;  // "MengeEd", 1 at the start
    QRadioButton *first = nullptr;     // checked at the start
    QRadioButton *second = nullptr;
};
struct NamedCaption {
    const char *objectName;
    const char *caption;  // German, translated here
};
ScanInputRow addScanInputRow(QWidget *owner, QBoxLayout *layout, i18n::Translator &translator, NamedCaption first,
                             NamedCaption second, std::function<void()> onScan);

// "Kassenbestand": the cash in the till, shown before the till opens.
class TKassenbestandForm final : public SettingsDialog {
    Q_OBJECT
public:
    TKassenbestandForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setBalance(base::Decimal balance);
    base::Decimal balance() const;
    QDoubleSpinBox *KassenbestandEd = nullptr;
};

// "Rabatt": a percentage of the total or an amount.
class TRabattForm final : public SettingsDialog {
    Q_OBJECT
public:
    TRabattForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void reset();
    bool isAmount() const;
    base::Decimal value() const;
    QRadioButton *ProzentRadio = nullptr;
    QRadioButton *BetragRadio = nullptr;
    QDoubleSpinBox *ProzentEd = nullptr;
    QDoubleSpinBox *BetragEd = nullptr;
};

// "Bezahlter Betrag": what the customer paid, and how.
class TBezahlterBetragEd final : public SettingsDialog {
    Q_OBJECT
public:
    TBezahlterBetragEd(i18n::Translator &translator, QWidget *parent = nullptr);
    void setPaid(base::Decimal paid);
    base::Decimal paid() const;
    sales::PaymentKind payment() const;
    QDoubleSpinBox *BetragEd = nullptr;
    QComboBox *ZahlungsartCombo = nullptr;
};

// "Wechselgeld": the change, and whether a receipt is wanted.
class TWechselGeldForm final : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancel = 0, PrintReceipt = 1, WithoutReceipt = 2 };
    TWechselGeldForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setChange(const QString &text);
    QLabel *WechselgeldLabel = nullptr;
    QCheckBox *KundeCheck = nullptr;
    QCheckBox *KostenstelleCheck = nullptr;
    QPushButton *BonBtn = nullptr;
    QPushButton *OkBtn = nullptr;
};

// "Preis ändern": price per piece, quantity and sum of one row.
class TPreisaendernForm final : public SettingsDialog {
    Q_OBJECT
public:
    TPreisaendernForm(i18n::Translator &translator, const base::FormatSettings &format, QWidget *parent = nullptr);
    void setRow(const sales::TillRow &row);
    std::optional<base::Decimal> unitPrice() const;
    std::optional<base::Decimal> quantity() const;
    std::optional<base::Decimal> sum() const;
    // The sum was typed last: the price follows from it.
    bool sumTyped() const { return sumTyped_; }
    QLineEdit *PreisEd = nullptr;
    QLineEdit *MengeEd = nullptr;
    QLineEdit *SummeEd = nullptr;

private:
    void priceOrQuantityEdited();
    void sumEdited();
    const base::FormatSettings &format_;
    bool sumTyped_ = false;
};

// "Kassenbon Einstellungen": number, texts and switches of the receipt.
class TKassenbonForm final : public SettingsDialog {
    Q_OBJECT
public:
    TKassenbonForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void load(const settings::Options &options, quint32 number);
    void store(settings::Options &options) const;
    double number() const;
    QDoubleSpinBox *NummerEd = nullptr;
    QPlainTextEdit *KopfMemo = nullptr;
    QPlainTextEdit *FussMemo = nullptr;
    QLineEdit *WaehrungEd = nullptr;
    QCheckBox *ZahlungsartCheck = nullptr;
    QCheckBox *BenutzerCheck = nullptr;
    QCheckBox *NichtAbfragenCheck = nullptr;
    QCheckBox *BezahltCheck = nullptr;
    QCheckBox *MwstCheck = nullptr;
    QCheckBox *SpaltenCheck = nullptr;
};

// "Kassenbon drucken": the receipt as it will be issued, its printing and
// saving. Closing it with "Nächster Kunde" (accept) completes the sale.
class TPrintBonForm final : public QDialog {
    Q_OBJECT
public:
    TPrintBonForm(i18n::Translator &translator, QPrinter &printer, QWidget *parent = nullptr);
    void setReceipt(const QStringList &lines, const QString &proposedPath);
    printing::Font receiptFont() const { return font_; }
    void setReceiptFont(const printing::Font &font);
    sales::ReceiptPaper paper() const;
    bool autoSave() const;
    void setAutoSave(bool on);

    void DruckenBtnClick();
    void SpeichernBtnClick();
    void NaechsterBtnClick();
    void DruckenNaechsterBtnClick();
    // Replaced by tests: the print itself.
    std::function<bool(const QString &title, const printing::PageDrawing &draw)> print;
    // Replaced by tests: the file name "Bon speichern..." asks for.
    std::function<QString(const QString &proposed)> askFileName;
    // Starts the command program; replaced by tests.
    app::ProcessLauncher *launcher = nullptr;

    QPlainTextEdit *BonMemo = nullptr;
    QCheckBox *BreiteCheck = nullptr;
    QCheckBox *RandCheck = nullptr;
    QCheckBox *SpeichernCheck = nullptr;
    QLineEdit *KommandoEd = nullptr;

protected:
    void done(int result) override;

private:
    i18n::Translator &translator_;
    QPrinter &printer_;
    std::unique_ptr<app::ProcessLauncher> defaultLauncher_;
    QStringList lines_;
    QString proposedPath_;
    printing::Font font_;
};

}  // namespace morvane::ui
