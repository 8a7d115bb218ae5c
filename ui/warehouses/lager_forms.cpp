/*
 * Builds two warehouse dialogs: a two-column grid for renaming the warehouses and a combo box for
 * choosing one. Both count warehouses from WarehouseFiles::kFirst to kLast and map warehouse n to
 * row or index n - 1. The grid is filled by setNames and read by names; the choice is filled by
 * fill and read by chosen.
 */
#include "ui/warehouses/lager_forms.h"

#include "core/warehouses/warehouse_files.h"
#include "core/warehouses/warehouse_names.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

using warehouses::WarehouseFiles;

TLagerUmbennenForm::TLagerUmbennenForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("LagerUmbennenForm", "Didur umbenennen", translator, parent)
{
    // Both cells of every row are created here, so setNames and names can use item(row, 1) without
    // a null check.
    StringGrid1 = new QTableWidget(WarehouseFiles::kLast, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    for (int n = WarehouseFiles::kFirst; n <= WarehouseFiles::kLast; ++n) {
        auto *key = new QTableWidgetItem(warehouses::warehouseKey(n));
        // Clearing ItemIsEditable keeps the key column read-only while the name column stays
        // editable.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(n - 1, 0, key);
        StringGrid1->setItem(n - 1, 1, new QTableWidgetItem);
    }
    StringGrid1->setMinimumSize(360, 420);
    auto *layout = new QVBoxLayout;
    layout->addWidget(StringGrid1);
    finish(layout);
}

void TLagerUmbennenForm::setNames(const QStringList &names)
{
    // A row beyond the end of names gets an empty string, which clears it.
    for (int row = 0; row < StringGrid1->rowCount(); ++row)
        StringGrid1->item(row, 1)->setText(names.value(row));
}

QStringList TLagerUmbennenForm::names() const
{
    QStringList names;
    for (int row = 0; row < StringGrid1->rowCount(); ++row)
        names << StringGrid1->item(row, 1)->text();
    return names;
}

TLagerForm::TLagerForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("LagerForm", "Didur auswählen", translator, parent)
{
    LagerCombo = new QComboBox(this);
    LagerCombo->setObjectName(QStringLiteral("LagerCombo"));
    auto *layout = new QFormLayout;
    layout->addRow(QStringLiteral("Didur:"), LagerCombo);
    finish(layout);
}

void TLagerForm::fill(i18n::Translator &translator, int current)
{
    // Cleared first so that a repeated call does not append the warehouses a second time.
    LagerCombo->clear();
    for (int n = WarehouseFiles::kFirst; n <= WarehouseFiles::kLast; ++n)
        LagerCombo->addItem(warehouses::warehouseName(translator, n));
    // current counts from 1: warehouse 3 selects index 2, and chosen adds the 1 back.
    LagerCombo->setCurrentIndex(current - 1);
}

int TLagerForm::chosen() const
{
    return LagerCombo->currentIndex() + 1;
}

}  // namespace morvane::ui
