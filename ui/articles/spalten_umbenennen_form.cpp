/*
 * Renames the list column titles for the current language. A two-column grid gets one row per
 * entry of renameGridTitles(): the fixed source title, which is read-only, and an editable new
 * name. FillStringGrid() takes the current names from the workspace dictionary through
 * ColumnRenaming::collect() for the translator's language. titles() reads the second column back
 * row by row for the caller to store.
 */
#include "ui/articles/spalten_umbenennen_form.h"

#include "core/articles/column_renaming.h"
#include "core/articles/column_titles.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

TSpaltenUmbenennenForm::TSpaltenUmbenennenForm(app::Workspace &ws, QWidget *parent)
    : QDialog(parent), StringGrid1(new QTableWidget(int(articles::renameGridTitles().size()), 2, this))
{
    setObjectName(QStringLiteral("SpaltenUmbenennenForm"));
    setWindowTitle(QStringLiteral("Spalten umbenennen"));
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Spalte"), QStringLiteral("Neuer Name")});
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid already has one row per source title from its construction, so filling only sets
    // items by row index.
    FillStringGrid(ws);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addWidget(buttons);
    resize(640, 600);
}

void TSpaltenUmbenennenForm::FillStringGrid(app::Workspace &ws)
{
    // The names shown are those the dictionary holds for the translator's current language, so one
    // dialog edits one language.
    const auto current = articles::ColumnRenaming::collect(ws.dictionary, ws.translator.language());
    const auto &titles = articles::renameGridTitles();
    for (int r = 0; r < int(titles.size()); ++r) {
        auto *source = new QTableWidgetItem(titles[std::size_t(r)]);
        source->setFlags(source->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(r, 0, source);
        StringGrid1->setItem(r, 1, new QTableWidgetItem(current.titles.value(r)));
    }
}

QStringList TSpaltenUmbenennenForm::titles() const
{
    QStringList titles;
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        titles << (StringGrid1->item(r, 1) ? StringGrid1->item(r, 1)->text() : QString());
    return titles;
}

}  // namespace morvane::ui
