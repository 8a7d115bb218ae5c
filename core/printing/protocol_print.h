#pragma once

#include "core/booking/receipts_issues.h"
#include "core/i18n/translator.h"
#include "core/printing/canvas.h"
#include "core/printing/print_settings.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace morvane::printing {

// A heading followed by the period as far as it is given: "vom 01.12.2026
// bis 31.12.2026", only the bounds that were entered.
QString periodHeading(const QString &heading, bool appendPeriod, QDate from, QDate to, i18n::Translator &translator,
                      const base::FormatSettings &format);

// "Protokoll drucken"
struct ProtocolPrintSettings {
    QString heading = QStringLiteral("Buchungen");
    QDate from, to;  // null: open
    bool appendPeriod = true;
};

// The protocol lines whose "Datum/Zeit: " date lies within the period;
// lines without a readable date there are left out.
QStringList protocolLinesWithin(const QStringList &lines, QDate from, QDate to, i18n::Translator &translator);

// The chosen protocol lines under the heading, page after page. Returns the
// number of pages; with `printing` every page is drawn, else page `page`.
int printProtocol(Canvas &canvas, const ProtocolPrintSettings &settings, const QStringList &protocol,
                  const PrintSettings &print, i18n::Translator &translator, const base::FormatSettings &format,
                  int page, bool printing);

// "Zugänge/Abgänge drucken..."
struct ReceiptsIssuesPrintSettings {
    enum Column { Article, Barcode, Number, Before, Receipts, Issues, After, kColumns };
    QString heading = QStringLiteral("Zugänge/Abgänge");
    QDate from, to;  // null: open
    bool appendPeriod = true;
    std::array<bool, kColumns> columns{true, true, true, true, true, true, true};
};

// OutputZugang: the summary as a table with its title row on every page.
int printReceiptsIssues(Canvas &canvas, const ReceiptsIssuesPrintSettings &settings,
                        const std::vector<booking::ReceiptsIssuesEntry> &entries, const PrintSettings &print,
                        i18n::Translator &translator, const base::FormatSettings &format, int page, bool printing);

}  // namespace morvane::printing
