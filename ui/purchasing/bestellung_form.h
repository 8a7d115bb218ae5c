#pragma once

#include "core/app/workspace.h"
#include "core/purchasing/order_journal_view.h"

#include <QAbstractTableModel>
#include <QDialog>

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace morvane::ui {

class OrderJournalModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OrderJournalModel(i18n::Translator &translator, QObject *parent = nullptr);
    void setOrders(std::vector<purchasing::StoredOrder> orders);
    const std::vector<purchasing::StoredOrder> &orders() const { return orders_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList titles_;
    std::vector<purchasing::StoredOrder> orders_;
};

// "Bestellungen": the order journal of the current warehouse with its
// filters, the sorting by article, the CSV export and the undo of an order.
class TBestellungForm final : public QDialog {
    Q_OBJECT
public:
    TBestellungForm(app::Workspace &ws, QWidget *parent = nullptr);

    // Reads the journal again and shows it through the current filter.
    void refresh();

    void FilternBtnClick();
    void DatumFilternBtnClick();
    void FilterEntfernenBtnClick();
    void ExportBtnClick();
    void UndoBtnClick();

    // Set by the owner: the user box's name for the journal, the list to
    // show again after an undo, and the CSV settings.
    std::function<QString()> userName;
    std::function<void(int row)> articlesChanged;
    QChar csvSeparator = u';';
    bool csvFieldNames = true;

    // The column widths live as long as the program runs.
    QList<int> columnWidths;

    QLineEdit *FilterEd;
    QPushButton *FilternBtn;
    QDateEdit *VonDateEd;
    QDateEdit *BisDateEd;
    QPushButton *DatumFilternBtn;
    QPushButton *FilterEntfernenBtn;
    QPushButton *ExportBtn;
    QPushButton *UndoBtn;
    QTableView *DBGrid1;
    QAction *SortArticleAction;
    QAction *UnsortedAction;
    QAction *WholeRowAction;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    app::Workspace &ws_;
    OrderJournalModel *model_;
    purchasing::OrderJournalFilter filter_;
    std::vector<purchasing::StoredOrder> all_;
};

}  // namespace morvane::ui
