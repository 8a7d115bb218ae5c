/*
 * Builds number, date and currency formats from a system locale, falling back to german() for the
 * C locale, and reads dates typed in the chosen short date format. fromLocale reduces the locale's
 * short date format to the fields dd, MM and yyyy in the locale's order. parseDate gets that order
 * from shortDateFormat through orderOf and splits the input at dateSeparator, so both depend on
 * shortDateFormat holding the d, M and y fields.
 */
#include "core/base/format_settings.h"

#include <QRegularExpression>

namespace morvane::base {

namespace {

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

// The order follows the first position of each letter, and a missing letter gives -1. For
// yyyy-MM-dd the positions are y 0, M 5 and d 8, so the order is YearMonthDay. For MM/dd/yyyy, M
// comes before d, so it is MonthDayYear.
Order orderOf(const QString &format)
{
    const qsizetype d = format.indexOf(u'd');
    const qsizetype m = format.indexOf(u'M');
    const qsizetype y = format.indexOf(u'y');
    if (y >= 0 && y < d && y < m)
        return Order::YearMonthDay;
    if (m >= 0 && m < d)
        return Order::MonthDayYear;
    return Order::DayMonthYear;
}

}  // namespace

FormatSettings FormatSettings::german()
{
    return FormatSettings();
}

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    // A machine without a configured locale ("C", "POSIX") has no currency and
    // an American date; it gets the program's own formats, which are also the
    // ones the command line uses on the same data folder.
    if (locale.language() == QLocale::C)
        return german();
    FormatSettings f;
    // Only the first character of each separator is used. An empty separator falls back to "." or
    // a space.
    f.decimalSeparator = locale.decimalPoint().isEmpty() ? QChar(u'.') : locale.decimalPoint().front();
    f.thousandSeparator = locale.groupSeparator().isEmpty() ? QChar(u' ') : locale.groupSeparator().front();
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // Keep only the numeric day, month and year in the locale's order, and
    // widen a two-digit year to four.
    static const QRegularExpression parts(QStringLiteral("d+|M+|y+"));
    QString separator = QStringLiteral(".");
    static const QRegularExpression sep(QStringLiteral("[dMy]+([^dMy]+)[dMy]+"));
    // The text between the first two fields, trimmed, gives the separator. "d. M. yy" gives ".",
    // and a separator made only of spaces trims to nothing and falls back to ".".
    if (auto match = sep.match(date); match.hasMatch())
        separator = match.captured(1).trimmed().left(1);
    if (separator.isEmpty())
        separator = QStringLiteral(".");
    QStringList fields;
    auto it = parts.globalMatch(date);
    while (it.hasNext()) {
        const QString token = it.next().captured();
        if (token.startsWith(u'd'))
            fields << QStringLiteral("dd");
        else if (token.startsWith(u'M'))
            fields << QStringLiteral("MM");
        else
            fields << QStringLiteral("yyyy");
    }
    // Example: M/d/yy gives MM/dd/yyyy. Any other number of fields, such as a weekday name adding
    // a fourth, leaves the default format in place.
    if (fields.size() == 3)
        f.shortDateFormat = fields.join(separator);
    f.currencySymbol = locale.currencySymbol();
    const QString sample = locale.toCurrencyString(1.0);
    const bool symbolFirst = sample.startsWith(f.currencySymbol);
    const bool spaced = sample.contains(QChar(u' ')) || sample.contains(QChar(0xA0));
    // The codes are 0 for the symbol first without a space, 1 for the symbol after without a
    // space, 2 for the symbol first with a space and 3 for the symbol after with a space. "1,00 €"
    // with a no-break space gives 3.
    f.currencyFormat = symbolFirst ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    f.collationLocale = locale;
    return f;
}

QChar FormatSettings::dateSeparator() const
{
    // The separator is the first character that is not a field letter.
    for (QChar c : shortDateFormat) {
        if (c != u'd' && c != u'M' && c != u'y')
            return c;
    }
    return u'.';
}

QString FormatSettings::formatDate(QDate date) const
{
    return date.toString(shortDateFormat);
}

QString FormatSettings::formatDateTime(const QDateTime &dateTime) const
{
    return formatDate(dateTime.date()) + u' ' + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QDate> FormatSettings::parseDate(QStringView text) const
{
    text = text.trimmed();
    const QChar sep = dateSeparator();
    const auto pieces = text.split(sep);
    // The date needs two or three pieces of at most four digits each. Only the third piece may be
    // empty.
    if (pieces.size() < 2 || pieces.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i].trimmed();
        if (piece.isEmpty()) {
            if (i == 2)  // "1.2." is this year
                continue;
            return std::nullopt;
        }
        if (piece.size() > 4)
            return std::nullopt;
        bool ok = false;
        numbers[i] = piece.toInt(&ok);
        if (!ok || numbers[i] < 0)
            return std::nullopt;
    }
    int day = 0, month = 0, year = 0;
    bool yearGiven = pieces.size() == 3 && !pieces[2].trimmed().isEmpty();
    switch (orderOf(shortDateFormat)) {
    case Order::DayMonthYear: day = numbers[0]; month = numbers[1]; year = numbers[2]; break;
    case Order::MonthDayYear: month = numbers[0]; day = numbers[1]; year = numbers[2]; break;
    case Order::YearMonthDay:
        // Year-first input must give all three pieces.
        if (pieces.size() != 3)
            return std::nullopt;
        year = numbers[0]; month = numbers[1]; day = numbers[2]; yearGiven = true;
        break;
    }
    if (!yearGiven)
        year = QDate::currentDate().year();
    else if (year < 100)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    // Impossible dates such as 31.02 or month 0 are rejected here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace morvane::base
