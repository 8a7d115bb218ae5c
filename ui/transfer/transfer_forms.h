#pragma once

#include "core/transfer/transfer_settings.h"
#include "core/articles/article.h"
#include "ui/base/settings_dialog.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace morvane::ui {

// "CSV Format": separator, header line, first line skipped, and the own
// assignment of list columns to CSV columns (one grid row per list column).
class TCSVFormatForm final : public SettingsDialog {
    Q_OBJECT
public:
    TCSVFormatForm(i18n::Translator &translator, QWidget *parent = nullptr);

    // Fills the controls; `titles` are the list column titles in internal
    // order (name first).
    void setValues(const transfer::CsvSettings &csv, bool own, const QStringList &assignment, const QStringList &titles);
    transfer::CsvSettings csvSettings() const;
    bool ownAssignment() const;
    QStringList assignment() const;

    QLineEdit *Edit1;
    QCheckBox *ExportColumnsCheck;
    QCheckBox *DonotimportColumnsCheck;
    QCheckBox *OwnCSVColsCheck;
    QTableWidget *StringGrid1;
};

// "Automatischer Export".
class TAutoExportForm final : public SettingsDialog {
    Q_OBJECT
public:
    TAutoExportForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setValues(const transfer::AutoExportSettings &s);
    transfer::AutoExportSettings values() const;

    QLineEdit *ExportFileName;
    QCheckBox *AutoExportExitCheck;
    QCheckBox *ExportAfterTimeCheck;
    QSpinBox *TimeCheckEd;
    QCheckBox *AutoRunNumbersCheck;
};

// "Automatische Backups".
class TAutoBackupForm final : public SettingsDialog {
    Q_OBJECT
public:
    TAutoBackupForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setValues(const transfer::AutoBackupSettings &s);
    transfer::AutoBackupSettings values() const;

    QLineEdit *ExportFileName;
    QLineEdit *ExportFileName2;
    QLineEdit *BuchungsExportFilename;
    QLineEdit *BuchungsExportFilename2;
    QCheckBox *AutoExportExitCheck;
    QCheckBox *ExportAfterTimeCheck;
    QSpinBox *TimeCheckEd;
    QCheckBox *AutoRunNumbersCheck;
    QCheckBox *DoNotMakeBackupCopyWhenNoProductsCheck;
};

}  // namespace morvane::ui
