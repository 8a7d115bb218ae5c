/*
 * Connects the main window's scan field and the scanner menu items to the core scan and batch
 * booking. The constructor finds the window's controls and menu actions by object name, so any of
 * them may be missing and is then skipped. Each scan or batch builds a fresh ScanContext from the
 * current check marks, stored scanner settings and widget values, runs the core operation, and
 * then writes the quantity, direction and last search the core left back into the widgets with
 * takeState. Scanner files and multi-code input report their progress through an application-modal
 * progress dialog, and their lines that booked nothing are listed afterwards.
 */
#include "ui/booking/scan_actions.h"

#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/booking/barcode_format_form.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/mehrere_barcodes_form.h"
#include "ui/booking/menge_form.h"
#include "ui/booking/select_artikel_form.h"
#include "ui/booking/spezielle_barcodes_form.h"
#include "ui/booking/zweiter_barcode_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableView>

namespace morvane::ui {

namespace {

const char kFirstBarcode[] = "Der erste Barcode soll die Menge verringern, der 2. Barcode erhöhen";

// The position of each caption is the ScanMode value it selects, so the order here must match that
// enumeration.
const char *const kModeCaptions[] = {
    "Beim Barcode Scannen den Artikel Abbuchen",
    "Beim Barcode Scannen nicht sofort abbuchen, sondern Zeile markieren",
    "Beim Barcode Scannen die Maske Artikel bearbeiten aufrufen",
    "Beim Barcode Scannen Bestellemail lossenden ",
    "Barcode Scannen Feld soll als Suchfeld benutzt werden",
    "Stellplatz einscannen",
};

}  // namespace

ScanActions::ScanActions(TMainForm &form, app::Workspace &ws, settings::Session &session, BookingActions &booking)
    : QObject(&form), form_(form), ws_(ws), session_(session), booking_(booking),
      selectForm_(new TSelectArtikelForm(ws, &form)), multiForm_(new TMehrereBarcodesForm(ws.translator, &form)),
      specialForm_(new TSpezielleBarcodesForm(ws.translator, &form)),
      secondForm_(new TZweiterBarcodeForm(ws.translator, &form)),
      formatForm_(new TBarcodeFormatForm(ws.translator, &form))
{
    // Every lookup below may return null when the form has no child with that name; later code
    // tests most of these pointers before use.
    view_ = form.findChild<QTableView *>(QStringLiteral("ListView1"));
    ArtNrEd = form.findChild<QLineEdit *>(QStringLiteral("ArtNrEd"));
    MengeEd = form.findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd"));
    AbgangCheck = form.findChild<QRadioButton *>(QStringLiteral("AbgangCheck"));
    ZugangCheck = form.findChild<QRadioButton *>(QStringLiteral("ZugangCheck"));
    if (ArtNrEd)
        ArtNrEd->installEventFilter(this);

    // A menu item that cannot be found is skipped silently, so a renamed caption only leaves its
    // item unconnected.
    auto connectItem = [this](const char *caption, void (ScanActions::*slot)()) {
        if (QAction *a = action(caption))
            connect(a, &QAction::triggered, this, slot);
    };
    connectItem("Textdatei vom Barcode Scanner einlesen...", &ScanActions::Textdateieinlesen1Click);
    connectItem("Format der Barcode Scanner Datei einstellen...",
                &ScanActions::FormatderBarcodeScannerDateieinstellen1Click);
    connectItem("Mehrere Barcodes vom Scanner per Tastatureingabe übertragen...", &ScanActions::MehrereBarcodesClick);
    connectItem("Einstellungen zum 2. Barcode...", &ScanActions::EinstellungenzumBarcode1Click);
    connectItem("Barcodes hinterlegen, die zwischen Menge erhöhen und verringern umschalten ohne Buchung...",
                &ScanActions::SpezielleBarcodes1Click);
    // The button gives focus to the scan field before opening the window, so the keyboard input
    // that follows lands there.
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("MehrereBarcodesBtn")))
        connect(b, &QPushButton::clicked, this, [this] {
            if (ArtNrEd)
                ArtNrEd->setFocus();
            MehrereBarcodesClick();
        });

    // The option lives in options.dat with the data, not with the window.
    if (QAction *a = action(kFirstBarcode)) {
        // Marks the action so the window-state storage does not save or restore its check mark.
        a->setProperty(WindowStateStorage::kNotStored, true);
        connect(a, &QAction::toggled, this, [this](bool on) {
            // Returns early when the option already has this value, so a toggle that changes
            // nothing does not save the options again.
            if (ws_.options.firstBarcodeIssuesSecondReceives == on)
                return;
            ws_.options.firstBarcodeIssuesSecondReceives = on;
            if (saveOptions)
                saveOptions();
        });
        if (auto *menu = qobject_cast<QMenu *>(a->parent()))
            connect(menu, &QMenu::aboutToShow, this, [this, a] {
                // Blocks the toggled signal, so updating the check mark does not run the handler
                // above and save the options again.
                const QSignalBlocker quiet(a);
                a->setChecked(ws_.options.firstBarcodeIssuesSecondReceives);
            });
    }
}

ScanActions::~ScanActions() = default;

QAction *ScanActions::action(const char *caption) const
{
    // The action's object name is derived from its caption by menuItemName, which is how the menu
    // is looked up here.
    return form_.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
}

bool ScanActions::checked(const char *caption) const
{
    const QAction *a = action(caption);
    return a && a->isChecked();
}

booking::ScanSettings ScanActions::scanSettings() const
{
    // The stored file format, second-barcode, special-code and multi-code settings come from the
    // settings file; only the options are replaced with the current check marks.
    booking::ScanSettings s = booking::ScanSettingsStore::load();
    s.options = scanOptions();
    return s;
}

booking::ScanOptions ScanActions::scanOptions() const
{
    booking::ScanOptions o;
    // When several mode items are checked, the one with the highest index wins; when none is
    // checked, mode keeps the ScanOptions default.
    for (int i = 0; i < 6; ++i) {
        if (checked(kModeCaptions[i]))
            o.mode = booking::ScanMode(i);
    }
    o.spaceDoesNotEnd = checked("Leertaste nicht zum Abschluss der Eingabe verwenden");
    o.ignoreTrailingBlank = checked("Leertaste am Ende des Bacodes ignorieren");
    o.commaQuantity = checked("Menge beim Barcode nach einem Komma mit übergeben");
    o.supplierNumberBooks = checked("Lieferanten Artikelnummer soll auch eine Buchung auslösen");
    o.noNewArticle = checked("Wenn Barcode nicht existiert keinen neuen Artikel anlegen");
    o.searchResultsWindow = checked("Suchergebnisfenster anzeigen, nicht nur zum 1. Treffer springen");
    o.listTakesFocus = checked("Tastatureingaben fürs Buchen auch akzeptieren, wenn die Artikelliste aktiv ist");
    o.customerOnceForFile = checked("Kunde nur einmal eingeben für alle Buchungen einer Textdatei");
    o.costCentreOnceForFile = checked("Kostenstelle nur einmal eingeben für alle Buchungen einer Textdatei");
    return o;
}

bool ScanActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ArtNrEd && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter both count as Enter.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool space = key->key() == Qt::Key_Space;
        // endsScanInput decides from the options whether this key ends the input; for example, a
        // blank ends nothing when spaceDoesNotEnd is set. The key is consumed so the field never
        // receives it.
        if (booking::endsScanInput(enter, space, scanOptions())) {
            ArtNrEdEnter();
            return true;
        }
        // Any other key forgets the remembered search text that context() passes to the core as
        // state.lastSearch.
        lastSearch_.clear();
    }
    return QObject::eventFilter(watched, event);
}

booking::ScanContext ScanActions::context()
{
    // A new context is built for every scan, so changes to check marks, settings or widgets take
    // effect on the next scan.
    booking::ScanContext ctx(ws_, session_);
    ctx.users = users ? users() : nullptr;
    ctx.settings = scanSettings();
    ctx.bookingOptions = booking_.bookingOptions();
    ctx.switches = booking_.promptSwitches();
    ctx.memory = &booking_.promptMemory();
    ctx.launcher = booking_.launcher;
    if (const auto *combo = form_.findChild<QComboBox *>(QStringLiteral("BenutzerCombo")))
        ctx.userName = combo->currentText();
    ctx.index = &index_;
    // The spin box value is converted to the quantity type that the booking options choose for the
    // quantity field.
    ctx.state.quantity =
        booking::quantityValue(MengeEd->value(), booking::quantityField(ctx.bookingOptions, base::Decimal()));
    // Receipt only when the receipt button exists and is checked; in every other case the scan
    // issues.
    ctx.state.direction = ZugangCheck && ZugangCheck->isChecked() ? booking::Direction::Receipt
                                                                   : booking::Direction::Issue;
    ctx.state.lastSearch = lastSearch_;

    booking::ScanHooks &h = ctx.hooks;
    // Returns the chosen entry's position, or nullopt when the selection window is cancelled.
    h.chooseArticle = [this](const std::vector<booking::ArticleChoice> &entries) { return selectForm_->choose(entries); };
    h.selectRow = [this](int row) { selectRow(row); };
    h.focusList = [this] {
        if (view_)
            view_->setFocus();
    };
    // The editArticle and newArticle hooks are set only when the main window supplied a handler;
    // otherwise they stay empty in the context.
    if (editArticle)
        h.editArticle = [this](int) { editArticle(); };
    h.orderMail = orderMail;
    h.search = search;
    if (newArticle)
        h.newArticle = [this](const QString &code) {
            // Rising tones tell the user at the scanner that the code is new.
            for (int i = 0; i < 3; ++i)
                QApplication::beep();
            newArticle(code);
        };
    h.switchUser = switchUser;
    return ctx;
}

void ScanActions::takeState(const booking::ScanContext &ctx)
{
    // The core may have changed the quantity, direction and last search during the scan, so all
    // three are copied back.
    MengeEd->setValue(ctx.state.quantity.toDouble());
    if (QRadioButton *r = ctx.state.direction == booking::Direction::Issue ? AbgangCheck : ZugangCheck)
        r->setChecked(true);
    lastSearch_ = ctx.state.lastSearch;
}

void ScanActions::selectRow(int row)
{
    // Rows outside the model are ignored, which covers the -1 a hook may pass.
    if (!view_ || row < 0 || row >= view_->model()->rowCount())
        return;
    const QModelIndex index = view_->model()->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void ScanActions::ArtNrEdEnter()
{
    // scanning_ stops re-entry: a scan can open modal windows whose event loop could deliver
    // another Enter to the scan field while the first scan is still running.
    if (scanning_ || !ArtNrEd)
        return;
    scanning_ = true;
    booking::ScanContext ctx = context();
    const booking::ScanResult result = booking::ArtNrEdKeyDown(ctx, ArtNrEd->text());
    takeState(ctx);
    // The field is emptied whatever the outcome, so the next scan starts from an empty field.
    ArtNrEd->clear();
    if (clearScanFieldSoon)
        clearScanFieldSoon();
    showResult(result);
    scanning_ = false;
}

void ScanActions::showResult(const booking::ScanResult &result)
{
    // Only booked and not-booked outcomes carry a booking to show; every other outcome shows
    // nothing here.
    if (result.outcome == booking::ScanOutcome::Booked || result.outcome == booking::ScanOutcome::NotBooked)
        booking_.showBooked(result.booking, articles::ArticleIdentity::of(ws_.articles, result.booking.row));
}

std::unique_ptr<QProgressDialog> ScanActions::progressDialog(const QString &title)
{
    auto dialog =
        std::make_unique<QProgressDialog>(title, ws_.translator.translate(QStringLiteral("Abbrechen")), 0, 0, &form_);
    dialog->setObjectName(QStringLiteral("ScanProgress"));
    // Shown at once and modal to the program, so the windows a line opens
    // (prompts, messages, a new article) come above it and take the input.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    // Reaching the maximum must not hide the dialog; the caller hides it after the batch returns.
    dialog->setAutoClose(false);
    dialog->show();
    return dialog;
}

booking::BatchProgress ScanActions::progressOf(QProgressDialog *dialog)
{
    // The dialog must stay alive while the returned callback can be called; both callers keep it
    // until the batch has returned.
    return [dialog](int done, int total) {
        dialog->setMaximum(total);
        dialog->setValue(done);
        // Processes pending events so the dialog repaints and a click on Cancel is seen before the
        // next line.
        QCoreApplication::processEvents();
        // Returning false asks the batch to stop after the current line.
        return !dialog->wasCanceled();
    };
}

void ScanActions::reportBatch(const booking::BatchReport &report)
{
    // The list is reloaded before failures are collected, so it shows what the batch booked even
    // when the message below is shown.
    if (booking_.reloadList)
        booking_.reloadList();
    QStringList failed;
    for (const booking::BatchLineReport &line : report.lines) {
        booking::noteSkippedWishes(ws_, line.scan.booking);
        if (const QString why = booking::batchLineFailure(ws_, line); !why.isEmpty())
            failed << why;
    }
    // Silent when every line booked and the batch ran to its end.
    if (failed.isEmpty() && !report.stopped)
        return;
    QString text = ws_.translator.translate(QStringLiteral("Nicht gebucht:")) + u'\n' + failed.join(u'\n');
    // After a cancel, the last handled line's number is appended; for example, a file stopped
    // after its twelfth line reports 12, and a batch with no lines reports 0.
    if (report.stopped)
        text += u'\n' + ws_.translator.translate(QStringLiteral("Abgebrochen nach Zeile")) + u' '
                + QString::number(report.lines.empty() ? 0 : report.lines.back().lineNo);
    ws_.prompter->inform(base::Message{0, text, {}, base::Icon::Warning});
}

void ScanActions::Textdateieinlesen1Click()
{
    const QString path = QFileDialog::getOpenFileName(
        &form_, ws_.translator.translate(QStringLiteral("Textdatei vom Barcode Scanner einlesen")), QString(),
        ws_.translator.translate(QStringLiteral("Textdateien")) + QStringLiteral(" (*.txt *.csv);;")
            + ws_.translator.translate(QStringLiteral("Alle Dateien")) + QStringLiteral(" (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    booking::ScanContext ctx = context();
    const auto progress = progressDialog(ws_.translator.translate(QStringLiteral("Textdatei vom Barcode Scanner einlesen")));
    const booking::BatchReport report = booking::readScannerFileAndBook(ctx, path, progressOf(progress.get()));
    progress->hide();
    takeState(ctx);
    // When the file could not be read, no report is shown and the list is not reloaded.
    if (!report.unreadable)
        reportBatch(report);
}

void ScanActions::FormatderBarcodeScannerDateieinstellen1Click()
{
    // Each settings window is opened with the values now stored, and only an accepted window
    // writes its section back to the settings file.
    formatForm_->setFormat(booking::ScanSettingsStore::load().fileFormat);
    if (formatForm_->exec() != QDialog::Accepted)
        return;
    QSettings ini(booking::ScanSettingsStore::filePath(), QSettings::IniFormat);
    booking::ScanSettingsStore::writeFileFormat(ini, formatForm_->format());
}

void ScanActions::EinstellungenzumBarcode1Click()
{
    secondForm_->setSettings(booking::ScanSettingsStore::load().second);
    if (secondForm_->exec() != QDialog::Accepted)
        return;
    QSettings ini(booking::ScanSettingsStore::filePath(), QSettings::IniFormat);
    booking::ScanSettingsStore::writeSecond(ini, secondForm_->settings());
}

void ScanActions::SpezielleBarcodes1Click()
{
    specialForm_->setCodes(booking::ScanSettingsStore::load().special);
    if (specialForm_->exec() != QDialog::Accepted)
        return;
    QSettings ini(booking::ScanSettingsStore::filePath(), QSettings::IniFormat);
    booking::ScanSettingsStore::writeSpecial(ini, specialForm_->codes());
}

void ScanActions::MehrereBarcodesClick()
{
    multiForm_->setSettings(booking::ScanSettingsStore::load().multi);
    if (multiForm_->exec() != QDialog::Accepted)
        return;
    const booking::MultiCodeSettings chosen = multiForm_->settings();
    {
        QSettings ini(booking::ScanSettingsStore::filePath(), QSettings::IniFormat);
        booking::ScanSettingsStore::writeMulti(ini, chosen);
    }
    if (chosen.askDirection) {
        // The quantity window without its quantity: only the direction.
        TMengeForm *ask = booking_.MengeForm();
        const bool issue = !(ZugangCheck && ZugangCheck->isChecked());
        ask->AbgangCheck->setChecked(issue);
        ask->ZugangCheck->setChecked(!issue);
        ask->MengeEd->setVisible(false);
        const bool ok = ask->exec() == QDialog::Accepted;
        // The field is shown again before checking the result, so later uses of the quantity
        // window still see it, even after a cancel.
        ask->MengeEd->setVisible(true);
        // A cancel books nothing, but the multi-code settings chosen above are already saved.
        if (!ok)
            return;
        // The chosen direction goes to the main window's buttons, because context() reads the
        // direction from there.
        if (QRadioButton *r = ask->ZugangCheck->isChecked() ? ZugangCheck : AbgangCheck)
            r->setChecked(true);
    }
    booking::ScanContext ctx = context();
    const auto progress = progressDialog(ws_.translator.translate(QStringLiteral("Mehrere Barcodes")));
    const booking::BatchReport report = booking::scanSeveralCodes(ctx, multiForm_->codes(), chosen.customerOnce,
                                                                  chosen.costCentreOnce, progressOf(progress.get()));
    progress->hide();
    takeState(ctx);
    reportBatch(report);
}

}  // namespace morvane::ui
