/*
 * Connects three main-menu commands to their handlers: the inventory count window, the import of
 * bookings from a CSV file, and the deletion of articles whose quantity and minimum stock are both
 * 0. The constructor creates the import and inventory dialogs once, as children of the main
 * window, and every later call reuses them. Each handler works on the main window's workspace.
 * When the booking actions offer a reload callback, the handler then refreshes the booking list so
 * it shows the changed stock.
 */
#include "ui/booking/inventory_actions.h"

#include "core/booking/booking_import.h"
#include "core/booking/inventory_count.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/booking_import_form.h"
#include "ui/booking/inventory_form.h"
#include "ui/booking/scan_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QProgressDialog>

namespace morvane::ui {

// The inventory form gets *form.bookingActions() dereferenced, so the main window must already
// have its booking actions before this object is built.
InventoryActions::InventoryActions(TMainForm &form, const settings::Session &session)
    : QObject(&form), form_(form), session_(session), importForm_(new TImportBookingsForm(form.workspace().translator, &form)),
      inventur_(new TInventurForm(form.workspace(), session, *form.bookingActions(), &form))
{
    setObjectName(QStringLiteral("InventoryActions"));
    // Finds each menu action by the object name menuItemName derives from its caption; if no
    // action has that name, nothing is connected and the command stays inert.
    auto on = [&](const char *caption, auto slot) {
        if (auto *a = form.findChild<QAction *>(menuItemName(QString::fromUtf8(caption))))
            connect(a, &QAction::triggered, this, slot);
    };
    on("Inventur...", [this] { Inventur1Click(false); });
    on("Inventur nur eines Lagerplatzes...", [this] { Inventur1Click(true); });
    on("Buchungen aus CSV Datei importieren und ausführen...", [this] { BuchungenImportieren1Click(); });
    on("Alle Artikel mit Menge und Mindestbestand 0 löschen...", [this] { ArtikelOhneBestandLoeschen1Click(); });
}

void InventoryActions::BuchungenImportieren1Click()
{
    app::Workspace &ws = form_.workspace();
    i18n::Translator &t = ws.translator;
    // The file is chosen first, so cancelling the file dialog never opens the import settings.
    const QString path = QFileDialog::getOpenFileName(&form_, {}, {}, t.translate(QStringLiteral("CSV-Dateien")) + QStringLiteral(" (*.csv)"));
    if (path.isEmpty())
        return;
    // The settings are reloaded from the store on every call, so changes made in a cancelled
    // dialog are not carried into the next import.
    importForm_->setSettings(booking::ImportBookingsStore::load());
    if (importForm_->exec() != QDialog::Accepted)
        return;
    BookingActions &b = *form_.bookingActions();
    booking::ImportRequest request;
    request.settings = importForm_->settings();
    // Saved before the import runs, so the chosen settings persist even if the import is then
    // cancelled from the progress window.
    booking::ImportBookingsStore::save(request.settings);
    request.userName = session_.userName;
    request.options = b.bookingOptions();
    request.switches = b.promptSwitches();
    // The import gets a pointer to the booking actions' own prompt memory, not a copy of it.
    request.memory = &b.promptMemory();

    // A range of 0 to 0 shows a busy indicator until the first callback sets the real maximum.
    // Auto-close is off so the window stays open when the value reaches the maximum, and it is
    // hidden explicitly once the import returns.
    QProgressDialog progress(t.translate(QStringLiteral("Buchungen aus CSV Datei importieren")),
                             t.translate(QStringLiteral("Abbrechen")), 0, 0, &form_);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.show();
    const booking::ImportReport report =
        booking::importBookings(ws, session_, request, path, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.hide();
    for (const booking::ImportLineReport &line : report.lines)
        booking::noteSkippedWishes(ws, line.booking);
    if (b.reloadList)
        b.reloadList();
}

void InventoryActions::ArtikelOhneBestandLoeschen1Click()
{
    app::Workspace &ws = form_.workspace();
    // A failed save has said so itself and kept the old file.
    booking::removeArticlesWithoutStockAndMinimum(ws);
    // Unlike the import handler, this one checks the booking actions for null before using the
    // reload callback.
    if (BookingActions *b = form_.bookingActions(); b && b->reloadList)
        b->reloadList();
}

void InventoryActions::Inventur1Click(bool onePlace)
{
    app::Workspace &ws = form_.workspace();
    QString place;
    // The place list is not editable, so only places returned by inventoryPlaces can be chosen.
    // Cancel returns before the form is loaded.
    if (onePlace) {
        QInputDialog dialog(&form_);
        dialog.setObjectName(QStringLiteral("LagerplatzDialog"));
        dialog.setWindowTitle(ws.translator.translate(QStringLiteral("Lagerplatz")));
        dialog.setLabelText(ws.translator.translate(QStringLiteral("Lagerplatz:")));
        dialog.setComboBoxItems(booking::inventoryPlaces(ws.articles));
        dialog.setComboBoxEditable(false);
        dialog.setCancelButtonText(ws.translator.translate(QStringLiteral("Abbrechen")));
        if (dialog.exec() != QDialog::Accepted)
            return;
        place = dialog.textValue();
    }
    // A null place means a count of every article. The printer is reset on every call to the main
    // window's general printer.
    inventur_->load(onePlace ? &place : nullptr);
    inventur_->setPrinter(&form_.generalPrinter());
    // Without scan actions, the form keeps its previous comma-quantity setting, which starts as
    // true.
    if (ScanActions *scan = form_.scanActions())
        inventur_->setCommaQuantity(scan->scanOptions().commaQuantity);
    inventur_->exec();
    // The list is reloaded after the window closes, whether the counts were taken over or
    // discarded.
    if (BookingActions *b = form_.bookingActions(); b && b->reloadList)
        b->reloadList();
}

}  // namespace morvane::ui
