/*
 * Loads and saves the CSV, auto-export and auto-backup settings in the per-user INI file. They sit
 * in the window sections and keys that the window-state storage uses. Section wraps a QSettings in
 * INI format, enters the window's group once, and puts "Value/" before each key. Each load starts
 * from the struct's defaults and replaces a field only when a value is stored; each save writes
 * every field and syncs before returning.
 */
#include "core/transfer/transfer_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace morvane::transfer {

namespace {

// The windows' stored values sit under "Value/" in the window's section, as
// the window-state storage keeps them.
class Section {
public:
    // The group stays entered for the object's lifetime, so every key is read inside the window's
    // section.
    Section(const QString &path, const char *window) : ini_(path, QSettings::IniFormat)
    {
        ini_.beginGroup(QLatin1String(window));
    }
    QString text(const char *key, const QString &fallback) const
    {
        return ini_.value(name(key), fallback).toString();
    }
    bool flag(const char *key, bool fallback) const { return ini_.value(name(key), fallback).toBool(); }
    int number(const char *key, int fallback) const
    {
        bool ok = false;
        const int v = ini_.value(name(key), fallback).toInt(&ok);
        // A stored value that is no number gives the fallback, not 0.
        return ok ? v : fallback;
    }
    void put(const char *key, const QVariant &value) { ini_.setValue(name(key), value); }
    void sync() { ini_.sync(); }

private:
    static QString name(const char *key) { return QStringLiteral("Value/") + QLatin1String(key); }
    mutable QSettings ini_;
};

}  // namespace

QString perUserSettingsPath()
{
    // A fixed file in a subfolder of the platform's generic configuration location; backups.h
    // takes it as the default settingsPath.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Korvell/Tessaro/fensterstatus.ini");
}

int timerMilliseconds(int minutes)
{
    // Limited to 1–1440 minutes, then converted to milliseconds: 0 gives 60000, and 2000 gives
    // 86400000.
    return std::clamp(minutes, 1, 24 * 60) * 60000;
}

CsvSettings CsvSettings::load(const QString &iniPath)
{
    // The keys are the window's control names, such as "Edit1".
    const Section s(iniPath, "TCSVFormatForm");
    CsvSettings c;
    c.separator = s.text("Edit1", c.separator);
    c.exportHeader = s.flag("ExportColumnsCheck", c.exportHeader);
    c.skipFirstLine = s.flag("DonotimportColumnsCheck", c.skipFirstLine);
    return c;
}

void CsvSettings::save(const QString &iniPath) const
{
    Section s(iniPath, "TCSVFormatForm");
    s.put("Edit1", separator);
    s.put("ExportColumnsCheck", exportHeader);
    s.put("DonotimportColumnsCheck", skipFirstLine);
    s.sync();
}

AutoExportSettings AutoExportSettings::load(const QString &iniPath)
{
    const Section s(iniPath, "TAutoExportForm");
    AutoExportSettings a;
    a.fileName = s.text("ExportFileName", a.fileName);
    a.atExit = s.flag("AutoExportExitCheck", a.atExit);
    // afterMinutes is the check box that switches the timed run on; minutes is the interval.
    a.afterMinutes = s.flag("ExportAfterTimeCheck", a.afterMinutes);
    a.minutes = s.number("TimeCheckEd", a.minutes);
    a.runningNumbers = s.flag("AutoRunNumbersCheck", a.runningNumbers);
    return a;
}

void AutoExportSettings::save(const QString &iniPath) const
{
    Section s(iniPath, "TAutoExportForm");
    s.put("ExportFileName", fileName);
    s.put("AutoExportExitCheck", atExit);
    s.put("ExportAfterTimeCheck", afterMinutes);
    s.put("TimeCheckEd", minutes);
    s.put("AutoRunNumbersCheck", runningNumbers);
    s.sync();
}

AutoBackupSettings AutoBackupSettings::load(const QString &iniPath)
{
    const Section s(iniPath, "TAutoBackupForm");
    AutoBackupSettings a;
    // The "ExportFileName" key is also used by the export window, but in a different section, so
    // the two do not collide.
    a.articleFile = s.text("ExportFileName", a.articleFile);
    a.articleSecondCopy = s.text("ExportFileName2", a.articleSecondCopy);
    a.journalFile = s.text("BuchungsExportFilename", a.journalFile);
    a.journalSecondCopy = s.text("BuchungsExportFilename2", a.journalSecondCopy);
    a.atExit = s.flag("AutoExportExitCheck", a.atExit);
    a.afterMinutes = s.flag("ExportAfterTimeCheck", a.afterMinutes);
    a.minutes = s.number("TimeCheckEd", a.minutes);
    a.runningNumbers = s.flag("AutoRunNumbersCheck", a.runningNumbers);
    a.skipWhenNoArticles = s.flag("DoNotMakeBackupCopyWhenNoProductsCheck", a.skipWhenNoArticles);
    return a;
}

void AutoBackupSettings::save(const QString &iniPath) const
{
    Section s(iniPath, "TAutoBackupForm");
    s.put("ExportFileName", articleFile);
    s.put("ExportFileName2", articleSecondCopy);
    s.put("BuchungsExportFilename", journalFile);
    s.put("BuchungsExportFilename2", journalSecondCopy);
    s.put("AutoExportExitCheck", atExit);
    s.put("ExportAfterTimeCheck", afterMinutes);
    s.put("TimeCheckEd", minutes);
    s.put("AutoRunNumbersCheck", runningNumbers);
    s.put("DoNotMakeBackupCopyWhenNoProductsCheck", skipWhenNoArticles);
    // Written to disk before returning, so the file is current when the caller reads it next.
    s.sync();
}

}  // namespace morvane::transfer
