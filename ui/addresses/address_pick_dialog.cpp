/*
 * Builds a selection dialog that browses the owning address window's table through a grid model of
 * its own, so the record picked here becomes that window's current record. The navigator buttons
 * and the search row drive the grid. Filtering is handed to the owner's search box and filter, and
 * the local model is reloaded afterwards. Each time the dialog is shown it reloads and selects the
 * owner's current record, or else the first row. takeSelected then passes the chosen record back
 * to the owner and to the table.
 */
#include "ui/addresses/address_pick_dialog.h"

#include "core/app/workspace.h"
#include "ui/addresses/address_form.h"
#include "ui/addresses/search_row.h"
#include "ui/dbase/table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvane::ui {

AddressPickDialog::AddressPickDialog(AddressForm &owner, const QString &caption, QWidget *parent)
    : QDialog(parent), owner_(owner)
{
    setWindowTitle(tr_(caption));
    layout_ = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    // The navigator of a selection: moving and re-reading. Records are
    // changed in the management window.
    const struct {
        const char *name;
        const char *hint;
        const char *text;
        // Rows to move. ±(1 << 30) reach the first or last row because moveBy adds in qint64 and
        // clamps to the grid. 0 re-reads the table instead of moving.
        int step;
    } navigator[] = {
        {"FirstBtn", "Erster Datensatz", "|<", -(1 << 30)},
        {"PriorBtn", "Vorheriger Datensatz", "<", -1},
        {"NextBtn", "Nächster Datensatz", ">", 1},
        {"LastBtn", "Letzter Datensatz", ">|", 1 << 30},
        {"RefreshBtn", "Daten aktuallisieren", "\u21bb", 0},
    };
    for (const auto &n : navigator) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(n.name));
        b->setText(QString::fromUtf8(n.text));
        b->setToolTip(tr_(QString::fromUtf8(n.hint)));
        // The step is copied because the navigator array is local to the constructor and ends with
        // it, so the lambda must not refer to n.
        const int step = n.step;
        connect(b, &QToolButton::clicked, this, [this, step] { moveBy(step); });
        search->addWidget(b);
    }
    search->addSpacing(12);
    // The row's captions are translated through tr_, so they come from the same translator as the
    // rest of the dialog.
    const SearchRow row = addSearchRow(this, search, [this](const QString &german) { return tr_(german); });
    SuchEd = row.SuchEd;
    Filterbtn = row.Filterbtn;
    AllezeigenBtn = row.AllezeigenBtn;
    layout_->addLayout(search);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model reads the owner's table directly, so it sees whatever filter the owner has set. It
    // is parented to the dialog and is deleted with it.
    model_ = new dbase::TableModel(&owner_.book().table(), this);
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only here; records are changed in the management window.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout_->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OkBtn = new QPushButton(tr_(QStringLiteral("OK")), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    buttons->addWidget(OkBtn);
    layout_->addLayout(buttons);

    connect(Filterbtn, &QPushButton::clicked, this, &AddressPickDialog::FilterbtnClick);
    connect(AllezeigenBtn, &QPushButton::clicked, this, &AddressPickDialog::AllezeigenBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    // A double-click accepts the dialog, the same as OK.
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    resize(760, 460);
}

QString AddressPickDialog::tr_(const QString &german) const
{
    return owner_.book().workspace().translator.translate(german);
}

void AddressPickDialog::FilterbtnClick()
{
    // The owner's FilterbtnClick reads its own search box, so the text is copied there first. The
    // reload and the selection of row 0 then show the filtered table with a current row.
    owner_.searchEdit()->setText(SuchEd->text());
    owner_.FilterbtnClick();
    model_->reload();
    if (model_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void AddressPickDialog::AllezeigenBtnClick()
{
    // This clears only this dialog's box; the owner's AllezeigenBtnClick handles its own box and
    // filter.
    SuchEd->clear();
    owner_.AllezeigenBtnClick();
    model_->reload();
    if (model_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void AddressPickDialog::moveBy(int step)
{
    if (step == 0) {
        // Re-read, staying on the same record where it still is.
        const QModelIndex index = DBGrid1->currentIndex();
        // 0 stands for no record here, so rowOf is skipped. For example, if record 17 was on row 3
        // and has since been filtered out, rowOf gives -1 and row 0 is selected.
        const std::uint32_t record = index.isValid() ? model_->recordNumberAt(index.row()) : 0;
        model_->reload();
        const int row = record ? model_->rowOf(record) : -1;
        if (row >= 0 || model_->rowCount() > 0)
            DBGrid1->selectRow(std::max(row, 0));
        return;
    }
    // An empty grid has no row to move to.
    if (model_->rowCount() == 0)
        return;
    const QModelIndex index = DBGrid1->currentIndex();
    const qint64 from = index.isValid() ? index.row() : 0;
    // The sum is clamped to [0, rowCount-1]. With 5 rows: from row 2, a step of -(1 << 30) lands
    // on 0, and a step of 1 from row 4 stays on 4.
    DBGrid1->selectRow(int(std::clamp<qint64>(from + step, 0, model_->rowCount() - 1)));
}

bool AddressPickDialog::takeSelected()
{
    const QModelIndex index = DBGrid1->currentIndex();
    const std::uint32_t record = index.isValid() ? model_->recordNumberAt(index.row()) : 0;
    // With no valid row, the owner is left untouched.
    if (!record)
        return false;
    // The owner's controls move to the record first. The result reports whether the table's cursor
    // reached it.
    owner_.selectRecord(record);
    return owner_.book().table().go(record);
}

void AddressPickDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The reload picks up changes made in the management window while this dialog was hidden.
    // While a new record is being typed the owner has no current record, so row 0 is selected.
    model_->reload();
    const auto current = owner_.currentRecord();
    const int row = current ? model_->rowOf(*current) : -1;
    if (row >= 0)
        DBGrid1->selectRow(row);
    else if (model_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

}  // namespace morvane::ui
