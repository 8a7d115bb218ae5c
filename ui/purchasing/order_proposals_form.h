/*
 * Declares the table model for order proposals and the dialog that shows it. The model holds its
 * own vector of proposals and one header title per column, and reports four fixed columns; it has
 * no methods that change its data after construction.
 */
#pragma once

#include "core/app/workspace.h"
#include "core/purchasing/orders.h"

#include <QAbstractTableModel>
#include <QDialog>

class QTableView;

namespace morvane::ui {

class OrderProposalModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Proposals and titles are taken by value and moved in; titles are looked up by column index.
    OrderProposalModel(std::vector<purchasing::OrderProposal> proposals, QStringList titles, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Stays as built; each row of the table is one entry here, in the same order.
    std::vector<purchasing::OrderProposal> proposals_;
    QStringList titles_;
};

// "Bestellvorschläge...": every article that needs ordering with the
// quantity an order would propose.
class TOrderProposalsForm final : public QDialog {
    Q_OBJECT
public:
    TOrderProposalsForm(app::Workspace &ws, QWidget *parent = nullptr);
    QTableView *Grid;
};

}  // namespace morvane::ui
