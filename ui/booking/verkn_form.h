#pragma once

#include "core/app/workspace.h"
#include "core/dbase/table.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace morvane::dbase {
class TableModel;
}

namespace morvane::ui {

// "Artikel verknüpfen": the sets of the current warehouse, one record per
// component, in a grid with the two number fields of the current record and
// the names of the articles they name.
class TVerknForm final : public QDialog {
    Q_OBJECT
public:
    explicit TVerknForm(app::Workspace &ws, QWidget *parent = nullptr);
    ~TVerknForm() override;

    // Opens the table of the current warehouse (again after a change of
    // warehouse) and shows its records.
    void reopen();
    int exec() override;

    void CSVImportBtnClick();
    void OKBtnClick();
    // Stores the two fields into the current record; false (with the
    // table's reason shown) when it could not be stored.
    bool post();

    // The separator of the CSV import and whether its first line is a header.
    QChar csvSeparator = u';';
    bool csvSkipFirstLine = false;
    // Asks for the file; replaced by tests.
    std::function<QString()> chooseCsvFile;

    QLineEdit *DBEdit1 = nullptr;
    QLineEdit *DBEdit2 = nullptr;
    QLabel *NameLabel1 = nullptr;
    QLabel *NameLabel2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QToolBar *DBNavigator1 = nullptr;
    QPushButton *CSVImportBtn = nullptr;
    QPushButton *OKBtn = nullptr;

private:
    void showCurrent();
    void selectRecord(std::uint32_t record);
    std::uint32_t currentRecord() const;
    void updateNames();
    void informError(const QString &text);
    void move(int to);

    app::Workspace &ws_;
    dbase::Table table_;
    dbase::TableModel *model_ = nullptr;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace morvane::ui
