/*
 * Generates reproducible test articles from one std::mt19937_64 seeded by the caller, so the same
 * count and seed give the same list. This holds only while the order of the random draws in the
 * loop is kept, because adding or moving a draw changes every article after it. The helpers build
 * a valid EAN-13 barcode, comma-decimal prices and picks from fixed word lists.
 */
#include "core/articles/sample_articles.h"

#include "core/base/decimal.h"

#include <QDate>

#include <random>

namespace morvane::articles {

namespace {

const char16_t *const kNouns[] = {u"Schraube", u"Mutter", u"Dübel", u"Unterlegscheibe", u"Kabelbinder",
                                  u"Glühbirne", u"Schlüssel", u"Türgriff", u"Bürste", u"Säge",
                                  u"Zange", u"Hammer", u"Öl", u"Farbe", u"Klebeband", u"Lötzinn"};
const char16_t *const kAdjectives[] = {u"verzinkt", u"rostfrei", u"groß", u"klein", u"weiß", u"schwarz",
                                       u"grün", u"für Außen", u"für Küche", u"wärmefest"};
const char16_t *const kCategories[] = {u"Befestigung", u"Elektro", u"Werkzeug", u"Farben", u"Haushalt",
                                       u"Garten", u"Sanitär"};
const char16_t *const kMakers[] = {u"Müller & Söhne", u"Bäcker GmbH", u"Schütz AG", u"Weiß KG", u"Özdemir"};

// Weighs the twelve digits 1, 3, 1, 3, ... from the left and returns the digit that lifts the sum
// to a multiple of ten. A sum of 23 gives 7; a sum of 30 gives 0. `twelve` must hold at least
// twelve digits.
int ean13CheckDigit(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

QString money(std::mt19937_64 &rng, int maxCents)
{
    // An amount of 1 to maxCents cents, written with a comma and two cent digits, e.g. 1205 cents
    // becomes "12,05".
    const int cents = int(rng() % std::uint64_t(maxCents)) + 1;
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
}

template <typename T, std::size_t N>
QString pick(std::mt19937_64 &rng, T (&items)[N])
{
    // One of the N entries, chosen by the draw modulo N.
    return QString::fromUtf16(items[rng() % N]);
}

}  // namespace

ArticleList generateSampleArticles(int count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    ArticleList list;
    // A negative count is treated as zero and yields an empty list.
    list.reserve(std::size_t(std::max(count, 0)));
    const QDate base(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        Article a;
        a.name = pick(rng, kNouns) + u' ' + pick(rng, kAdjectives) + QStringLiteral(" %1 mm").arg(1 + rng() % 200);
        // The numbers from A-100000 upwards are unique per position. About one article in ten gets
        // a second number after a CRLF.
        a.setField(ArtikelNr, QStringLiteral("A-%1").arg(100000 + i));
        if (rng() % 10 == 0)
            a.setField(ArtikelNr, a.field(ArtikelNr) + QStringLiteral("\r\nB-%1").arg(rng() % 1000000));
        // "400" plus nine zero-padded random digits gives the twelve digits that the check digit
        // completes to thirteen.
        QString twelve = QStringLiteral("400%1").arg(qulonglong(rng() % 1000000000ULL), 9, 10, QChar(u'0'));
        a.setField(Barcode, twelve + QString::number(ean13CheckDigit(twelve)));
        a.setField(Menge, QString::number(rng() % 500));
        a.setField(Mindestbestand, QString::number(rng() % 50));
        a.setField(Hersteller, pick(rng, kMakers));
        a.setField(EkPreis, money(rng, 10000));
        a.setField(VkPreis, money(rng, 20000));
        a.setField(Kategorie, pick(rng, kCategories));
        // Menge and the prices were just written as integer and comma-decimal text, so they are
        // parsed with ',' and dereferenced directly. Wert and Gesamt-VK are Menge times EK and
        // Menge times VK, with two places.
        const auto menge = base::Decimal::parse(a.field(Menge), u',');
        a.setField(Wert, (*menge * *base::Decimal::parse(a.field(EkPreis), u',')).toFixed(2, u','));
        a.setField(GesamtVk, (*menge * *base::Decimal::parse(a.field(VkPreis), u',')).toFixed(2, u','));
        a.setField(Lagerplatz, QStringLiteral("R%1-F%2").arg(rng() % 20).arg(rng() % 10));
        a.setField(MwstSatz, rng() % 4 == 0 ? QStringLiteral("7") : QStringLiteral("19"));
        // Dates fall within 700 days after the fixed base day, written as dd.MM.yyyy.
        a.setField(Erstellungsdatum, base.addDays(int(rng() % 700)).toString(QStringLiteral("dd.MM.yyyy")));
        if (rng() % 3 == 0)
            a.setField(DatumLetzteBuchung, base.addDays(int(rng() % 700)).toString(QStringLiteral("dd.MM.yyyy")));
        if (rng() % 20 == 0)
            a.setField(Farbe, QStringLiteral("%1").arg(qulonglong(rng() % 0x1000000), 6, 16, QChar(u'0')).toUpper());
        if (rng() % 8 == 0)
            a.setField(BestellteMenge, QString::number(1 + rng() % 20));
        list.push_back(std::move(a));
    }
    return list;
}

}  // namespace morvane::articles
