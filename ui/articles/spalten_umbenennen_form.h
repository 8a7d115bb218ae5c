#pragma once

#include "core/app/workspace.h"

#include <QDialog>

class QTableWidget;

namespace morvane::ui {

// "Spalten umbennen...": the 45 German source titles and, beside them, the
// title in the current language, which the user may change.
class TSpaltenUmbenennenForm final : public QDialog {
    Q_OBJECT
public:
    TSpaltenUmbenennenForm(app::Workspace &ws, QWidget *parent = nullptr);
    // The titles as the dictionary holds them now.
    void FillStringGrid(app::Workspace &ws);
    // The new name of every row, as the grid holds it.
    QStringList titles() const;

private:

    QTableWidget *StringGrid1;
};

}  // namespace morvane::ui
