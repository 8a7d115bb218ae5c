/*
 * Lets the user reorder field names with the up and down buttons. Beside the visible list it keeps
 * former_, which holds for each current list position the index that the name had in the list
 * passed in. Each move updates both together, so the final order can be mapped back to the
 * original fields.
 */
#include "ui/addresses/field_order_dialog.h"

#include "core/i18n/translator.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

FieldOrderDialog::FieldOrderDialog(const QStringList &names, i18n::Translator &translator, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SortFeldForm"));
    setWindowTitle(translator.translate(QStringLiteral("Felder umsortieren")));
    auto *layout = new QHBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(names);
    // former_ starts as the identity 0..n-1.
    for (int i = 0; i < names.size(); ++i)
        former_ << i;
    layout->addWidget(ListBox1);
    auto *side = new QVBoxLayout;
    NachObenBtn = new QPushButton(translator.translate(QStringLiteral("Nach oben")), this);
    NachObenBtn->setObjectName(QStringLiteral("NachObenBtn"));
    NachUntenBtn = new QPushButton(translator.translate(QStringLiteral("Nach unten")), this);
    NachUntenBtn->setObjectName(QStringLiteral("NachUntenBtn"));
    side->addWidget(NachObenBtn);
    side->addWidget(NachUntenBtn);
    side->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(translator.translate(QStringLiteral("Abbrechen")));
    side->addWidget(buttons);
    layout->addLayout(side);
    connect(NachObenBtn, &QPushButton::clicked, this, &FieldOrderDialog::NachObenBtnClick);
    connect(NachUntenBtn, &QPushButton::clicked, this, &FieldOrderDialog::NachUntenBtnClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FieldOrderDialog::move(int step)
{
    const int row = ListBox1->currentRow();
    const int to = row + step;
    // Nothing happens without a selected row or when the target would fall outside the list.
    if (row < 0 || to < 0 || to >= ListBox1->count())
        return;
    QListWidgetItem *item = ListBox1->takeItem(row);
    ListBox1->insertItem(to, item);
    // For a one-row step, taking the item out and reinserting it equals swapping the two
    // positions, which former_ mirrors. Example with A,B,C and C selected: move(-1) gives A,C,B
    // and former_ becomes [0,2,1].
    former_.swapItemsAt(row, to);
    // The moved name stays selected, so repeated clicks keep moving it.
    ListBox1->setCurrentRow(to);
}

}  // namespace morvane::ui
