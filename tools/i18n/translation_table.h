#pragma once

#include "core/i18n/dictionary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace morvane::i18n::tables {

// The shipped translations are kept in the repository as one text table per
// language: UTF-8 lines "German source<TAB>translation", sorted by source,
// with tab, line break, carriage return and backslash written as \t \n \r \\.
// An empty translation marks a text still to be translated.

struct Language {
    const char *file;  // table name without ".tsv"
    int slot;          // dictionary slot it fills
};
// The languages the program ships, in slot order.
const std::vector<Language> &languages();

struct Row {
    QString source;
    QString translation;
};

struct Table {
    std::vector<Row> rows;
    QStringList faults;  // "line N: ..." for every malformed line or row
};

QString escape(const QString &text);
// ok is false for a backslash before anything
// but t, n, r or a backslash, or at the end of the text.
struct Unescaped {
    QString text;
    bool ok = true;
};
Unescaped unescape(QStringView text);

// Reads a table; faults cover bad escapes, lines without exactly one tab,
// empty or repeated sources, and translations that break their source
// (see rowFault).
Table parse(const QByteArray &bytes);
QByteArray write(const std::vector<Row> &rows);  // sorted by source

// Why a translation cannot stand for its source, or empty when it can: it
// must keep the source's leading and trailing blanks and its "%" marks
// ("%1", "% MwSt:").
QString rowFault(const QString &source, const QString &translation);

// The collected source texts, one escaped text per line.
QStringList parseSources(const QByteArray &bytes, QStringList *faults = nullptr);
QByteArray writeSources(QStringList sources);

// Sources of the list without a non-empty translation in the table.
QStringList missing(const QStringList &sources, const Table &table);

// The dictionary of every collected source with the tables' translations;
// slot 3 (German as displayed) falls back to nothing, so the source shows.
// faults receives "<file>: line N: ..." for every malformed table.
Dictionary buildDictionary(const QString &folder, QStringList *faults);

// Adds every source the table lacks, so that the translators find the new
// texts in place: with an empty translation, or with the source itself for
// the German as displayed. Returns how many were added.
int addMissingRows(Table &table, const QStringList &sources, int slot);

}  // namespace morvane::i18n::tables
