/*
 * Connects the main window's warehouse menu items and the list popup's transfer items to handlers
 * that switch, rename, copy into and transfer between warehouses. Items are found by object names
 * derived from their captions and matched to warehouse numbers by position. Copying and
 * transferring call the warehouses core on the form's workspace, then switch with showWarehouse; a
 * transfer also selects the target article.
 */
#include "ui/warehouses/warehouse_actions.h"

#include "core/warehouses/warehouse_names.h"
#include "core/warehouses/warehouse_transfer.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/booking/booking_actions.h"
#include "ui/warehouses/lager_forms.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <algorithm>

namespace morvane::ui {

namespace {

// findChild searches recursively for the object name that menuItemName derives from the caption,
// and returns null if nothing matches.
QMenu *menuNamed(QObject &form, const char *caption)
{
    return form.findChild<QMenu *>(menuItemName(QString::fromUtf8(caption)));
}

}  // namespace

WarehouseActions::WarehouseActions(TMainForm &form, const settings::Session &session)
    : QObject(&form), form_(form), session_(session)
{
    // Both dialogs are children of the form, so Qt deletes them with it.
    renameForm_ = new TLagerUmbennenForm(form.workspace().translator, &form);
    chooseForm_ = new TLagerForm(form.workspace().translator, &form);

    const QList<QAction *> items = warehouseItems();
    for (int i = 0; i < items.size(); ++i)
        connect(items[i], &QAction::triggered, &form_, [this] { form_.ChangeTheLager(); });
    auto connectItem = [&](const char *caption, void (WarehouseActions::*handler)()) {
        QAction *item = form.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
        connect(item, &QAction::triggered, this, handler);
    };
    connectItem("Didur umbenennen...", &WarehouseActions::Lagerumbenennen1Click);
    connectItem("Kopie der markierten Artikels in einem anderen Didur erstellen...",
                &WarehouseActions::MarkiertenArtikelineinanderesLagerumbuchen1Click);
    transferMenu(menuNamed(form, "Artikel umbuchen zwischen diesem Didur und Didur"));
    // The popup's item opens the same choice of warehouses.
    QAction *popupItem = form.findChild<QAction *>(menuItemName(QStringLiteral("In anderes Didur umbuchen...")));
    auto *popupMenu = new QMenu(&form);
    popupMenu->setObjectName(QStringLiteral("InanderesDidurumbuchenMenu"));
    // One action per warehouse item is added before transferMenu runs, because transferMenu
    // connects only the actions the menu already has.
    for (int n = 1; n <= items.size(); ++n)
        popupMenu->addAction(QStringLiteral("Didur %1").arg(n));
    popupItem->setMenu(transferMenu(popupMenu));
}

QMenu *WarehouseActions::transferMenu(QMenu *menu)
{
    const QList<QAction *> targets = menu->actions();
    for (int i = 0; i < targets.size(); ++i)
        connect(targets[i], &QAction::triggered, this, [this, number = i + 1] { BucheUm(number); });
    return menu;
}

QList<QAction *> WarehouseActions::warehouseItems() const
{
    QList<QAction *> items;
    // Only checkable actions count, so plain items of the same menu are left out. The items keep
    // the menu's order.
    for (QAction *a : menuNamed(form_, "Didur")->actions()) {
        if (a->isCheckable())
            items << a;
    }
    return items;
}

void WarehouseActions::showWarehouse(int number)
{
    // The item is checked before ChangeTheLager runs, which is the same call its triggered signal
    // makes.
    warehouseItems().value(number - 1)->setChecked(true);
    form_.ChangeTheLager();
}

void WarehouseActions::Lagerumbenennen1Click()
{
    app::Workspace &ws = form_.workspace();
    renameForm_->setNames(warehouses::givenWarehouseNames(ws));
    if (renameForm_->exec() != QDialog::Accepted)
        return;
    warehouses::renameWarehouses(ws, renameForm_->names());
}

void WarehouseActions::MarkiertenArtikelineinanderesLagerumbuchen1Click()
{
    app::Workspace &ws = form_.workspace();
    QModelIndexList rows = form_.articleView()->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Sorting puts the articles in list order: with rows 5 and 2 marked, row 2 is taken first.
    std::sort(rows.begin(), rows.end());
    // Taken now, before the dialog: the list may be re-read while it is open.
    articles::ArticleList chosen;
    for (const QModelIndex &row : rows)
        chosen.push_back(ws.articles.at(std::size_t(row.row())));
    chooseForm_->fill(ws.translator, ws.files.alagernr);
    if (chooseForm_->exec() != QDialog::Accepted)
        return;
    const int target = chooseForm_->chosen();
    // Only a same-warehouse or empty copy leaves the view alone. Every other result, refusal and
    // I/O error included, switches to the target warehouse.
    switch (warehouses::copyArticles(ws, chosen, target)) {
    case warehouses::CopyResult::SameWarehouse:
    case warehouses::CopyResult::NothingChosen:
        return;
    case warehouses::CopyResult::Copied:
    case warehouses::CopyResult::Refused:
    case warehouses::CopyResult::IoError:
        break;
    }
    showWarehouse(target);
}

void WarehouseActions::BucheUm(int number)
{
    app::Workspace &ws = form_.workspace();
    BookingActions &booking = *form_.bookingActions();
    if (booking.selectedRow() < 0)
        return;
    warehouses::TransferRequest request;
    request.booking = booking.chosenRequest();
    request.target = number;
    const warehouses::TransferOutcome out = warehouses::transferStock(ws, session_, request);
    // Runs before the result is examined, so it happens for every outcome.
    booking::noteSkippedWishes(ws, out.source);
    switch (out.result) {
    case warehouses::TransferResult::SameWarehouse:
    case warehouses::TransferResult::NotCreated:
        return;  // nothing was read or booked
    case warehouses::TransferResult::Refused:
        // Nothing was booked, but the list may have been read again: the
        // user stays with the article where it was chosen.
        form_.reloadArticleList();
        select(request.booking.article);
        return;
    case warehouses::TransferResult::Transferred:
    case warehouses::TransferResult::TakenBack:
    case warehouses::TransferResult::TakeBackFailed:
        break;
    }
    showWarehouse(number);
    select(out.targetArticle);
}

void WarehouseActions::select(const articles::ArticleIdentity &article)
{
    // An invalid identity, or one not found in the current list, leaves the selection as it is.
    const int row = article.valid ? article.find(form_.workspace().articles) : -1;
    if (row < 0)
        return;
    QTableView *view = form_.articleView();
    const QModelIndex index = form_.articleModel()->index(row, 0);
    // ClearAndSelect with Rows replaces any selection with the whole row and makes that row
    // current.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index, QAbstractItemView::PositionAtTop);
    view->setFocus();
}

}  // namespace morvane::ui
