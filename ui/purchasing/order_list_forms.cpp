/*
 * Two settings dialogs built on SettingsDialog: the constructor lays out the widgets, then
 * choose() runs the dialog modally and returns nullopt when it is cancelled. The category chooser
 * refills its list on every call. The column dialog never resets its check boxes after
 * construction, so the columns picked last time stay ticked at the next call.
 */
#include "ui/purchasing/order_list_forms.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace morvane::ui {

TChooseKatForm::TChooseKatForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("ChooseKatForm", "Kategorie wählen", translator, parent)
{
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto *layout = new QVBoxLayout;
    layout->addWidget(ListBox1);
    // A double-click accepts at once, so the double-clicked item, being current, is the one
    // returned.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    finish(layout);
}

std::optional<QString> TChooseKatForm::choose(const QStringList &categories)
{
    ListBox1->clear();
    ListBox1->addItems(categories);
    // With an empty list no item is current, so the check on the next line returns nullopt even if
    // the dialog is accepted.
    if (!categories.isEmpty())
        ListBox1->setCurrentRow(0);
    if (exec() != QDialog::Accepted || !ListBox1->currentItem())
        return std::nullopt;
    return ListBox1->currentItem()->text();
}

TPrintOrderListForm::TPrintOrderListForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("PrintOrderListForm", "Bestellliste drucken", translator, parent)
{
    // Index k labels column k of OrderListSettings, so this order must match that type's column
    // order; the table holds eight captions, so kColumns must not exceed eight.
    static const char *const kCaptions[] = {"Artikel",        "Artikel Nr.",       "Barcode",
                                            "Menge",          "Mindestbestand",    "Lieferanten EMail",
                                            "Lieferanten Artikelnr.", "Bestellmenge"};
    auto *layout = new QVBoxLayout;
    for (int k = 0; k < purchasing::OrderListSettings::kColumns; ++k) {
        columns[std::size_t(k)] = new QCheckBox(QString::fromUtf8(kCaptions[k]), this);
        columns[std::size_t(k)]->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        columns[std::size_t(k)]->setChecked(true);
        layout->addWidget(columns[std::size_t(k)]);
    }
    finish(layout);
}

std::optional<purchasing::OrderListSettings> TPrintOrderListForm::choose(purchasing::OrderListSettings settings)
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the column flags are overwritten; the category and every other field passed in come
    // back unchanged.
    for (int k = 0; k < purchasing::OrderListSettings::kColumns; ++k)
        settings.columns[std::size_t(k)] = columns[std::size_t(k)]->isChecked();
    return settings;
}

}  // namespace morvane::ui
