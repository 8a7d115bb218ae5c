/*
 * Lets the user reorder list columns 1 onward and hands the new order back through result(). The
 * dialog lists the column titles, and each move of a row swaps the matching two entries of a
 * copied column map. The model and title constructors both delegate to the parent-only
 * constructor, which builds the widgets, and then call load(). A dialog that is kept can call
 * load() again before each showing; this replaces both the titles and the map.
 */
#include "ui/articles/sort_spalte_form.h"

#include "core/articles/article.h"
#include "ui/articles/article_table_model.h"
#include "ui/base/grid_dialog_layout.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

namespace morvane::ui {

namespace {

// Collects the titles of list columns 1 to kListColumnCount - 1 in the model's display order;
// column 0 is skipped, so the dialog never offers it for moving.
QStringList displayTitles(const ArticleTableModel &model)
{
    QStringList titles;
    for (int c = 1; c < articles::kListColumnCount; ++c)
        titles << model.columnTitle(c);
    return titles;
}

}  // namespace

TSortSpalteForm::TSortSpalteForm(const ArticleTableModel &model, const articles::ColumnMap &spalte, QWidget *parent)
    : TSortSpalteForm(displayTitles(model), spalte, parent)
{
}

TSortSpalteForm::TSortSpalteForm(const QStringList &titles, const articles::ColumnMap &order, QWidget *parent)
    : TSortSpalteForm(parent)
{
    load(titles, order);
}

void TSortSpalteForm::load(const ArticleTableModel &model, const articles::ColumnMap &spalte)
{
    load(displayTitles(model), spalte);
}

void TSortSpalteForm::load(const QStringList &titles, const articles::ColumnMap &order)
{
    // The map is copied, so Cancel leaves the caller's order untouched; the caller reads result()
    // only when it wants the change.
    spalte_ = order;
    ListBox1->clear();
    ListBox1->addItems(titles);
    // Selects the first row so that the move buttons have something to act on straight away.
    ListBox1->setCurrentRow(0);
}

TSortSpalteForm::TSortSpalteForm(QWidget *parent) : QDialog(parent), ListBox1(new QListWidget(this))
{
    setObjectName(QStringLiteral("SortSpalteForm"));
    setWindowTitle(QStringLiteral("Spalten umsortieren"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));

    auto *up = new QPushButton(QStringLiteral("Nach oben"), this);
    up->setObjectName(QStringLiteral("NachObenBtn"));
    auto *down = new QPushButton(QStringLiteral("Nach unten"), this);
    down->setObjectName(QStringLiteral("NachUntenBtn"));
    connect(up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { move(1); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layOutGridWithSideButtons(this, ListBox1, {up, down}, buttons);
    resize(360, 520);
}

void TSortSpalteForm::move(int step)
{
    // Moving row 0 up gives to = -1, and moving the last row down gives to = count(). Both cases
    // return here, as does a list with nothing selected (from = -1).
    const int from = ListBox1->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= ListBox1->count())
        return;
    // The item is taken out and reinserted one place away, and the current row follows it so
    // repeated clicks keep moving the same title. For example, with row 2 selected, "Nach oben"
    // gives from = 2 and to = 1, and both the list items and the map entries 2 and 1 trade places.
    QListWidgetItem *item = ListBox1->takeItem(from);
    ListBox1->insertItem(to, item);
    ListBox1->setCurrentRow(to);
    // List row r shows list column r + 1, which shows internal field spalte[r].
    spalte_.swap(from, to);
}

}  // namespace morvane::ui
