#pragma once

#include "core/app/workspace.h"
#include "core/booking/place_balances.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace morvane::ui {

class StringTableModel;

// "Stellplätze/Paletten": one occupancy list, a row per bin, pallet or
// article with what lies there in pairs of columns.
class TStellPlaetzeForm final : public QDialog {
    Q_OBJECT
public:
    explicit TStellPlaetzeForm(app::Workspace &ws, QWidget *parent = nullptr);

    // The list with its first column titled by message `firstTitle` and each
    // pair by `entryTitle` and message 3; `selectRow` is selected and
    // scrolled to the middle (-1: none).
    void fill(const booking::Occupancy &table, int firstTitle, int entryTitle, int selectRow = -1);

    QTableView *ListView1 = nullptr;
    QPushButton *OKBtn = nullptr;

private:
    app::Workspace &ws_;
    StringTableModel *model_ = nullptr;
};

// "Zeige Lagerplatz und Stellplätze...": the article's storage location and
// its bookings with a bin.
class TStellplaetzezeigenForm final : public QDialog {
    Q_OBJECT
public:
    explicit TStellplaetzezeigenForm(app::Workspace &ws, QWidget *parent = nullptr);
    void fill(const QString &location, const QStringList &bookings);

    QLineEdit *LagerplatzEd = nullptr;
    QPlainTextEdit *StellplaetzeMemo = nullptr;
    QPushButton *OKBtn = nullptr;
};

// A report in a read-only text window (the checks for values used twice).
class TReportForm final : public QDialog {
    Q_OBJECT
public:
    explicit TReportForm(QWidget *parent = nullptr);
    void fill(const QString &title, const QStringList &lines);

    QPlainTextEdit *Memo1 = nullptr;
};

}  // namespace morvane::ui
