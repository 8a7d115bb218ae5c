/*
 * Shows order proposals in a read-only table. The dialog asks purchasing::orderProposals once, at
 * construction, and hands the result and the translated titles to the model, which keeps both for
 * the model's lifetime. The table is therefore a snapshot taken when the dialog is built.
 */
#include "ui/purchasing/order_proposals_form.h"


#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

OrderProposalModel::OrderProposalModel(std::vector<purchasing::OrderProposal> proposals, QStringList titles,
                                       QObject *parent)
    : QAbstractTableModel(parent), proposals_(std::move(proposals)), titles_(std::move(titles))
{
}

int OrderProposalModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent would be a cell asking for children, and cells have none.
    return parent.isValid() ? 0 : int(proposals_.size());
}

int OrderProposalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant OrderProposalModel::data(const QModelIndex &index, int role) const
{
    // Only display text is given; a row past the end, for example from a stale index, also yields
    // an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(proposals_.size()))
        return {};
    const purchasing::OrderProposal &p = proposals_[std::size_t(index.row())];
    switch (index.column()) {
    case 0: return p.number;
    case 1: return p.name;
    case 2: return p.supplier;
    // columnCount reports four columns, so only column 3 reaches this branch and shows the
    // quantity's text.
    default: return p.quantity.text;
    }
}

QVariant OrderProposalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections without a title, and vertical headers, fall back to the base class's default
    // header.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < titles_.size())
        return titles_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

TOrderProposalsForm::TOrderProposalsForm(app::Workspace &ws, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrderProposalsForm"));
    i18n::Translator &t = ws.translator;
    setWindowTitle(t.translate(QString::fromUtf8("Bestellvorschläge")));
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The title order must match the columns in data(): number, name, supplier, then the quantity
    // heading from message 43.
    Grid->setModel(new OrderProposalModel(purchasing::orderProposals(ws),
                                          {t.translate(QStringLiteral("Artikel Nr.")), t.translate(QStringLiteral("Artikel")),
                                           t.translate(QStringLiteral("Lieferanten EMail")), t.message(43)},
                                          this));
    // Editing is switched off, and the model has no setData to take edits anyway.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(t.translate(QString::fromUtf8("Schließen")));
    // The Close button carries the reject role, so it closes the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid);
    layout->addWidget(buttons);
    resize(700, 400);
}

}  // namespace morvane::ui
