#pragma once

#include <QString>

namespace morvane::transfer {

// The per-user settings file: window states, printer slots and the stored
// values of the import, export and backup windows, one section per window.
QString perUserSettingsPath();

// "CSV Format": the first three items live with the window's stored state;
// the own column assignment travels in options.dat.
struct CsvSettings {
    QString separator = QStringLiteral(";");  // "Trennzeichen:"
    bool exportHeader = false;                // "Spaltenüberschriften exportieren"
    bool skipFirstLine = false;               // "Erste Zeile mit Spaltenüberschrift nicht importieren"

    // Anything but exactly one character means ";".
    QChar separatorChar() const { return separator.size() == 1 ? separator.front() : QChar(u';'); }

    static CsvSettings load(const QString &iniPath = perUserSettingsPath());
    void save(const QString &iniPath = perUserSettingsPath()) const;
    friend bool operator==(const CsvSettings &, const CsvSettings &) = default;
};

// "Automatischer Export".
struct AutoExportSettings {
    QString fileName;                // "Ausgabedateiname:"
    bool atExit = false;             // "Automatisch exportieren beim Programmende"
    bool afterMinutes = false;       // "Automatisch exportieren nach x Minuten:"
    int minutes = 10;
    bool runningNumbers = false;     // "Automatisch laufende Nummern an die Dateinamen hängen"

    static AutoExportSettings load(const QString &iniPath = perUserSettingsPath());
    void save(const QString &iniPath = perUserSettingsPath()) const;
    friend bool operator==(const AutoExportSettings &, const AutoExportSettings &) = default;
};

// "Automatische Backups".
struct AutoBackupSettings {
    QString articleFile;        // "Ausgabedateiname Artikel Backup:"
    QString articleSecondCopy;  // "Bestehendes Artikel-Backup sichern unter (2. Backup Kopie):"
    QString journalFile;        // "Ausgabedateiname für Buchungs Backup:"
    QString journalSecondCopy;  // "Bestehendes Buchungs-Backup sichern unter (2. Backup Kopie):"
    bool atExit = false;
    bool afterMinutes = false;
    int minutes = 10;
    bool runningNumbers = false;
    bool skipWhenNoArticles = true;  // "Keine Backup Kopie machen, falls keine Artikel mehr existieren"

    static AutoBackupSettings load(const QString &iniPath = perUserSettingsPath());
    void save(const QString &iniPath = perUserSettingsPath()) const;
    friend bool operator==(const AutoBackupSettings &, const AutoBackupSettings &) = default;
};

// Timer intervals: whole minutes from 1 to one day.
int timerMilliseconds(int minutes);

}  // namespace morvane::transfer
