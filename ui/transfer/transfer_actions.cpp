/*
 * Connects the import, export, CSV format, automatic export and backup settings, and backup and
 * restore menu actions, found by caption through menuItemName, to the transfer functions. File
 * choice goes through the chooseFile callback, and long runs report through a callback from
 * progress(). Timer4 and Timer5 run the automatic export and backup at intervals that applyTimers
 * reads from the stored settings. applyTimers runs again whenever those settings may have changed.
 * atClose is chained after any exportAtClose hook already set on the main window.
 */
#include "ui/transfer/transfer_actions.h"

#include "core/articles/column_titles.h"
#include "core/settings/options_store.h"
#include "core/transfer/automatic_runs.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_table_model.h"
#include "ui/transfer/transfer_forms.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QTableView>

#include <memory>

namespace morvane::ui {

using transfer::BackupKind;

namespace {

// One backup kind: the captions of its save and load menu items and the filter of its file dialog.
struct BackupItem {
    const char *save;
    const char *load;
    BackupKind kind;
    const char *filter;
};

// This table drives both the menu connections in the constructor and the file filters of backup
// and restore.
const BackupItem kBackupItems[] = {
    {"Backup der Artikel...", "Backup der Artikel einladen...", BackupKind::Articles, "Backup (*.bck)"},
    {"Backup der Optionen...", "Backup der Optionen einladen...", BackupKind::Options,
     "Backup der Optionen (*.bok)"},
    {"Backup der Buchungen...", "Backup der Buchungen einladen...", BackupKind::Journal,
     "Backup der Buchungen (*.bbk)"},
    {"Backup der verknüpften Artikel...", "Backup der verknüpften Artikel einladen...", BackupKind::Links,
     "Backup der verknüpften Artikel (*.bvk)"},
    {"Backup der Einstellungen in der Registry...", "Backup der Registry Einstellungen einladen...",
     BackupKind::Settings, "Backup der Registry Einstellungen (*.bre)"},
};

// The reason in the program's words, then the files concerned.
QString failureText(i18n::Translator &translator, const transfer::BackupOutcome &out, bool restoring)
{
    // The writing message is the default; when restoring, only results not listed below change it
    // to the restoring message.
    const char *reason = "Das Backup konnte nicht geschrieben werden:";
    switch (out.result) {
    case transfer::BackupResult::NotABackup:
        reason = "Die Datei ist kein vollständiges Backup dieser Art:";
        break;
    case transfer::BackupResult::TableInUse:
        reason = "Die Tabelle wird gerade von einem anderen Programm oder Arbeitsplatz benutzt:";
        break;
    case transfer::BackupResult::AccessRefused:
        reason = "Ein anderer Benutzer ändert gerade die Daten:";
        break;
    default:
        if (restoring)
            reason = "Das Backup konnte nicht eingespielt werden:";
        break;
    }
    // The reason is translated, then the errors follow one per line.
    return translator.translate(QString::fromUtf8(reason)) + u'\n' + out.errors.join(u'\n');
}

// A kind not in the table falls back to the first row, the articles.
const BackupItem &itemOf(BackupKind kind)
{
    for (const BackupItem &item : kBackupItems)
        if (item.kind == kind)
            return item;
    return kBackupItems[0];
}

}  // namespace

TransferActions::TransferActions(TMainForm &form)
    : QObject(&form), form_(form), csvForm_(new TCSVFormatForm(form.workspace().translator, &form)),
      exportForm_(new TAutoExportForm(form.workspace().translator, &form)),
      backupForm_(new TAutoBackupForm(form.workspace().translator, &form))
{
    setObjectName(QStringLiteral("TransferActions"));
    Timer4.setObjectName(QStringLiteral("Timer4"));
    Timer5.setObjectName(QStringLiteral("Timer5"));
    // The default file choice returns an empty string on cancel, and every caller treats that as
    // giving up. The suffix comes with its dot, and mid(1) drops it: ".csv" becomes "csv".
    chooseFile = [this](bool save, const QString &filter, const QString &suffix) {
        QFileDialog dialog(&form_, QString(), QString(), form_.workspace().translator.translate(filter));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(suffix.mid(1));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };
    // Used only while the constructor runs; a caption without an action is skipped.
    auto hook = [&](const char *caption, void (TransferActions::*slot)()) {
        if (auto *a = form.findChild<QAction *>(menuItemName(QString::fromUtf8(caption))))
            connect(a, &QAction::triggered, this, slot);
    };
    hook("Importieren...", &TransferActions::ImportBtnClick);
    hook("Alle Artikel löschen und Datei importieren...", &TransferActions::AlleArtikellschenundDateiimportieren1Click);
    hook("Exportieren...", &TransferActions::ExportBtnClick);
    hook("Markierte Artikel exportieren...", &TransferActions::MarkierteArtikelexportieren1Click);
    hook("Als HTML exportieren...", &TransferActions::AlsHTMLexportieren1Click);
    hook("CSV Format konfigurieren (Trennzeichen einstellen usw.)...",
         &TransferActions::CSVFormatkonfigurierenTrennzeicheneinstellenusw1Click);
    hook("Automatischen CSV Export einstellen...", &TransferActions::AutomatischerExport1Click);
    hook("Automatische Backups einstellen...", &TransferActions::AutomatischeBackups1Click);
    for (const BackupItem &item : kBackupItems) {
        // The kind is copied into each lambda, so every menu item keeps its own.
        const BackupKind kind = item.kind;
        if (auto *a = form.findChild<QAction *>(menuItemName(QString::fromUtf8(item.save))))
            connect(a, &QAction::triggered, this, [this, kind] { backup(kind); });
        if (auto *a = form.findChild<QAction *>(menuItemName(QString::fromUtf8(item.load))))
            connect(a, &QAction::triggered, this, [this, kind] { restore(kind); });
    }
    connect(&Timer4, &QTimer::timeout, this, &TransferActions::Timer4Timer);
    connect(&Timer5, &QTimer::timeout, this, &TransferActions::Timer5Timer);
    // Whatever else runs at close keeps running; the export comes before
    // the backups.
    auto before = form.exportAtClose;
    // Any hook set before keeps running, ahead of this class's close work.
    form.exportAtClose = [this, before] {
        if (before)
            before();
        atClose();
    };
    // The timers start as the stored settings say.
    applyTimers();
}

TransferActions::~TransferActions() = default;

void TransferActions::applyTimers()
{
    const auto e = transfer::AutoExportSettings::load();
    Timer4.setInterval(transfer::timerMilliseconds(e.minutes));
    // A timer runs only when its settings ask for runs after minutes; otherwise it is stopped.
    e.afterMinutes ? Timer4.start() : Timer4.stop();
    const auto b = transfer::AutoBackupSettings::load();
    Timer5.setInterval(transfer::timerMilliseconds(b.minutes));
    b.afterMinutes ? Timer5.start() : Timer5.stop();
}

transfer::Progress TransferActions::progress(const QString &caption)
{
    // The returned callback holds the dialog, so it stays alive as long as the callback does.
    auto dialog = std::make_shared<QProgressDialog>(form_.workspace().translator.translate(caption),
                                                    form_.workspace().translator.translate(QStringLiteral("Abbrechen")),
                                                    0, 100, &form_);
    dialog->setObjectName(QStringLiteral("ProgressDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    // Short runs finish before the dialog ever appears.
    dialog->setMinimumDuration(500);
    return [dialog](qint64 done, qint64 total) {
        // The counts are 64-bit but QProgressDialog takes int, so both are clamped to INT_MAX.
        dialog->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        dialog->setValue(int(std::min<qint64>(done, INT_MAX)));
        // Processing events lets the dialog repaint and notice a click on "Abbrechen".
        QApplication::processEvents();
        const bool go = !dialog->wasCanceled();
        // The dialog hides when the count reaches the total or on cancel. The false result after a
        // cancel tells the caller to stop.
        if (done >= total || !go)
            dialog->hide();
        return go;
    };
}

void TransferActions::import(bool replace)
{
    app::Workspace &ws = form_.workspace();
    // Replacing all articles is confirmed before a file is even chosen.
    if (replace && !transfer::confirmReplacingImport(ws))
        return;
    const QString path = chooseFile(false, QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    transfer::ImportCompletion completion;
    auto checked = [this](const char *caption) {
        const QAction *a = form_.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
        return a && a->isChecked();
    };
    // The completion options come from the check marks of the article menu. When both barcode
    // actions are checked, EAN8 wins.
    completion.autoNumber = checked("Artikelnummer beim Importieren eines Artikels automatisch vergeben");
    if (checked("Freien EAN8 Barcode beim Erstellen eines Artikels vergeben"))
        completion.barcodePreset = articles::BarcodePreset::FreeEan8;
    else if (checked("Freien EAN13 Barcode beim Erstellen eines Artikels vergeben"))
        completion.barcodePreset = articles::BarcodePreset::FreeEan13;
    transfer::importArticles(ws, path, transfer::CsvSettings::load(), completion, replace,
                             progress(QStringLiteral("Importieren...")));
    // The table reads the articles again once the import has run.
    form_.articleModel()->reload();
}

void TransferActions::ImportBtnClick()
{
    import(false);
}

void TransferActions::AlleArtikellschenundDateiimportieren1Click()
{
    import(true);
}

void TransferActions::exportTo(transfer::ExportKind kind, bool markedOnly)
{
    app::Workspace &ws = form_.workspace();
    // The rows are chosen now; the file dialog may outlast a re-read.
    std::vector<articles::ArticleIdentity> marked;
    if (markedOnly && form_.articleView()->selectionModel()) {
        QList<int> rows;
        for (const QModelIndex &index : form_.articleView()->selectionModel()->selectedRows())
            rows << index.row();
        // Sorting makes the export follow the table's row order, not the order of selection.
        // Identities rather than row numbers are kept.
        std::sort(rows.begin(), rows.end());
        for (int row : rows)
            marked.push_back(articles::ArticleIdentity::of(ws.articles, row));
    }
    const bool html = kind == transfer::ExportKind::Html;
    const QString path = chooseFile(true, html ? QStringLiteral("HTML Dateien (*.htm)") : QStringLiteral("CSV-Dateien (*.csv)"),
                                    html ? QStringLiteral(".htm") : QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    // A null pointer exports all articles; otherwise only the marked ones.
    transfer::exportArticles(ws, path, kind, transfer::CsvSettings::load(), markedOnly ? &marked : nullptr, false,
                             progress(QStringLiteral("Exportieren...")));
}

void TransferActions::ExportBtnClick()
{
    exportTo(transfer::ExportKind::Csv, false);
}

void TransferActions::MarkierteArtikelexportieren1Click()
{
    exportTo(transfer::ExportKind::Csv, true);
}

void TransferActions::AlsHTMLexportieren1Click()
{
    exportTo(transfer::ExportKind::Html, false);
}

void TransferActions::CSVFormatkonfigurierenTrennzeicheneinstellenusw1Click()
{
    app::Workspace &ws = form_.workspace();
    QStringList titles;
    for (const QString &t : articles::listColumnTitles())
        titles << ws.translator.translate(t);
    // The column titles reach the form already translated.
    csvForm_->setValues(transfer::CsvSettings::load(), ws.options.ownCsvAssignment, ws.options.csvAssignment, titles);
    WindowStateStorage::restore(csvForm_);
    if (csvForm_->exec() != QDialog::Accepted)
        return;
    // Window state, CSV settings and the column assignment are stored only after OK.
    WindowStateStorage::save(csvForm_);
    csvForm_->csvSettings().save();
    ws.options.ownCsvAssignment = csvForm_->ownAssignment();
    ws.options.csvAssignment = csvForm_->assignment();
    settings::OptionsStore::SaveOptions(ws);
}

void TransferActions::AutomatischerExport1Click()
{
    exportForm_->setValues(transfer::AutoExportSettings::load());
    WindowStateStorage::restore(exportForm_);
    if (exportForm_->exec() != QDialog::Accepted)
        return;
    WindowStateStorage::save(exportForm_);
    exportForm_->values().save();
    // The timers take the new interval and on/off state at once.
    applyTimers();
}

void TransferActions::AutomatischeBackups1Click()
{
    backupForm_->setValues(transfer::AutoBackupSettings::load());
    WindowStateStorage::restore(backupForm_);
    if (backupForm_->exec() != QDialog::Accepted)
        return;
    WindowStateStorage::save(backupForm_);
    backupForm_->values().save();
    // Same as for the export: the new backup settings reach Timer5 at once.
    applyTimers();
}

void TransferActions::Timer4Timer()
{
    transfer::runAutoExport(form_.workspace(), transfer::AutoExportSettings::load(), transfer::CsvSettings::load());
}

void TransferActions::Timer5Timer()
{
    transfer::runAutoBackup(form_.workspace(), transfer::AutoBackupSettings::load());
    // The article table is read again after each automatic backup.
    form_.articleModel()->reload();
}

void TransferActions::atClose()
{
    // The timers are stopped first, so no timed run starts while the close runs go on. The export
    // runs before the backup.
    Timer4.stop();
    Timer5.stop();
    if (transfer::AutoExportSettings::load().atExit)
        Timer4Timer();
    if (transfer::AutoBackupSettings::load().atExit)
        transfer::runAutoBackup(form_.workspace(), transfer::AutoBackupSettings::load());
}

void TransferActions::backup(BackupKind kind)
{
    const BackupItem &item = itemOf(kind);
    const QString path = chooseFile(true, QString::fromUtf8(item.filter), transfer::backupExtension(kind));
    if (path.isEmpty())
        return;
    // For a settings backup the main window's state is stored first, so the backup holds its
    // current layout.
    if (kind == BackupKind::Settings)
        WindowStateStorage::save(&form_);
    const transfer::BackupOutcome out = transfer::makeBackup(form_.workspace(), kind, path);
    if (!out.ok())
        form_.workspace().prompter->inform(
            {0, failureText(form_.workspace().translator, out, false), {}, base::Icon::Error});
}

void TransferActions::restore(BackupKind kind)
{
    app::Workspace &ws = form_.workspace();
    // The question comes before the file dialog; anything but Yes ends here.
    if (ws.ask(19, base::Buttons::YesNo, base::Icon::Question) != base::Answer::Yes)
        return;
    const BackupItem &item = itemOf(kind);
    const QString path = chooseFile(false, QString::fromUtf8(item.filter), transfer::backupExtension(kind));
    if (path.isEmpty())
        return;
    const transfer::BackupOutcome out = transfer::restoreBackup(ws, kind, path);
    if (!out.ok())
        ws.prompter->inform({0, failureText(ws.translator, out, true), {}, base::Icon::Error});
    else
        reloadAfterRestore(kind);
}

void TransferActions::reloadAfterRestore(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Articles:
        form_.articleModel()->reload();
        break;
    case BackupKind::Settings:
        // Every window takes its stored state over, as at start.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->objectName().isEmpty())
                WindowStateStorage::restore(w);
        for (QWidget *w : form_.findChildren<QDialog *>())
            if (!w->objectName().isEmpty())
                WindowStateStorage::restore(w);
        // The timers are set up again from whatever the restore left in the settings.
        applyTimers();
        break;
    // The other kinds need no reload here.
    default:
        break;
    }
}

}  // namespace morvane::ui
