#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace morvane::articles {
struct ArticleIdentity;
}

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class TLagerForm;
class TLagerUmbennenForm;
class TMainForm;

// The "Didur" menu and the transfer items of the list's popup menu:
// switching, renaming, copying marked articles to another warehouse and
// transferring stock between two warehouses.
class WarehouseActions final : public QObject {
    Q_OBJECT
public:
    WarehouseActions(TMainForm &form, const settings::Session &session);

    // The radio items "Didur 1" ... "Didur 20", in that order.
    QList<QAction *> warehouseItems() const;
    // Checks the item of warehouse `number` and switches to it.
    void showWarehouse(int number);

    void Lagerumbenennen1Click();
    void MarkiertenArtikelineinanderesLagerumbuchen1Click();
    void BucheUm(int number);

    TLagerUmbennenForm *LagerUmbennenForm() const { return renameForm_; }
    TLagerForm *LagerForm() const { return chooseForm_; }

private:
    QMenu *transferMenu(QMenu *menu);
    // Selects the article's row, scrolled to the top, and focuses the list.
    void select(const articles::ArticleIdentity &article);

    TMainForm &form_;
    const settings::Session &session_;
    TLagerUmbennenForm *renameForm_ = nullptr;
    TLagerForm *chooseForm_ = nullptr;
};

}  // namespace morvane::ui
