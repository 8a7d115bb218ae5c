/*
 * Lets the user tick, from an article list, the articles that get barcode labels. ArticleTickModel
 * keeps one LabelItem per article plus a parallel tick flag, shown as checkable rows of the list
 * view. setArticles fills the model with every tick cleared, the "Alle markieren" button ticks all
 * rows, and tickedJob collects the ticked items in list order. choose runs these steps around the
 * modal exec and returns an empty job unless the dialog is accepted.
 */
#include "ui/printing/verschiedene_barcodes_form.h"

#include "ui/base/settings_dialog.h"
#include "ui/i18n/component_translator.h"

#include <QAbstractListModel>
#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

// items_ and ticked_ always have the same length: both setItems and tickAll size ticked_ from
// items_.
class ArticleTickModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(std::vector<printing::LabelItem> items)
    {
        beginResetModel();
        items_ = std::move(items);
        // Every newly loaded list starts with nothing ticked.
        ticked_.assign(items_.size(), false);
        endResetModel();
    }
    void tickAll()
    {
        ticked_.assign(items_.size(), true);
        // dataChanged is emitted only for a non-empty list, since the last row would otherwise be
        // index(-1).
        if (!items_.empty())
            emit dataChanged(index(0), index(int(items_.size()) - 1), {Qt::CheckStateRole});
    }
    std::vector<printing::LabelItem> tickedItems() const
    {
        std::vector<printing::LabelItem> out;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (ticked_[i])
                out.push_back(items_[i]);
        return out;
    }

    // A flat list: a valid parent has no child rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(items_.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(items_.size()))
            return {};
        const printing::LabelItem &item = items_[std::size_t(index.row())];
        if (role == Qt::DisplayRole)
            return item.name + u' ' + item.number + u' ' + item.barcode;
        if (role == Qt::CheckStateRole)
            return ticked_[std::size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= int(items_.size()))
            return false;
        // Any value other than Qt::Checked, including PartiallyChecked, clears the tick.
        ticked_[std::size_t(index.row())] = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The user-checkable flag makes the view draw a check box and send its clicks to setData
        // with CheckStateRole.
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }

private:
    std::vector<printing::LabelItem> items_;
    std::vector<bool> ticked_;
};

TVerschiedeneBarcodesForm::TVerschiedeneBarcodesForm(i18n::Translator &translator, QWidget *parent)
    : QDialog(parent), model_(new ArticleTickModel(this)), CheckListBox1(new QListView(this))
{
    setObjectName(QStringLiteral("VerschiedeneBarcodesForm"));
    setWindowTitle(QStringLiteral("Verschiedene Barcodes drucken"));
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setModel(model_);
    CheckListBox1->setUniformItemSizes(true);
    auto *all = new QPushButton(QStringLiteral("&Alle markieren"), this);
    all->setObjectName(QStringLiteral("AlleMarkierenBtn"));
    // Not auto-default, so focusing this button does not make it the default that Enter would
    // press instead of OK.
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, &TVerschiedeneBarcodesForm::AlleMarkierenBtnClick);
    QDialogButtonBox *buttons = okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1);
    layout->addWidget(all);
    layout->addWidget(buttons);
    TranslateComponents(this, translator);
}

TVerschiedeneBarcodesForm::~TVerschiedeneBarcodesForm() = default;

void TVerschiedeneBarcodesForm::setArticles(const articles::ArticleList &list)
{
    std::vector<printing::LabelItem> items;
    items.reserve(list.size());
    for (const articles::Article &a : list)
        items.push_back(printing::labelItemOf(a));
    model_->setItems(std::move(items));
}

void TVerschiedeneBarcodesForm::setTicked(int row, bool ticked)
{
    // Going through setData updates the view. A row outside the list yields an invalid index,
    // which setData rejects, so nothing changes.
    model_->setData(model_->index(row), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void TVerschiedeneBarcodesForm::AlleMarkierenBtnClick()
{
    model_->tickAll();
}

printing::LabelJob TVerschiedeneBarcodesForm::tickedJob() const
{
    printing::LabelJob job;
    job.items = model_->tickedItems();
    return job;
}

printing::LabelJob TVerschiedeneBarcodesForm::choose(const articles::ArticleList &list)
{
    setArticles(list);
    // Any result other than Accepted, such as Cancel or closing the window, returns an empty job.
    if (exec() != QDialog::Accepted)
        return {};
    return tickedJob();
}

}  // namespace morvane::ui
