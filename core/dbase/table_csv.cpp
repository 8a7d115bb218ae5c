/*
 * Converts between a Table and CSV text. dump writes a line of field names, then one line per
 * record reached by first/next, each line ended by CRLF. append reads lines back and inserts one
 * record per non-empty line. parseFieldList turns a short comma-separated description into a
 * FieldList for creating a table. dump and append both work through the table's cursor, so dump
 * leaves the table at eof.
 */
#include "core/dbase/table_csv.h"

#include "core/base/csv.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"

namespace morvane::dbase {

QString TableCsv::dump(Table &table, QChar separator)
{
    QString out;
    QStringList names;
    for (int i = 0; i < table.fieldCount(); ++i)
        names << table.field(i).name;
    out += base::csv::joinLine(names, separator) + QStringLiteral("\r\n");
    QStringList values;
    // The cursor's walk decides which records are written and in what order: only those navigation
    // shows, in tag order when a tag is selected.
    for (table.first(); !table.eof(); table.next()) {
        values.clear();
        for (int i = 0; i < table.fieldCount(); ++i)
            values << table.fieldText(i);
        out += base::csv::joinLine(values, separator) + QStringLiteral("\r\n");
    }
    return out;
}

int TableCsv::append(Table &table, QStringView csv, QChar separator)
{
    int appended = 0;
    // Splits on LF only and chops a trailing CR, so LF and CRLF text both read alike. Every
    // non-empty line becomes a record; no line is taken as a header.
    for (QStringView line : csv.tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList values = base::csv::splitLine(line, separator);
        table.insert();
        // Values beyond the field count are dropped, and fields without a value keep what insert
        // left in them.
        for (int i = 0; i < values.size() && i < table.fieldCount(); ++i)
            table.setFieldText(i, values.at(i));
        table.post();
        ++appended;
    }
    return appended;
}

FieldList TableCsv::parseFieldList(QStringView description)
{
    FieldList fields;
    for (QStringView entry : description.tokenize(u',', Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = entry.split(u':');
        const auto bad = [&] {
            return DbfError(DbfError::Kind::InvalidLayout,
                            QStringLiteral("Invalid field description \"%1\" (NAME:C:length or NAME:M).").arg(entry));
        };
        // Example: "NAME:C:10" gives a character field of width 10, "NOTE:M" a memo, and "NAME:C"
        // a character field of length 0. The type is upper-cased, so "c" is accepted too.
        if (parts.size() < 2 || parts.at(0).trimmed().isEmpty())
            throw bad();
        const QString name = parts.at(0).trimmed().toString();
        const QString type = parts.at(1).trimmed().toString().toUpper();
        if (type == u"M" && parts.size() == 2) {
            fields << Field::memo(name);
        } else if (type == u"C" && parts.size() <= 3) {
            bool ok = true;
            // A length that is not a number clears ok and throws the layout error.
            const int length = parts.size() == 3 ? parts.at(2).trimmed().toInt(&ok) : 0;
            if (!ok || length < 0)
                throw bad();
            fields << Field::character(name, length);
        } else {
            // Any other type ends here, and so do "M" with a length and "C" with more than three
            // parts.
            throw DbfError::invalidFieldType(type, name);
        }
    }
    return fields;
}

}  // namespace morvane::dbase
