/*
 * Reads and writes the scanner's settings in a per-user INI file, and turns special codes into
 * changes of quantity or direction. read() takes the main window's menu check marks and the values
 * of four settings forms; each check mark is keyed by the name menuKey() builds from its caption,
 * and each form value by "<form>/Value/<name>". load() opens the file and calls read(). The write
 * functions store the four forms' values under the same keys read() uses, but they never write the
 * check marks.
 */
#include "core/booking/scan_settings.h"

#include "core/booking/booking.h"

#include <QSettings>
#include <QStandardPaths>

namespace morvane::booking {

using base::Decimal;

namespace {

// Index i is the caption of ScanMode(i): read() turns the loop index straight into the enum, so
// this order must match the enum's order. The captions also act as keys, since menuKey() builds
// the stored key from them; it drops the trailing blank of the fourth caption.
const char *const kModeCaptions[] = {
    "Beim Barcode Scannen den Artikel Abbuchen",
    "Beim Barcode Scannen nicht sofort abbuchen, sondern Zeile markieren",
    "Beim Barcode Scannen die Maske Artikel bearbeiten aufrufen",
    "Beim Barcode Scannen Bestellemail lossenden ",
    "Barcode Scannen Feld soll als Suchfeld benutzt werden",
    "Stellplatz einscannen",
};

const QString kMain = QStringLiteral("MainForm");
const QString kSecond = QStringLiteral("TZweiterBarcodeForm");
const QString kSpecial = QStringLiteral("TSpezielleBarcodesForm");
const QString kFormat = QStringLiteral("TBarcodeFormatForm");
const QString kMulti = QStringLiteral("TMehrereBarcodesForm");

QString valueKey(const QString &form, const char *name)
{
    return form + QStringLiteral("/Value/") + QLatin1String(name);
}

// A missing key gives the fallback. read() passes each option's struct default as that fallback,
// so an untouched file keeps the defaults of a new installation.
bool menuChecked(QSettings &ini, const char *caption, bool fallback)
{
    const QString key = kMain + QStringLiteral("/Menu/") + ScanSettingsStore::menuKey(QString::fromUtf8(caption));
    return ini.value(key, fallback).toBool();
}

// Rounding comes before clamping, so the result stays in range even when rounding crosses a limit.
// With 0 decimals and a range of 0 to 100, 100.4 rounds to 100, 2.5 rounds to the even 2, and -3
// is raised to 0.
Decimal applyLimits(Decimal q, const QuantityField &field)
{
    q = q.roundedHalfEven(field.decimals);
    if (q < field.minimum)
        return field.minimum;
    if (q > field.maximum)
        return field.maximum;
    return q;
}

// n × round((q + n) / n), halves to the even neighbour: up to the next step.
Decimal stepUp(Decimal q, int n)
{
    // With n = 10, q = 23 gives 33 / 10 = 3.3, rounded to 3, so 30, and q = 30 gives 40. q = 15
    // gives 2.5, rounded to the even 2, so 20.
    const Decimal step = Decimal::fromInt(n);
    return step * (*(q + step).dividedBy(step)).roundedHalfEven(0);
}

}  // namespace

// Empty slots are skipped, so an empty text never matches even when codes are unset. The 1-based
// result is the number specialCodeEffect() takes, and 0 means an ordinary code.
int findSpecialCode(const SpecialCodes &codes, const QString &text)
{
    for (int i = 0; i < kSpecialCodeCount; ++i) {
        if (!codes[std::size_t(i)].isEmpty() && codes[std::size_t(i)] == text)
            return i + 1;
    }
    return 0;
}

// Numbers 1 and 2 only set the direction and return before the limits, leaving quantity unset.
// Numbers 3 to 21 compute a new quantity from q and pass it through applyLimits(). Any other
// number, including 0 from findSpecialCode(), gives an effect with neither part set. Number 6 with
// q = 7 in a field from 0 to 100 gives 7 - 10 = -3, which is raised to 0.
SpecialCodeEffect specialCodeEffect(int number, Decimal q, const QuantityField &field)
{
    SpecialCodeEffect e;
    auto n = [](int v) { return Decimal::fromInt(v); };
    switch (number) {
    case 1: e.direction = Direction::Issue; return e;
    case 2: e.direction = Direction::Receipt; return e;
    case 3: e.quantity = q * n(10); break;
    case 4: e.quantity = *q.dividedBy(n(10)); break;
    case 5: e.quantity = stepUp(q, 10); break;
    case 6: e.quantity = q - n(10); break;
    case 7: e.quantity = stepUp(q, 20); break;
    case 8: e.quantity = q - n(20); break;
    case 9: e.quantity = stepUp(q, 50); break;
    case 10: e.quantity = q - n(50); break;
    case 11: e.quantity = q + n(1); break;
    case 12: e.quantity = q - n(1); break;
    case 13: e.quantity = q + n(2); break;
    case 14: e.quantity = q - n(2); break;
    case 15: e.quantity = q + n(5); break;
    case 16: e.quantity = q - n(5); break;
    case 17: e.quantity = n(1); break;
    case 18: e.quantity = n(10); break;
    case 19: e.quantity = n(20); break;
    case 20: e.quantity = n(50); break;
    case 21: e.quantity = n(100); break;
    default: return e;
    }
    e.quantity = applyLimits(*e.quantity, field);
    return e;
}

QString ScanSettingsStore::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Korvell/Tessaro/fensterstatus.ini");
}

// Keeps only ASCII letters and digits and appends "1": "Stellplatz einscannen" becomes
// "Stellplatzeinscannen1", and "fürs" loses its ü and becomes "frs".
QString ScanSettingsStore::menuKey(const QString &caption)
{
    QString name;
    for (QChar c : caption) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
    }
    return name + u'1';
}

ScanSettings ScanSettingsStore::read(QSettings &ini)
{
    ScanSettings s;
    ScanOptions &o = s.options;
    // Each checked mode caption overwrites mode, so when several are checked the last in caption
    // order wins. With none checked, mode stays Book.
    for (int i = 0; i < 6; ++i) {
        if (menuChecked(ini, kModeCaptions[i], false))
            o.mode = ScanMode(i);
    }
    o.spaceDoesNotEnd = menuChecked(ini, "Leertaste nicht zum Abschluss der Eingabe verwenden", o.spaceDoesNotEnd);
    o.ignoreTrailingBlank = menuChecked(ini, "Leertaste am Ende des Bacodes ignorieren", o.ignoreTrailingBlank);
    o.commaQuantity = menuChecked(ini, "Menge beim Barcode nach einem Komma mit übergeben", o.commaQuantity);
    o.supplierNumberBooks =
        menuChecked(ini, "Lieferanten Artikelnummer soll auch eine Buchung auslösen", o.supplierNumberBooks);
    o.noNewArticle = menuChecked(ini, "Wenn Barcode nicht existiert keinen neuen Artikel anlegen", o.noNewArticle);
    o.searchResultsWindow =
        menuChecked(ini, "Suchergebnisfenster anzeigen, nicht nur zum 1. Treffer springen", o.searchResultsWindow);
    o.listTakesFocus = menuChecked(
        ini, "Tastatureingaben fürs Buchen auch akzeptieren, wenn die Artikelliste aktiv ist", o.listTakesFocus);
    o.customerOnceForFile =
        menuChecked(ini, "Kunde nur einmal eingeben für alle Buchungen einer Textdatei", o.customerOnceForFile);
    o.costCentreOnceForFile =
        menuChecked(ini, "Kostenstelle nur einmal eingeben für alle Buchungen einer Textdatei", o.costCentreOnceForFile);

    // The amount is stored with a point as decimal separator, whatever the workspace uses,
    // matching writeSecond(). A missing key or text that does not parse gives a default Decimal.
    s.second.fixedAmount = ini.value(valueKey(kSecond, "MengeFixedCheck"), false).toBool();
    s.second.amount =
        Decimal::parse(ini.value(valueKey(kSecond, "MengePlusEd")).toString(), u'.').value_or(Decimal());

    // Keys run from Edit1 to Edit21, so slot i holds special code number i + 1.
    for (int i = 0; i < kSpecialCodeCount; ++i)
        s.special[std::size_t(i)] =
            ini.value(kSpecial + QStringLiteral("/Value/Edit%1").arg(i + 1)).toString();

    ScannerFileFormat &f = s.fileFormat;
    // Only the first character is kept. A missing key keeps ",", while a stored empty string stays
    // empty, and separatorChar() then uses ";".
    f.separator = ini.value(valueKey(kFormat, "TrennzeichenEd"), f.separator).toString().left(1);
    // A value outside 1 to 256, or one that is no integer and so converts to 0, falls back to the
    // default column.
    auto column = [&](const char *name, int fallback) {
        const int v = ini.value(valueKey(kFormat, name), fallback).toInt();
        return v >= 1 && v <= 256 ? v : fallback;
    };
    f.barcodeColumn = column("SpalteBarcodeEd", f.barcodeColumn);
    f.quantityColumn = column("SpalteMengeEd", f.quantityColumn);
    f.noQuantity = ini.value(valueKey(kFormat, "MengeNichtCheck"), false).toBool();
    f.summing = ini.value(valueKey(kFormat, "ZusammenfassenCheck"), false).toBool();

    s.multi.customerOnce = ini.value(valueKey(kMulti, "KundeCheck"), false).toBool();
    s.multi.costCentreOnce = ini.value(valueKey(kMulti, "KostenCheck"), false).toBool();
    s.multi.askDirection = ini.value(valueKey(kMulti, "AbfragenCheck"), false).toBool();
    return s;
}

ScanSettings ScanSettingsStore::load()
{
    QSettings ini(filePath(), QSettings::IniFormat);
    return read(ini);
}

void ScanSettingsStore::writeSecond(QSettings &ini, const SecondBarcodeSettings &s)
{
    ini.setValue(valueKey(kSecond, "MengeFixedCheck"), s.fixedAmount);
    ini.setValue(valueKey(kSecond, "MengePlusEd"), s.amount.toString(u'.'));
}

void ScanSettingsStore::writeSpecial(QSettings &ini, const SpecialCodes &s)
{
    for (int i = 0; i < kSpecialCodeCount; ++i)
        ini.setValue(kSpecial + QStringLiteral("/Value/Edit%1").arg(i + 1), s[std::size_t(i)]);
}

void ScanSettingsStore::writeFileFormat(QSettings &ini, const ScannerFileFormat &s)
{
    ini.setValue(valueKey(kFormat, "TrennzeichenEd"), s.separator);
    ini.setValue(valueKey(kFormat, "SpalteBarcodeEd"), s.barcodeColumn);
    ini.setValue(valueKey(kFormat, "SpalteMengeEd"), s.quantityColumn);
    ini.setValue(valueKey(kFormat, "MengeNichtCheck"), s.noQuantity);
    ini.setValue(valueKey(kFormat, "ZusammenfassenCheck"), s.summing);
}

void ScanSettingsStore::writeMulti(QSettings &ini, const MultiCodeSettings &s)
{
    ini.setValue(valueKey(kMulti, "KundeCheck"), s.customerOnce);
    ini.setValue(valueKey(kMulti, "KostenCheck"), s.costCentreOnce);
    ini.setValue(valueKey(kMulti, "AbfragenCheck"), s.askDirection);
}

}  // namespace morvane::booking
