/*
 * Wires the sales document window into the main window. installDocumentWindow() builds the hooks
 * through which the window asks the main window for its session, booking options and user name,
 * refreshes the booking list after booking, and picks a customer. It then connects the menu item
 * and the main window's button to a modal exec(). If the journal window has a menu, it also adds
 * an action there that turns the journal's current row and the rows for the same customer into
 * document positions. The lambdas capture the main form by reference, so the main form must
 * outlive the window and the picker.
 */
#include "ui/sales/document_actions.h"

#include "core/addresses/address_book.h"
#include "core/sales/document_takeover.h"
#include "ui/addresses/address_actions.h"
#include "ui/addresses/address_pick_dialog.h"
#include "ui/addresses/kunden_form.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/buchung_form.h"
#include "ui/booking/journal_actions.h"
#include "ui/sales/rechnungs_form.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QTableView>
#include <QPushButton>

namespace morvane::ui {

std::function<const dbase::Table *()> customerPicker(TMainForm &form)
{
    // Returns null when there is no address module or customer form, when the pick dialog is
    // cancelled, or when takeSelected() fails; otherwise it returns the customer table.
    return [&form]() -> const dbase::Table * {
        AddressActions *addresses = form.addressActions();
        if (!addresses || !addresses->KundenForm())
            return nullptr;
        AddressPickDialog pick(*addresses->KundenForm(),
                               form.workspace().translator.translate(
                                   QString::fromUtf8("Kunde aus Kundenverwaltung übernehmen...")),
                               &form);
        if (pick.exec() != QDialog::Accepted || !pick.takeSelected())
            return nullptr;
        return &addresses->customers().table();
    };
}

TRechnungsForm *installDocumentWindow(TMainForm &form)
{
    TRechnungsForm::Hooks hooks;
    hooks.session = &form.userActions()->session();
    // Called for each booking, so the options, the prompt switches and the user chosen in
    // "BenutzerCombo" are read at that moment; the user name stays empty if that combo box does
    // not exist.
    hooks.bookOutRequest = [&form] {
        sales::BookOutRequest request;
        request.options = form.bookingActions()->bookingOptions();
        request.switches = form.bookingActions()->promptSwitches();
        if (const auto *user = form.findChild<QComboBox *>(QStringLiteral("BenutzerCombo")))
            request.userName = user->currentText();
        return request;
    };
    // reloadList is optional, and nothing is reloaded when it is unset.
    hooks.afterBooking = [&form] {
        if (form.bookingActions()->reloadList)
            form.bookingActions()->reloadList();
    };
    hooks.pickCustomer = customerPicker(form);
    // Parented to the main form, which therefore owns the window; the hooks are moved in.
    auto *window = new TRechnungsForm(form.workspace(), std::move(hooks), &form);
    window->keepWindowState();
    // The menu item and the button open the same modal window, and a missing item or button is
    // simply not connected.
    const auto open = [window] { window->exec(); };
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Rechnung/Angebot/Lieferschein drucken..."))))
        QObject::connect(item, &QAction::triggered, window, open);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("RechnungBtn")))
        QObject::connect(b, &QPushButton::clicked, window, open);
    // The journal's hand-over of a customer's bookings.
    TBuchungForm *journal = form.journalActions() ? form.journalActions()->journalForm() : nullptr;
    // The action is only added when the journal window exists and the first entry of its menu bar
    // has a menu, and it is appended to the end of that menu.
    QMenuBar *bar = journal ? journal->findChild<QMenuBar *>() : nullptr;
    if (bar && !bar->actions().isEmpty() && bar->actions().first()->menu()) {
        QAction *takeOver = bar->actions().first()->menu()->addAction(form.workspace().translator.translate(
            QString::fromUtf8("Markierte Zeile und alle Zeilen für diesen Kunden ins Rechnungsmodul übernehmen")));
        takeOver->setObjectName(QStringLiteral("InsRechnungsmodul1"));
        QObject::connect(takeOver, &QAction::triggered, window, [&form, journal, window] {
            // A negative row means the journal grid has no current row, so nothing is taken over.
            const int row = journal->grid()->currentIndex().row();
            if (row < 0)
                return;
            app::Workspace &ws = form.workspace();
            // An empty result leaves the document window untouched.
            auto positions = sales::positionsFromJournal(journal->journalSource(), row, ws.translator.message(130),
                                                         ws.format.decimalSeparator);
            if (!positions.empty())
                window->takeOver(std::move(positions));
        });
    }
    return window;
}

}  // namespace morvane::ui
