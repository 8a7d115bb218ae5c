#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace morvane::sales {

// Dates as the documents file keeps them: days since 30 December 1899, the
// fraction being the time of day.
double toDayNumber(const QDateTime &at);
QDateTime fromDayNumber(double days);

struct Address {
    QString salutation, company, surname, firstName, addition, street, country, postcode, town;
    friend bool operator==(const Address &, const Address &) = default;
};

// Quantity, rate and price stay the doubles the file holds, so that a file
// is written back as it was read; every calculation goes through money.h.
struct Position {
    double quantity = 1;
    QString unit;
    QString articleNumber;
    double vatRate = 0;
    QString description;
    double price = 0;  // gross per unit
    // The warehouse article's values when the position was made from one,
    // name first, in the article list's column order.
    QStringList articleRow;
    friend bool operator==(const Position &, const Position &) = default;
};

// What an electronic invoice needs of a document beyond what it prints.
struct DocumentEInvoice {
    QString buyerReference;  // the "Leitweg-ID" of public buyers
    QString buyerEmail;      // where the buyer receives electronic invoices
    double dueDate = 0;      // 0: none, the payment terms apply
    friend bool operator==(const DocumentEInvoice &, const DocumentEInvoice &) = default;
};

// The seller's data an electronic invoice requires and the printed
// document never needed.
struct SellerEInvoice {
    QString vatId;      // e.g. DE123456789
    QString iban, bic;
    QString paymentTerms;
    QString email;      // the seller's electronic address
    friend bool operator==(const SellerEInvoice &, const SellerEInvoice &) = default;
};

struct Document {
    Address billing;
    QString telephone, fax, email;
    QString number;
    QString text;
    double date = 0;
    double paidDate = 0;  // 0: not paid
    double reserved1 = 0, reserved2 = 0;
    QString orderNumber;
    QString orderDate;
    Address delivery;
    std::vector<Position> positions;
    DocumentEInvoice einvoice;
    friend bool operator==(const Document &, const Document &) = default;
};

// The often used positions of the "Artikel" tab.
struct LocalArticle {
    QString unit, articleNumber, description;
    double vatRate = 0;
    double price = 0;
    friend bool operator==(const LocalArticle &, const LocalArticle &) = default;
};

struct TextModule {
    QString name, text;
    friend bool operator==(const TextModule &, const TextModule &) = default;
};

struct Font {
    std::uint8_t charset = 1;
    std::int32_t colour = 0;  // 0x00BBGGRR
    QString face = QStringLiteral("Arial");
    std::uint8_t pitch = 0;
    std::int32_t pixelsPerInch = 96;
    std::int32_t points = 10;
    std::uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
    friend bool operator==(const Font &, const Font &) = default;
};

enum class NumberingMode : std::uint8_t { None = 0, FromDate = 1, Running = 2 };

inline constexpr int kColumnFlagCount = 101;
inline constexpr std::int64_t kFirstRunningNumber = 6300000;

// A font of the documents' defaults: Arial at a size, bold when asked.
inline Font documentFont(std::int32_t points, bool bold = false)
{
    Font f;
    f.points = points;
    f.style = bold ? 1 : 0;
    return f;
}

// The values a new data folder starts with, and those a file written by an
// older version keeps for the groups it does not have yet. The company texts
// are placeholders that show the user which field lands where on the page.
struct DocumentSettings {
    QString company = QStringLiteral("FirmaED"), street = QStringLiteral("StraßeEd"),
            postcode = QStringLiteral("PLZEd"), town = QStringLiteral("OrtED"), telephone = QStringLiteral("TelED"),
            fax = QStringLiteral("FaxEd"), taxNumber = QStringLiteral("SteuerED"),
            headerLine = QStringLiteral("Firma - wir sind die besten"),
            footerLine = QStringLiteral("Bankverbindung: Musterbank, IBAN DE00 0000 0000 0000 0000 00, BIC MUSTDEXXXXX");
    double marginLeftRight = 15, marginTopBottom = 15, addressFromTop = 45, addressFromLeft = 130, lineWidth = 0.4;
    QString email = QStringLiteral("eMailEd"), homepage;
    bool footerCentred = true;
    std::uint8_t numberingMode = std::uint8_t(NumberingMode::Running);  // as stored, unknown values kept
    // Addresses, header line, small sender line, title, table, document
    // text, footer, company address.
    std::array<Font, 8> fonts{documentFont(11), documentFont(16), documentFont(8), documentFont(14, true),
                              documentFont(9),  documentFont(11), documentFont(9), documentFont(11)};
    QString logoFile;
    double logoLeft = 15, logoTop = 15, logoWidth = 170;
    QString nextNumber = QString::number(kFirstRunningNumber);
    bool blankLineStreetTown = false;
    bool underlineHeaderFooter = true;
    QString currency = QStringLiteral("€");
    QString numberPrefix;
    bool hideUnitColumn = false;
    QString footerLine2, footerLine3;
    bool noAddressRight = false;
    bool noPricesOnDeliveryNote = true;
    bool hyphenCountryPostcode = false;
    bool companyNameRight = false;
    QString additionalCompanyText = QStringLiteral("ZusatzEd");
    bool noVat = false;
    friend bool operator==(const DocumentSettings &, const DocumentSettings &) = default;
};

// Everything the document window keeps: one "save.dat".
struct DocumentFile {
    std::vector<Document> documents;
    std::vector<LocalArticle> articles;
    DocumentSettings settings;
    std::array<bool, kColumnFlagCount> columnFlags{};
    std::vector<TextModule> modules;
    SellerEInvoice seller;
    friend bool operator==(const DocumentFile &, const DocumentFile &) = default;
};

}  // namespace morvane::sales
