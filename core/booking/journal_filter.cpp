/*
 * Parses journal dates and decides which journal records a JournalFilter lets through. It does
 * this both for records already read (accepts) and as a predicate on the dbase table (tableFilter,
 * installed by applyTo). The modes are checked in the order customer, article, text, and the first
 * that is set decides alone. So a customer filter ignores text and dates, and an article filter
 * matches through a synthetic article by the journal's rule for belonging. Only the text mode
 * combines with a date range.
 */
#include "core/booking/journal_filter.h"

#include "core/articles/article_numbers.h"

namespace morvane::booking {

// Accepts only day.month.year after trimming, with one or two digits for day and month and exactly
// four for the year. A two-digit year, any other separator, a third dot, or a day past the month's
// end gives nullopt.
std::optional<QDate> parseJournalDate(QStringView text)
{
    const QStringView t = text.trimmed();
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (QChar c : t) {
        if (c == u'.') {
            if (++part > 2)
                return std::nullopt;
        } else if (c >= u'0' && c <= u'9') {
            // More than four digits in one part fail at once, which also keeps the int from
            // overflowing.
            if (++digits[part] > 4)
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return std::nullopt;
    // QDate takes year, month, day, so the parts are passed in reverse.
    const QDate date(parts[2], parts[1], parts[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

JournalFilter JournalFilter::forArticle(const articles::Article &article)
{
    JournalFilter f;
    f.filterstrs = true;
    f.str1 = article.name;
    f.str2 = article.field(articles::Barcode);
    // Only the value GetFirstartnr returns from the article number field is matched.
    f.str3 = articles::GetFirstartnr(article.field(articles::ArtikelNr));
    return f;
}

JournalFilter JournalFilter::forCustomer(const QString &customer)
{
    JournalFilter f;
    f.filterkunde = true;
    f.str1 = customer.trimmed();
    return f;
}

JournalFilter JournalFilter::forText(const QString &text)
{
    JournalFilter f;
    f.str1 = text;
    return f;
}

JournalFilter JournalFilter::forTextAndDates(const QString &text, QDate from, QDate to)
{
    JournalFilter f;
    f.str1 = text;
    f.filterdate = true;
    f.filtdate1 = from;
    f.filtdate2 = to;
    return f;
}

// A text filter with empty text and no other flag is inactive.
bool JournalFilter::active() const
{
    return filterstrs || filterkunde || filterdate || !str1.isEmpty();
}

namespace {

// The article of the article filter, so that it matches by the journal's one
// rule for "this record belongs to that article".
articles::Article filterArticle(const JournalFilter &f)
{
    articles::Article a;
    a.name = f.str1;
    a.setField(articles::Barcode, f.str2);
    a.setField(articles::ArtikelNr, f.str3);
    return a;
}

bool dateInRange(const QString &text, QDate from, QDate to)
{
    const auto date = parseJournalDate(text);
    return date && *date >= from && *date <= to;
}

}  // namespace

bool JournalFilter::accepts(const JournalRecord &record) const
{
    // The customer filter decides alone, and both sides are compared trimmed.
    if (filterkunde)
        return record[JCustomer].trimmed() == str1.trimmed();
    // The article filter also decides alone; text and dates are not checked.
    if (filterstrs)
        return recordBelongsTo(record, filterArticle(*this));
    if (!str1.isEmpty()) {
        bool found = false;
        // The text is found when any field contains it, with case-sensitive comparison.
        for (const QString &value : record)
            if (value.contains(str1)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    // With a date range, a record whose date does not parse is rejected.
    return !filterdate || dateInRange(record[JDate], filtdate1, filtdate2);
}

dbase::Table::Filter JournalFilter::tableFilter() const
{
    if (filterkunde) {
        const QString customer = str1.trimmed();
        // A table with too few fields has no customer field, so every record is rejected.
        return [customer](const dbase::Table &t) {
            return t.fieldCount() > JCustomer && t.fieldText(JCustomer).trimmed() == customer;
        };
    }
    if (filterstrs) {
        const JournalArticleKey key(filterArticle(*this));
        return [key](const dbase::Table &t) {
            // Most records carry another name: the other fields are read
            // only for those that do not.
            JournalRecord r;
            r[JArticle] = t.fieldText(JArticle);
            // The name is compared right-trimmed against the key's stored name before the two
            // other fields are read.
            if (rightTrimmed(r[JArticle]) != key.storedName())
                return false;
            r[JBarcode] = t.fieldText(JBarcode);
            r[JArtNo] = t.fieldText(JArtNo);
            return key.matches(r);
        };
    }
    const QString text = str1;
    const bool dates = filterdate;
    const QDate from = filtdate1, to = filtdate2;
    return [text, dates, from, to](const dbase::Table &t) {
        // The date range is checked before the text search. Tables without a date field reject
        // every record when a range is set.
        if (dates && (t.fieldCount() <= JDate || !dateInRange(t.fieldText(JDate), from, to)))
            return false;
        if (text.isEmpty())
            return true;
        // The text mode searches every field of the table, not only the journal's known ones.
        for (int i = 0; i < t.fieldCount(); ++i)
            if (t.fieldText(i).contains(text))
                return true;
        return false;
    };
}

void JournalFilter::applyTo(dbase::Table &table) const
{
    // An inactive filter switches filtering off and drops the predicate. An active one installs
    // the predicate before filtering is switched on.
    if (!active()) {
        table.setFiltered(false);
        table.setFilter({});
        return;
    }
    table.setFilter(tableFilter());
    table.setFiltered(true);
}

}  // namespace morvane::booking
