/*
 * Reads and writes the translators' tab-separated language tables and the sources list, and builds
 * a Dictionary from them. A table line is source, tab, translation, with only backslash, tab, line
 * break and carriage return escaped. parse checks each line and gathers faults with their line
 * numbers, and write sorts the rows by source. buildDictionary enters the texts of sources.txt
 * first, then puts each table's rows into its language slot, and addMissingRows appends rows for
 * new sources.
 */
#include "tools/i18n/translation_table.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace morvane::i18n::tables {

const std::vector<Language> &languages()
{
    // Each table's file name without ".tsv", and the dictionary slot its translations go to.
    static const std::vector<Language> list{
        {"en", 1}, {"nl", 2}, {"de-display", 3}, {"no", 4}, {"sv", 5},
        {"it", 6}, {"fr", 7}, {"es", 8},         {"pt", 9}, {"pl", 10},
    };
    return list;
}

// Inverse of unescape: a tab or line break inside a text never splits a table line.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// Any other escape, or a backslash at the end, sets ok to false and returns at once with the text
// so far.
Unescaped unescape(QStringView text)
{
    Unescaped out;
    out.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out.text += text[i];
            continue;
        }
        if (++i == text.size()) {
            out.ok = false;
            return out;
        }
        switch (text[i].unicode()) {
        case u'\\': out.text += u'\\'; break;
        case u't': out.text += u'\t'; break;
        case u'n': out.text += u'\n'; break;
        case u'r': out.text += u'\r'; break;
        default: out.ok = false; return out;
        }
    }
    return out;
}

namespace {

QStringList percentMarks(const QString &text)
{
    // Matches "%1" as well as a bare "%". The marks are sorted, so "%2 of %1" and "%1 of %2" have
    // the same marks.
    static const QRegularExpression mark(QStringLiteral("%\\d*"));
    QStringList marks;
    for (auto it = mark.globalMatch(text); it.hasNext();)
        marks << it.next().captured();
    marks.sort();
    return marks;
}

qsizetype leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return n;
}

qsizetype trailingBlanks(const QString &text)
{
    qsizetype n = 0;
    // A text of blanks only counts each blank as both leading and trailing.
    while (n < text.size() && text[text.size() - 1 - n] == u' ')
        ++n;
    return n;
}

// Splits the file into lines; a final line break is optional, a carriage
// return before it is dropped (tables edited on Windows).
QStringList lines(const QByteArray &bytes)
{
    QStringList out = QString::fromUtf8(bytes).split(u'\n');
    // Only one final empty piece is dropped, so a blank line inside the file still reaches parse.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QString &line : out) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return out;
}

QString lineFault(int number, const QString &what)
{
    return QStringLiteral("line %1: %2").arg(number).arg(what);
}

}  // namespace

QString rowFault(const QString &source, const QString &translation)
{
    // An empty translation means not translated yet, which is no fault.
    if (translation.isEmpty())
        return {};
    if (leadingBlanks(translation) != leadingBlanks(source))
        return QStringLiteral("leading blanks differ from the source");
    if (trailingBlanks(translation) != trailingBlanks(source))
        return QStringLiteral("trailing blanks differ from the source");
    if (percentMarks(translation) != percentMarks(source))
        return QStringLiteral("%-marks differ from the source (%1 / %2)")
            .arg(percentMarks(source).join(u' '), percentMarks(translation).join(u' '));
    return {};
}

Table parse(const QByteArray &bytes)
{
    Table table;
    QSet<QString> seen;
    int number = 0;
    for (const QString &line : lines(bytes)) {
        ++number;
        const QStringList parts = line.split(u'\t');
        // A line with no tab, an empty line or a line with two tabs is a fault and is skipped.
        if (parts.size() != 2) {
            table.faults << lineFault(number, QStringLiteral("needs exactly one tab"));
            continue;
        }
        const Unescaped source = unescape(parts[0]);
        const Unescaped translation = unescape(parts[1]);
        if (!source.ok || !translation.ok) {
            table.faults << lineFault(number, QStringLiteral("bad escape (only \\t \\n \\r \\\\)"));
            continue;
        }
        if (source.text.isEmpty()) {
            table.faults << lineFault(number, QStringLiteral("empty source"));
            continue;
        }
        // The first row for a source wins; later repeats are reported and dropped.
        if (seen.contains(source.text)) {
            table.faults << lineFault(number, QStringLiteral("source repeated: ") + parts[0]);
            continue;
        }
        seen.insert(source.text);
        // Row faults are reported, but unlike the faults above they keep the row.
        if (const QString fault = rowFault(source.text, translation.text); !fault.isEmpty())
            table.faults << lineFault(number, fault + QStringLiteral(": ") + parts[0]);
        table.rows.push_back({source.text, translation.text});
    }
    return table;
}

QByteArray write(const std::vector<Row> &rows)
{
    // Every row ends with a line break, and rows come out sorted by source whatever their order in
    // the table.
    std::vector<Row> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), [](const Row &a, const Row &b) { return a.source < b.source; });
    QByteArray out;
    for (const Row &row : sorted)
        out += (escape(row.source) + u'\t' + escape(row.translation) + u'\n').toUtf8();
    return out;
}

QStringList parseSources(const QByteArray &bytes, QStringList *faults)
{
    QStringList sources;
    int number = 0;
    for (const QString &line : lines(bytes)) {
        ++number;
        const Unescaped text = unescape(line);
        // Empty and badly escaped lines are left out; faults are only recorded when a list is
        // given.
        if (!text.ok || text.text.isEmpty()) {
            if (faults)
                *faults << lineFault(number, text.ok ? QStringLiteral("empty text") : QStringLiteral("bad escape"));
            continue;
        }
        sources << text.text;
    }
    return sources;
}

QByteArray writeSources(QStringList sources)
{
    sources.sort();
    sources.removeDuplicates();
    QByteArray out;
    for (const QString &text : sources)
        out += (escape(text) + u'\n').toUtf8();
    return out;
}

QStringList missing(const QStringList &sources, const Table &table)
{
    QSet<QString> translated;
    for (const Row &row : table.rows) {
        // A row with an empty translation counts as missing, like a source the table lacks.
        if (!row.translation.isEmpty())
            translated.insert(row.source);
    }
    QStringList out;
    for (const QString &source : sources) {
        if (!translated.contains(source))
            out << source;
    }
    return out;
}

namespace {

QByteArray readAll(const QString &path, QStringList *faults)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (faults)
            *faults << path + QStringLiteral(": cannot be read");
        // An unreadable file reads as empty, so it yields no rows and only the read fault.
        return {};
    }
    return file.readAll();
}

}  // namespace

Dictionary buildDictionary(const QString &folder, QStringList *faults)
{
    const QDir dir(folder);
    Dictionary dictionary;
    // Finds or adds, so each source has one entry whichever file names it first.
    const auto entryOf = [&dictionary](const QString &source) {
        const int at = dictionary.find(source);
        return at >= 0 ? at : dictionary.add(source);
    };
    QStringList sourceFaults;
    for (const QString &source :
         parseSources(readAll(dir.filePath(QStringLiteral("sources.txt")), faults), &sourceFaults))
        entryOf(source);
    for (const QString &fault : sourceFaults)
        *faults << QStringLiteral("sources.txt: ") + fault;
    for (const Language &language : languages()) {
        const QString name = QString::fromLatin1(language.file) + QStringLiteral(".tsv");
        // A language without a table is skipped without a fault.
        if (!dir.exists(name))
            continue;
        const Table table = parse(readAll(dir.filePath(name), faults));
        // Faults are reported, yet the rows parse kept still go in, and a row whose source is not
        // in sources.txt gets a new entry.
        for (const QString &fault : table.faults)
            *faults << name + QStringLiteral(": ") + fault;
        for (const Row &row : table.rows)
            dictionary.setText(entryOf(row.source), language.slot, row.translation);
    }
    return dictionary;
}

int addMissingRows(Table &table, const QStringList &sources, int slot)
{
    QSet<QString> present;
    for (const Row &row : table.rows)
        present.insert(row.source);
    int added = 0;
    for (const QString &source : sources) {
        if (!present.contains(source)) {
            // The German display table starts with the source as its translation; other languages
            // start empty. Repeats in `sources` are added once.
            table.rows.push_back({source, slot == Dictionary::kGermanDisplaySlot ? source : QString()});
            present.insert(source);
            ++added;
        }
    }
    return added;
}

}  // namespace morvane::i18n::tables
