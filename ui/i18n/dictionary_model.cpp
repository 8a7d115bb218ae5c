/*
 * Presents the workspace dictionary to a Qt view: rows are entries, columns are language slots,
 * and cells are the entry's texts. The model holds a reference and no copy, so it reflects the
 * dictionary directly; structural changes made elsewhere need reload(), while removeEntry wraps
 * its own removal in the row signals. When the first column is fixed, the German text moves into
 * the vertical header and column 0 stops being editable.
 */
#include "ui/i18n/dictionary_model.h"

namespace morvane::ui {

DictionaryModel::DictionaryModel(i18n::Dictionary &dictionary, QObject *parent)
    : QAbstractTableModel(parent), dictionary_(dictionary)
{
}

QString DictionaryModel::slotTitle(int slot)
{
    // The titles are indexed by slot; a slot with a null title or outside 0 to 10 falls through to
    // a generated name, so slot 3 shows as "language3".
    static const char *const titles[] = {"German", "English", "Nederlands", nullptr, "Norsk", "Svenska",
                                         "Italiano", "Frensh", "Spanish", "Portuguese", "Polish"};
    if (slot >= 0 && slot <= 10 && titles[slot])
        return QString::fromLatin1(titles[slot]);
    return QStringLiteral("language%1").arg(slot);
}

int DictionaryModel::rowCount(const QModelIndex &parent) const
{
    // The size is read live from the dictionary, so a change made without reload() or removeEntry
    // can leave a view with a stale row count.
    return parent.isValid() ? 0 : dictionary_.size();
}

int DictionaryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : i18n::Dictionary::kSlots;
}

QVariant DictionaryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || index.row() >= dictionary_.size())
        return {};
    // Rows past the end give an empty value instead of indexing beyond the dictionary; the column
    // is not range-checked here and relies on the view staying within columnCount.
    return dictionary_.entry(index.row()).texts[std::size_t(index.column())];
}

bool DictionaryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // dataChanged and edited are sent only when setText reports a change, so retyping the same
    // text does not start a save.
    if (dictionary_.setText(index.row(), index.column(), value.toString())) {
        emit dataChanged(index, index);
        emit edited();
    }
    return true;
}

Qt::ItemFlags DictionaryModel::flags(const QModelIndex &index) const
{
    // Column 0 loses only the editable flag; it stays selectable.
    if (firstColumnFixed_ && index.column() == 0)
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant DictionaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return slotTitle(section);
    // Each row header shows that entry's text of slot 0, and only while the first column is fixed;
    // otherwise the base class numbers the rows.
    if (orientation == Qt::Vertical && firstColumnFixed_ && section >= 0 && section < dictionary_.size()) {
        if (role == Qt::DisplayRole)
            return dictionary_.entry(section).texts[0];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DictionaryModel::setFirstColumnFixed(bool fixed)
{
    if (fixed == firstColumnFixed_)
        return;
    firstColumnFixed_ = fixed;
    // Every row header depends on the flag, so all of them are announced as changed; an empty
    // dictionary has no range to announce.
    if (dictionary_.size() > 0)
        emit headerDataChanged(Qt::Vertical, 0, dictionary_.size() - 1);
}

void DictionaryModel::removeEntry(int row)
{
    if (row < 0 || row >= dictionary_.size())
        return;
    // The begin/end pair around the removal keeps the view's selection and rows consistent with
    // the shorter dictionary.
    beginRemoveRows({}, row, row);
    dictionary_.remove(row);
    endRemoveRows();
}

}  // namespace morvane::ui
