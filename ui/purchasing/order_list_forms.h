#pragma once

#include "ui/base/settings_dialog.h"

#include "core/purchasing/order_list_print.h"

class QCheckBox;
class QListWidget;

namespace morvane::ui {

// "Kategorie wählen": the category the order list is printed for.
class TChooseKatForm final : public SettingsDialog {
    Q_OBJECT
public:
    TChooseKatForm(i18n::Translator &translator, QWidget *parent = nullptr);
    std::optional<QString> choose(const QStringList &categories);

    QListWidget *ListBox1;
};

// "Bestellliste drucken": the columns of the order list, all on at first.
class TPrintOrderListForm final : public SettingsDialog {
    Q_OBJECT
public:
    TPrintOrderListForm(i18n::Translator &translator, QWidget *parent = nullptr);
    // The settings with the chosen columns; nullopt when cancelled.
    std::optional<purchasing::OrderListSettings> choose(purchasing::OrderListSettings settings);

    std::array<QCheckBox *, purchasing::OrderListSettings::kColumns> columns{};
};

}  // namespace morvane::ui
