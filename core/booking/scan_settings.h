#pragma once

#include "core/base/decimal.h"
#include "core/booking/quantity_field.h"

#include <QString>

#include <array>
#include <optional>

class QSettings;

namespace morvane::booking {

enum class Direction;

// "Beim Barcode Scannen": what a scanned article code does.
enum class ScanMode {
    Book,          // "Beim Barcode Scannen den Artikel Abbuchen"
    Mark,          // "... nicht sofort abbuchen, sondern Zeile markieren"
    EditArticle,   // "... die Maske Artikel bearbeiten aufrufen"
    OrderMail,     // "Beim Barcode Scannen Bestellemail lossenden "
    Search,        // "Barcode Scannen Feld soll als Suchfeld benutzt werden"
    StoragePlace,  // "Stellplatz einscannen"
};

// The menu check marks of the scan field, as a new installation has them.
struct ScanOptions {
    ScanMode mode = ScanMode::Book;
    bool spaceDoesNotEnd = false;       // "Leertaste nicht zum Abschluss der Eingabe verwenden"
    bool ignoreTrailingBlank = false;   // "Leertaste am Ende des Bacodes ignorieren"
    bool commaQuantity = true;          // "Menge beim Barcode nach einem Komma mit übergeben"
    bool supplierNumberBooks = false;   // "Lieferanten Artikelnummer soll auch eine Buchung auslösen"
    bool noNewArticle = false;          // "Wenn Barcode nicht existiert keinen neuen Artikel anlegen"
    bool searchResultsWindow = true;    // "Suchergebnisfenster anzeigen, nicht nur zum 1. Treffer springen"
    bool listTakesFocus = true;         // "Tastatureingaben fürs Buchen auch akzeptieren, wenn die Artikelliste aktiv ist"
    bool customerOnceForFile = true;    // "Kunde nur einmal eingeben für alle Buchungen einer Textdatei"
    bool costCentreOnceForFile = true;  // "Kostenstelle nur einmal eingeben für alle Buchungen einer Textdatei"
};

// "Einstellungen zum 2. Barcode...".
struct SecondBarcodeSettings {
    bool fixedAmount = false;  // "Zweiter Barcode erhöht die Menge immer um diesen Betrag:"
    base::Decimal amount;
};

// The codes that change quantity or direction instead of booking; an empty
// code is never matched.
inline constexpr int kSpecialCodeCount = 21;
using SpecialCodes = std::array<QString, kSpecialCodeCount>;

// The first special code (1 to 21) equal to the text, exactly; 0 when none.
int findSpecialCode(const SpecialCodes &codes, const QString &text);

struct SpecialCodeEffect {
    std::optional<Direction> direction;
    std::optional<base::Decimal> quantity;
};
// What special code `number` does to the quantity `q` shown in a field with
// these limits: the result rounded to the field's places and kept in its range.
SpecialCodeEffect specialCodeEffect(int number, base::Decimal q, const QuantityField &field);

// "Format der Barcode Scanner Datei einstellen".
struct ScannerFileFormat {
    QString separator = QStringLiteral(",");  // empty: ";"
    int barcodeColumn = 1;                    // 1..256
    int quantityColumn = 3;                   // 1..256
    bool noQuantity = false;                  // "Menge nicht einlesen"
    bool summing = false;  // "Mengen für gleichen Artikel zu einer Buchung zusammenfassen"

    QChar separatorChar() const { return separator.isEmpty() ? QChar(u';') : separator.front(); }
};

// The multi-code window's check boxes.
struct MultiCodeSettings {
    bool customerOnce = false;    // "Kunde nur einmal eingeben für alle Buchungen"
    bool costCentreOnce = false;  // "Kostenstelle nur einmal eingeben für alle Buchungen"
    bool askDirection = false;    // "Abfragen ob abgebucht oder zugebucht werden soll"
};

// Everything of the scanner the user set, as kept in the per-user window
// state file: the main window's check marks and the values of the scanner's
// settings windows. morvane-cli reads the same file, so a scripted scan
// behaves as the window would.
struct ScanSettings {
    ScanOptions options;
    SecondBarcodeSettings second;
    SpecialCodes special;
    ScannerFileFormat fileFormat;
    MultiCodeSettings multi;
};

class ScanSettingsStore {
public:
    // The per-user window state file ("fensterstatus.ini").
    static QString filePath();
    static ScanSettings read(QSettings &ini);
    static ScanSettings load();
    // Writes the settings windows' values; the check marks are the main
    // window's and stored with it.
    static void writeSecond(QSettings &ini, const SecondBarcodeSettings &s);
    static void writeSpecial(QSettings &ini, const SpecialCodes &s);
    static void writeFileFormat(QSettings &ini, const ScannerFileFormat &s);
    static void writeMulti(QSettings &ini, const MultiCodeSettings &s);
    // The object name of a main-window menu item with this caption, as the
    // window state file keys its check mark.
    static QString menuKey(const QString &caption);
};

}  // namespace morvane::booking
