/*
 * Keeps the CSV import window's choices in the INI file named by ScanSettingsStore::filePath(),
 * and books a CSV file one line at a time. importBookings reads the whole file and splits each
 * line with bookingLineValues. It then finds the article by the chosen key column, checks the
 * quantity, and hands an automatic BookingRequest to bookChosenArticle. Each line leaves an
 * ImportLineReport, and the ImportReport's flags record an unreadable file or a stop asked for
 * through the progress callback. describeImportLine turns one line's report into a short text.
 */
#include "core/booking/booking_import.h"

#include "core/articles/article_numbers.h"
#include "core/base/csv.h"
#include "core/booking/scan_settings.h"

#include <QFile>

namespace morvane::booking {

namespace {

// Every import setting is stored under this group prefix; for example, key("MengeEd") gives
// "TImportBookingsForm/Value/MengeEd".
const QString kForm = QStringLiteral("TImportBookingsForm");

QString key(const char *name)
{
    return kForm + QStringLiteral("/Value/") + QLatin1String(name);
}

// Column fields take 1 to 1000; a fractional value counts by its whole part.
int column(QSettings &ini, const char *name, int fallback)
{
    // The stored value is read as a number, so a text such as "abc" fails the conversion and gives
    // the fallback. The test !(v >= 1) also rejects NaN, zero and negatives: 0 or -3 give the
    // fallback, while 5000 is capped at kMaxColumn.
    bool ok = false;
    const double v = ini.value(key(name), fallback).toDouble(&ok);
    if (!ok || !(v >= 1))
        return fallback;
    return v >= ImportBookingsSettings::kMaxColumn ? ImportBookingsSettings::kMaxColumn : int(v);
}

}  // namespace

// Each stored value is read with the struct's default as its fallback, so a missing key leaves
// that default. Direction becomes Issue only when the issue box is set and the receipt box is not;
// with both set it stays Receipt. Identify checks Barcode before Name, and ArtikelNummerCheck is
// never read, because article number is the remaining case.
ImportBookingsSettings ImportBookingsStore::read(QSettings &ini)
{
    ImportBookingsSettings s;
    auto flag = [&](const char *name, bool fallback) { return ini.value(key(name), fallback).toBool(); };
    if (flag("AbbuchenCheck", false) && !flag("ZubuchenCheck", false))
        s.direction = Direction::Issue;
    if (flag("BarcodeCheck", false))
        s.identify = ImportIdentify::Barcode;
    else if (flag("ArtikelBezCheck", false))
        s.identify = ImportIdentify::Name;
    s.nameColumn = column(ini, "ArtikelbezEd", s.nameColumn);
    s.numberColumn = column(ini, "ArtikelNrEd", s.numberColumn);
    s.barcodeColumn = column(ini, "BarcodeEd", s.barcodeColumn);
    s.quantityColumn = column(ini, "MengeEd", s.quantityColumn);
    s.pointAsDecimal = flag("PointasDecimalCheck", false);
    s.customer = flag("KundeCheck", false);
    s.customerColumn = column(ini, "KundeEd", s.customerColumn);
    s.costCentre = flag("KostenStelleCheck", false);
    s.costCentreColumn = column(ini, "KosteStelleEd", s.costCentreColumn);
    s.serialNo = flag("SeriennummerCheck", false);
    s.serialNoColumn = column(ini, "SeriennummerEd", s.serialNoColumn);
    s.delivDate = flag("LieferdatumCheck", false);
    s.delivDateColumn = column(ini, "LieferdatumEd", s.delivDateColumn);
    s.supplier = flag("LieferantCheck", false);
    s.supplierColumn = column(ini, "LieferantEd", s.supplierColumn);
    s.ignoreFirstLine = flag("IgnoreFirstLineCheck", false);
    return s;
}

// Writes every field, including all three identify flags and both direction flags, so read()
// recovers the same choices.
void ImportBookingsStore::write(QSettings &ini, const ImportBookingsSettings &s)
{
    ini.setValue(key("ZubuchenCheck"), s.direction == Direction::Receipt);
    ini.setValue(key("AbbuchenCheck"), s.direction == Direction::Issue);
    ini.setValue(key("ArtikelNummerCheck"), s.identify == ImportIdentify::ArticleNumber);
    ini.setValue(key("BarcodeCheck"), s.identify == ImportIdentify::Barcode);
    ini.setValue(key("ArtikelBezCheck"), s.identify == ImportIdentify::Name);
    ini.setValue(key("ArtikelbezEd"), s.nameColumn);
    ini.setValue(key("ArtikelNrEd"), s.numberColumn);
    ini.setValue(key("BarcodeEd"), s.barcodeColumn);
    ini.setValue(key("MengeEd"), s.quantityColumn);
    ini.setValue(key("PointasDecimalCheck"), s.pointAsDecimal);
    ini.setValue(key("KundeCheck"), s.customer);
    ini.setValue(key("KundeEd"), s.customerColumn);
    ini.setValue(key("KostenStelleCheck"), s.costCentre);
    ini.setValue(key("KosteStelleEd"), s.costCentreColumn);
    ini.setValue(key("SeriennummerCheck"), s.serialNo);
    ini.setValue(key("SeriennummerEd"), s.serialNoColumn);
    ini.setValue(key("LieferdatumCheck"), s.delivDate);
    ini.setValue(key("LieferdatumEd"), s.delivDateColumn);
    ini.setValue(key("LieferantCheck"), s.supplier);
    ini.setValue(key("LieferantEd"), s.supplierColumn);
    ini.setValue(key("IgnoreFirstLineCheck"), s.ignoreFirstLine);
}

// load and save each open their own QSettings on the same file; save's changes are written out
// when its QSettings is destroyed.
ImportBookingsSettings ImportBookingsStore::load()
{
    QSettings ini(ScanSettingsStore::filePath(), QSettings::IniFormat);
    return read(ini);
}

void ImportBookingsStore::save(const ImportBookingsSettings &s)
{
    QSettings ini(ScanSettingsStore::filePath(), QSettings::IniFormat);
    write(ini, s);
}

QStringList bookingLineValues(const QString &line)
{
    // Values beyond kMaxColumn are dropped. read() never lets a column past kMaxColumn, so none of
    // the dropped values could be addressed anyway.
    QStringList values = base::csv::splitBookingLine(line);
    if (values.size() > ImportBookingsSettings::kMaxColumn)
        values.resize(ImportBookingsSettings::kMaxColumn);
    return values;
}

// Only Booked lines count; NotFound, BadQuantity and NotBooked lines add nothing.
int ImportReport::booked() const
{
    int n = 0;
    for (const ImportLineReport &l : lines)
        n += l.outcome == ImportLineOutcome::Booked ? 1 : 0;
    return n;
}

// A report with no lines and neither flag set counts as all booked, for example a file holding
// just a header line while ignoreFirstLine is set.
bool ImportReport::allBooked() const
{
    if (unreadable || stopped)
        return false;
    for (const ImportLineReport &l : lines) {
        if (l.outcome != ImportLineOutcome::Booked)
            return false;
    }
    return true;
}

namespace {

QString valueAt(const QStringList &values, int column)
{
    // Columns count from 1. A column below 1, or past the line's last value, gives an empty
    // string: column 3 on the line "4711;2" gives "".
    return column >= 1 && column <= values.size() ? values[column - 1] : QString();
}

int findArticle(const articles::ArticleList &list, ImportIdentify how, const QString &t)
{
    // An empty key matches nothing, so an empty key cell is reported as not found. The first
    // matching row wins, so a later duplicate in the list is never booked by an import. Article
    // numbers are compared through checkartnr, barcodes against the article's shown barcode, and
    // names exactly.
    if (t.isEmpty())
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const articles::Article &a = list[i];
        const bool match = how == ImportIdentify::ArticleNumber ? articles::checkartnr(a.field(articles::ArtikelNr), t)
                           : how == ImportIdentify::Barcode     ? a.view(articles::Barcode) == t
                                                                : a.name == t;
        if (match)
            return int(i);
    }
    return -1;
}

// The file's lines without their line ends.
std::optional<QStringList> readLines(const QString &path)
{
    QFile f(path);
    // A failed open or a read error makes the whole import unreadable, and then no line is booked.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return base::csv::fileLines(bytes);
}

}  // namespace

ImportReport importBookings(app::Workspace &ws, const settings::Session &session, const ImportRequest &request,
                            const QString &path, const BatchProgress &progress)
{
    ImportReport report;
    const ImportBookingsSettings &s = request.settings;
    // For an unreadable file, message 13 names the path and the report comes back with no lines.
    const auto lines = readLines(path);
    if (!lines) {
        report.unreadable = true;
        ws.inform(13, base::Icon::Error, {}, QStringLiteral(" (") + path + u')');
        return report;
    }
    // first skips a header line, and total never goes negative: an empty file with ignoreFirstLine
    // set gives 0 lines, not -1.
    const int first = s.ignoreFirstLine ? 1 : 0;
    const int total = std::max(0, int(lines->size()) - first);
    for (int i = 0; i < total; ++i) {
        // The callback gets (lines done, total) before each line. Returning false stops before
        // that line is read; lines already booked stay booked.
        if (progress && !progress(i, total)) {
            report.stopped = true;
            break;
        }
        const QStringList values = bookingLineValues((*lines)[first + i]);
        ImportLineReport lr;
        lr.lineNo = first + i + 1;
        // The key column follows the identify choice; the other two key columns are ignored.
        const int keyColumn = s.identify == ImportIdentify::ArticleNumber ? s.numberColumn
                              : s.identify == ImportIdentify::Barcode     ? s.barcodeColumn
                                                                          : s.nameColumn;
        lr.key = valueAt(values, keyColumn);
        lr.quantity = valueAt(values, s.quantityColumn);
        const int row = findArticle(ws.articles, s.identify, lr.key);
        // The outcome keeps its default, NotFound, for an article that isn't in the list.
        if (row < 0) {
            ws.inform(102, base::Icon::Error, {}, u' ' + lr.key);
            report.lines.push_back(std::move(lr));
            continue;
        }
        // This is built before any point is swapped, so the message shows the quantity as the file
        // holds it.
        const QString badQuantity = u' ' + lr.key + u';' + lr.quantity;
        // The quantity is checked before anything is booked: a line that
        // names no bookable quantity books nothing.
        QString q = lr.quantity;
        // Every point is replaced: with a comma separator, "2.5" becomes "2,5", and "1.000"
        // becomes "1,000".
        if (s.pointAsDecimal)
            q.replace(u'.', ws.format.decimalSeparator);
        std::optional<base::Decimal> quantity;
        // Only text that Decimal::parse accepts reaches checkQuantity, which applies the menu's
        // quantity rules; failing either check leaves quantity empty.
        if (base::Decimal::parse(q, ws.format))
            quantity = checkQuantity(ws, q, request.options);
        if (!quantity) {
            lr.outcome = ImportLineOutcome::BadQuantity;
            ws.inform(103, base::Icon::Error, {}, badQuantity);
            report.lines.push_back(std::move(lr));
            continue;
        }

        BookingRequest b;
        b.article = articles::ArticleIdentity::of(ws.articles, row);
        b.quantity = *quantity;
        b.direction = s.direction;
        b.userName = request.userName;
        b.options = request.options;
        b.switches = request.switches;
        b.memory = request.memory;
        b.launcher = request.launcher;
        // With autobooking set and autobookingneedstellplatz left false, every prompt is skipped.
        // The checked columns arrive through autoValues instead, and an unchecked column sends an
        // empty value.
        b.autobooking = true;
        b.autoValues.customer = s.customer ? valueAt(values, s.customerColumn) : QString();
        b.autoValues.costCentre = s.costCentre ? valueAt(values, s.costCentreColumn) : QString();
        b.autoValues.serialNo = s.serialNo ? valueAt(values, s.serialNoColumn) : QString();
        b.autoValues.lieferdate = s.delivDate ? valueAt(values, s.delivDateColumn) : QString();
        b.autoValues.supplier = s.supplier ? valueAt(values, s.supplierColumn) : QString();
        // bookChosenArticle checks the quantity, the rights and the article again, and also books
        // a set's components.
        lr.booking = bookChosenArticle(ws, session, b);
        if (lr.booking.result == BookingResult::Booked) {
            lr.outcome = ImportLineOutcome::Booked;
        } else {
            lr.outcome = ImportLineOutcome::NotBooked;
            // A cancelled booking adds no message; any other failure adds message 103 after
            // whatever the booking itself reported.
            if (lr.booking.result != BookingResult::Cancelled)
                ws.inform(103, base::Icon::Error, {}, badQuantity);
        }
        report.lines.push_back(std::move(lr));
    }
    // The final (total, total) call lets a progress display reach its end; it is skipped after a
    // stop.
    if (progress && !report.stopped)
        progress(total, total);
    return report;
}

QString describeImportLine(const ImportLineReport &line)
{
    const QString prefix = QStringLiteral("line %1: %2: ").arg(line.lineNo).arg(line.key);
    switch (line.outcome) {
    case ImportLineOutcome::Booked:
        // The amount shown is the journal record's amount field, and the stock is the outcome's
        // new stock.
        return prefix
               + QStringLiteral("booked %1 %2, stock now %3")
                     .arg(line.booking.direction == Direction::Issue ? QStringLiteral("issue")
                                                                      : QStringLiteral("receipt"),
                          line.booking.record[JAmount], line.booking.newStock);
    case ImportLineOutcome::NotFound: return prefix + QStringLiteral("article not found");
    case ImportLineOutcome::BadQuantity: return prefix + QStringLiteral("no bookable quantity: ") + line.quantity;
    case ImportLineOutcome::NotBooked: break;
    }
    return prefix + QStringLiteral("not booked");
}

}  // namespace morvane::booking
