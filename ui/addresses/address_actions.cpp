/*
 * Wires the main window's customer and supplier functions. The constructor makes one address book
 * of each kind over the workspace, a list window for each book, and a single-record window over
 * each list window. It then connects the main window's button and menu actions, which it finds by
 * object name. openTables must run afterwards to open both tables and fill the windows' suggestion
 * lists. The supplier actions work on the article list's current row and its display columns.
 */
#include "ui/addresses/address_actions.h"

#include "core/transfer/transfer_settings.h"

#include "ui/addresses/kunde_form.h"
#include "ui/addresses/kunden_form.h"
#include "ui/addresses/lieferant_form.h"
#include "ui/addresses/lieferanten_form.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_table_model.h"

#include <QAction>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace morvane::ui {

AddressActions::AddressActions(TMainForm &form)
    : QObject(&form),
      form_(form),
      customers_(std::make_unique<addresses::AddressBook>(form.workspace(), addresses::AddressKind::Customers)),
      suppliers_(std::make_unique<addresses::AddressBook>(form.workspace(), addresses::AddressKind::Suppliers))
{
    // The list windows get the main window as parent, so Qt deletes them along with it; the books
    // stay owned here through unique_ptr.
    kundenForm_ = new TKundenForm(*customers_, &form);
    lieferantenForm_ = new TLieferantenForm(*suppliers_, &form);
    // Header line switches of "CSV Format konfigurieren", shared with the articles.
    const auto csvOptions = [] {
        // The settings are loaded on each call of the lambda, not once here, so a changed CSV
        // setting applies to the next export or import.
        const transfer::CsvSettings csv = transfer::CsvSettings::load();
        return addresses::AddressCsvOptions{csv.exportHeader, csv.skipFirstLine};
    };
    kundenForm_->csvSettings = csvOptions;
    lieferantenForm_->csvSettings = csvOptions;
    kundeForm_ = new TKundeForm(*kundenForm_, &form);
    lieferantForm_ = new TLieferantForm(*lieferantenForm_, &form);
    WindowStateStorage::keepState(kundeForm_);
    WindowStateStorage::keepState(lieferantForm_);

    // A button or menu action that cannot be found is skipped without a connection, because
    // findChild then returns null.
    if (auto *button = form.findChild<QPushButton *>(QStringLiteral("BitBtn1")))
        connect(button, &QPushButton::clicked, this, &AddressActions::Kundenverwaltung1Click);
    // Menu actions are found by the object name that menuItemName makes from the German caption,
    // so these captions must match the ones the menu was built with.
    const auto attach = [&](const char *caption, void (AddressActions::*slot)()) {
        if (auto *action = form.findChild<QAction *>(menuItemName(QString::fromUtf8(caption))))
            connect(action, &QAction::triggered, this, slot);
    };
    attach("Kundenverwaltung...", &AddressActions::Kundenverwaltung1Click);
    attach("Lieferantenverwaltung...", &AddressActions::Lieferantenverwaltung1Click);
    attach("Spalte mit Lieferantennamen füllen...", &AddressActions::SpaltemitLieferantennamenfllen1Click);
    attach("Lieferant anzeigen...", &AddressActions::ZeigeLieferantClick);
}

AddressActions::~AddressActions() = default;

void AddressActions::openTables()
{
    customers_->InitDataBase();
    suppliers_->InitDataBase();
    kundenForm_->AktuallisiereDBEdit();
    lieferantenForm_->AktuallisiereDBEdit();
}

void AddressActions::Kundenverwaltung1Click()
{
    kundenForm_->exec();
}

void AddressActions::Lieferantenverwaltung1Click()
{
    lieferantenForm_->exec();
}

void AddressActions::ZeigeLieferantClick()
{
    QTableView *view = form_.articleView();
    const app::Workspace &ws = form_.workspace();
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    // Does nothing without a current row that is also selected, or when that row lies beyond the
    // workspace's article list. The empty parent index makes isRowSelected test a top-level row.
    if (!current.isValid() || !view->selectionModel()->isRowSelected(current.row(), {})
        || current.row() >= int(ws.articles.size()))
        return;
    const QString email = ws.articles[std::size_t(current.row())].field(articles::LieferantenEmail);
    // The supplier list is filtered on the e-mail and shown modally. Once it closes,
    // AllezeigenBtnClick clears the search and shows every supplier again.
    lieferantenForm_->searchEdit()->setText(email);
    lieferantenForm_->FilterbtnClick();
    lieferantenForm_->exec();
    lieferantenForm_->AllezeigenBtnClick();
}

addresses::FillResult AddressActions::fillSupplierColumn(int position)
{
    app::Workspace &ws = form_.workspace();
    ArticleTableModel *model = form_.articleModel();
    // Positions count display columns from 0. A position outside 0 to kListColumnCount-1, or a
    // missing list model, gives Invalid without touching any data.
    if (position < 0 || position >= articles::kListColumnCount || !model)
        return addresses::FillResult::Invalid;
    // Position 0 maps to field column 0, and any other position p maps to spalte[p-1]+1. For
    // example, spalte[2] == 4 makes position 3 fill column 5.
    const int column = position == 0 ? 0 : ws.articleSettings.spalte.at(position - 1) + 1;
    const auto result = addresses::SupplierNames::fill(ws, *suppliers_, column, model->columnTitle(position));
    // Whatever the result, the supplier search is cleared and the list model is reloaded after
    // filling.
    lieferantenForm_->searchEdit()->clear();
    model->reload();
    return result;
}

void AddressActions::SpaltemitLieferantennamenfllen1Click()
{
    ArticleTableModel *model = form_.articleModel();
    if (!model)
        return;
    QStringList captions;
    for (int c = 0; c < articles::kListColumnCount; ++c)
        captions << model->columnTitle(c);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        &form_, form_.workspace().translator.translate(QStringLiteral("Spalte mit Lieferantennamen füllen...")),
        form_.workspace().translator.translate(QStringLiteral("Spalte:")), captions, 18, false, &ok);
    if (!ok)
        return;
    // A caption that is not found gives indexOf -1, which fillSupplierColumn answers with Invalid.
    // With duplicate captions, the first match is used.
    fillSupplierColumn(int(captions.indexOf(chosen)));
}

}  // namespace morvane::ui
