#pragma once

#include "core/articles/list_calculations.h"
#include "core/articles/list_changes.h"
#include "ui/base/settings_dialog.h"

#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace morvane::settings {
struct Options;
}

namespace morvane::ui {

// The column choices of the calculation windows list the field titles
// without the name column: choice k is field k.

// "Produkt aus zwei Spalten bilden": three rows, each result = factor x factor.
class TProduktBerechnenForm final : public SettingsDialog {
    Q_OBJECT
public:
    TProduktBerechnenForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setFieldTitles(const QStringList &titles);
    // The three rows as options.dat keeps them.
    void load(const settings::Options &options);
    void store(settings::Options &options) const;

    std::array<QComboBox *, 9> Combos{};  // result, factor 1, factor 2 of each row
    std::array<QCheckBox *, 3> ProduktCheck{};
};

// "Gesamtsumme bilden": one column.
class TSummeForm final : public SettingsDialog {
    Q_OBJECT
public:
    TSummeForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setFieldTitles(const QStringList &titles);
    int field() const;

    QComboBox *SpalteCombo;
};

// "Werte addieren".
class TWerteAddierenForm final : public SettingsDialog {
    Q_OBJECT
public:
    TWerteAddierenForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setFieldTitles(const QStringList &titles);
    void setRule(const articles::GroupSumRule &rule);
    articles::GroupSumRule rule() const;

    QComboBox *KeyCombo, *ValueCombo, *TargetCombo;
    QCheckBox *EmptyCheck, *AddierenCheck;
};

// "Wert des Bestandes": read-only lines, "Drucken" and "Drucker einrichten....".
class TWertdesBestandesForm final : public QDialog {
    Q_OBJECT
public:
    TWertdesBestandesForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void showLines(const QStringList &lines);

    std::function<void(const QStringList &lines)> print;
    std::function<void()> setupPrinter;

    QPlainTextEdit *Memo1;
    QPushButton *DruckenBtn, *DruckereinrichtenBtn, *OKBtn;

private:
    QStringList lines_;
};

// "Preise für markierte Artikel anpassen".
class TPreiseAnpassenForm final : public QDialog {
    Q_OBJECT
public:
    TPreiseAnpassenForm(i18n::Translator &translator, QWidget *parent = nullptr);
    articles::PriceAdjustment adjustment() const;

    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QDoubleSpinBox *EKProzEd, *VKProzED, *VKProzEKEd;
};

}  // namespace morvane::ui
