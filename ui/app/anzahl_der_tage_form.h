#pragma once

#include <QDialog>

class QSpinBox;

namespace morvane::ui {

// "Anzahl der Tage einstellen, bis die Zeile rot hinterlegt wird...": the
// days after the last booking before a row turns red. Kept with the window
// state.
class TAnzahlderTageForm final : public QDialog {
    Q_OBJECT
public:
    explicit TAnzahlderTageForm(QWidget *parent = nullptr);

    int days() const;
    // The stored days of the last run (30 when none are stored).
    void restoreState();
    void saveState();

    QSpinBox *TageEd;
};

}  // namespace morvane::ui
