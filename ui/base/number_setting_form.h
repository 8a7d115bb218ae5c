#pragma once

#include <QDialog>

class QSpinBox;

namespace morvane::ui {

// A window that sets one whole number, kept with the window state under the
// name of its field.
class NumberSettingForm : public QDialog {
    Q_OBJECT
public:
    struct Setting {
        const char *windowName;  // objectName, also the section of the window state
        const char *title;
        const char *label;
        const char *fieldName;   // objectName of the spin box and the stored value's key
        int minimum, maximum, preset;
    };

    NumberSettingForm(const Setting &setting, QWidget *parent = nullptr);

    int value() const;
    // The value of the last run (the preset when none is stored).
    void restoreState();
    void saveState();

    QSpinBox *field() const { return field_; }

private:
    Setting setting_;
    QSpinBox *field_;
};

// "Anzahl der Tage einstellen, bis die Zeile rot hinterlegt wird...": the
// days after the last booking before a row turns red.
class TAnzahlderTageForm final : public NumberSettingForm {
    Q_OBJECT
public:
    explicit TAnzahlderTageForm(QWidget *parent = nullptr);
};

// "Minutenanzahl zum Abmelden einstellen...": the idle minutes before the
// automatic logout.
class TMinutenForm final : public NumberSettingForm {
    Q_OBJECT
public:
    explicit TMinutenForm(QWidget *parent = nullptr);
};

}  // namespace morvane::ui
