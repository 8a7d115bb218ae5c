/*
 * Shows customer names with their counts in a read-only two-column table inside an OK-only dialog.
 * The constructor builds the table, the button and the layout, runs the translator over the
 * finished widget tree, and then fills the rows through load. load can be called again later to
 * replace the contents.
 */
#include "ui/booking/beste_kunden_form.h"

#include "ui/i18n/component_translator.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

TBesteKundenForm::TBesteKundenForm(const std::vector<std::pair<QString, int>> &customers,
                                   i18n::Translator &translator, QWidget *parent)
    : QDialog(parent), ListView1(new QTableWidget(0, 2, this))
{
    setObjectName(QStringLiteral("BesteKundenForm"));
    setWindowTitle(QStringLiteral("Kunden mit den meisten Buchungen"));
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Kunde"), QStringLiteral("Anzahl")});
    ListView1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->verticalHeader()->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addWidget(buttons);
    // The translator runs only after every child widget and the layout exist, so it is given the
    // whole widget tree in one pass.
    TranslateComponents(this, translator);
    resize(420, 480);
    load(customers);
}

void TBesteKundenForm::load(const std::vector<std::pair<QString, int>> &customers)
{
    // clearContents drops the old items but keeps the row count. setRowCount then trims or grows
    // the table to the new size, so a shorter list leaves no stale rows behind.
    ListView1->clearContents();
    ListView1->setRowCount(int(customers.size()));
    for (int r = 0; r < int(customers.size()); ++r) {
        ListView1->setItem(r, 0, new QTableWidgetItem(customers[std::size_t(r)].first));
        auto *count = new QTableWidgetItem(QString::number(customers[std::size_t(r)].second));
        // The counts are right-aligned so that their digits line up. Column 0 keeps the default
        // alignment.
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ListView1->setItem(r, 1, count);
    }
}

}  // namespace morvane::ui
