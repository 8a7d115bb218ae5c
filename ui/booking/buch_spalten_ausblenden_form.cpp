/*
 * Dialog that lists the journal fields with a status text and keeps its own copy of the visibility
 * flags, which the buttons and a double click change. The caller fills it with load, runs it, and
 * reads the result through flags(). Only the flags shown as rows are ever changed; the rest keep
 * the values last passed in.
 */
#include "ui/booking/buch_spalten_ausblenden_form.h"

#include "ui/base/grid_dialog_layout.h"
#include "ui/i18n/component_translator.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace morvane::ui {

// The grid starts with no rows; the load call at the end of the constructor sizes it.
TBuchSpaltenAusblendenForm::TBuchSpaltenAusblendenForm(const QStringList &fieldTitles, const Flags &flags,
                                                       i18n::Translator &translator, QWidget *parent)
    : QDialog(parent), flags_(flags), translator_(translator),
      StringGrid1(new QTableWidget(0, 2, this))
{
    setObjectName(QStringLiteral("BuchSpaltenAusblendenForm"));
    setWindowTitle(QStringLiteral("Spalten ausblenden"));
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Spalte"), QStringLiteral("Status")});
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *hide = new QPushButton(QStringLiteral("Ausblenden"), this);
    hide->setObjectName(QStringLiteral("AusblendenBtn"));
    auto *show = new QPushButton(QStringLiteral("Einblenden"), this);
    show->setObjectName(QStringLiteral("EinblendenBtn"));
    // currentRow is -1 when no row is marked; setVisible's range check then ignores the click.
    connect(hide, &QPushButton::clicked, this, [this] { setVisible(StringGrid1->currentRow(), false); });
    connect(show, &QPushButton::clicked, this, [this] { setVisible(StringGrid1->currentRow(), true); });
    // The row always comes from the grid, and load never makes more rows than there are flags, so
    // the index stays inside flags_.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { setVisible(row, !flags_[std::size_t(row)]); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layOutGridWithSideButtons(this, StringGrid1, {hide, show}, buttons);
    TranslateComponents(this, translator_);
    resize(420, 560);
    // The journal window passes an empty title list here, which gives zero rows until it calls
    // load with the real names.
    load(fieldTitles, flags);
}

void TBuchSpaltenAusblendenForm::load(const QStringList &fieldTitles, const Flags &flags)
{
    flags_ = flags;
    // Rows stop at the shorter of the two lists. For example, 5 titles with more flags give 5
    // rows, and the flags past row 4 are kept untouched.
    const int rows = std::min(int(fieldTitles.size()), int(flags_.size()));
    StringGrid1->clearContents();
    StringGrid1->setRowCount(rows);
    for (int f = 0; f < rows; ++f) {
        StringGrid1->setItem(f, 0, new QTableWidgetItem(fieldTitles[f]));
        StringGrid1->setItem(f, 1, new QTableWidgetItem);
        // Writes the same flag back and fills the status cell that was just created for this row.
        setVisible(f, flags_[std::size_t(f)]);
    }
}

void TBuchSpaltenAusblendenForm::setVisible(int field, bool visible)
{
    // Rejects -1 (no marked row) and any index past the rows shown, so flags that are not
    // displayed cannot change.
    if (field < 0 || field >= StringGrid1->rowCount())
        return;
    flags_[std::size_t(field)] = visible;
    // The status cell exists for every row because load creates it before it calls this method.
    StringGrid1->item(field, 1)->setText(translator_.message(visible ? 219 : 220));
}

}  // namespace morvane::ui
