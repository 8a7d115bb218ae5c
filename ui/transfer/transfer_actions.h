#pragma once

#include "core/transfer/article_csv.h"
#include "core/transfer/backups.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace morvane::ui {

class TMainForm;
class TAutoBackupForm;
class TAutoExportForm;
class TCSVFormatForm;

// Import, export, the CSV format, the automatic export and backups, and the
// backups of the "Backup" menu, for the main window's menu items.
class TransferActions final : public QObject {
    Q_OBJECT
public:
    explicit TransferActions(TMainForm &form);
    ~TransferActions() override;

    // Asks for a file; empty when the user cancels. Tests replace it.
    std::function<QString(bool save, const QString &filter, const QString &suffix)> chooseFile;

    void ImportBtnClick();
    void AlleArtikellschenundDateiimportieren1Click();
    void ExportBtnClick();
    void MarkierteArtikelexportieren1Click();
    void AlsHTMLexportieren1Click();
    void CSVFormatkonfigurierenTrennzeicheneinstellenusw1Click();
    void AutomatischerExport1Click();
    void AutomatischeBackups1Click();
    void backup(transfer::BackupKind kind);
    void restore(transfer::BackupKind kind);

    // Timer4 and Timer5, and what runs when the window closes.
    void Timer4Timer();
    void Timer5Timer();
    void atClose();

    TCSVFormatForm *CSVFormatForm() const { return csvForm_; }
    TAutoExportForm *AutoExportForm() const { return exportForm_; }
    TAutoBackupForm *AutoBackupForm() const { return backupForm_; }

private:
    void import(bool replace);
    void exportTo(transfer::ExportKind kind, bool markedOnly);
    // A progress window with "Abbrechen" for long runs.
    transfer::Progress progress(const QString &caption);
    void applyTimers();
    void reloadAfterRestore(transfer::BackupKind kind);

    TMainForm &form_;
    TCSVFormatForm *csvForm_;
    TAutoExportForm *exportForm_;
    TAutoBackupForm *backupForm_;
    QTimer Timer4;
    QTimer Timer5;
};

}  // namespace morvane::ui
