#pragma once

#include "core/articles/expiry_check.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// "Haltbarkeitsdaten überprüfen...": the settings of the check, kept with
// the window's stored state.
class THaltBarPruefForm final : public QDialog {
    Q_OBJECT
public:
    THaltBarPruefForm(i18n::Translator &translator, QWidget *parent = nullptr);
    articles::ExpirySettings settings() const;
    void setSettings(const articles::ExpirySettings &settings);
    void saveState();
    void restoreState();

    QSpinBox *WarnDaysEd;
    QCheckBox *AutoCheckCheck, *MarkColorCheck;
};

// The result of the check: what expired and what is due.
class THaltBarShowForm final : public QDialog {
    Q_OBJECT
public:
    THaltBarShowForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void showText(const QString &text);

    std::function<void(const QString &text)> print;

    QPlainTextEdit *Memo1;
    QPushButton *OKBtn, *DruckenBtn;
};

}  // namespace morvane::ui
