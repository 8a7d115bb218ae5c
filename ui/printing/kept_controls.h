#pragma once

#include <QList>

#include "core/base/format_settings.h"

#include <QDate>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace morvane::ui {

// The controls of a print window whose values are kept from run to run in
// the window-state file, by object name.
struct KeptControls {
    QList<QLineEdit *> texts;
    QList<QAbstractButton *> switches;
    QList<QComboBox *> choices;  // by their text

    void restore(QWidget *window) const;
    void save(QWidget *window) const;
};

// The heading and period of the protocol and receipts/issues windows:
// "Überschrift:", "Buchungen von:", "Buchungen bis:" and whether the
// period is added to the heading; an empty date is an open bound.
struct PeriodControls {
    QLineEdit *Edit1;
    QLineEdit *DateEdit1;
    QLineEdit *DateEdit2;
    QCheckBox *CheckBox1;
    QFormLayout *form;  // the four rows, for the window's layout to take

    PeriodControls(QWidget *window, const QString &heading);
    QDate from(const base::FormatSettings &format) const;
    QDate to(const base::FormatSettings &format) const;
    KeptControls kept() const;
};

}  // namespace morvane::ui
