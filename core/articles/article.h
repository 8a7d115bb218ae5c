#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace morvane::articles {

// Internal field numbers of an article. They never change: they are the
// order of the fields in the article file and of the list columns as
// designed (list column k + 1 shows field k by default).
enum Field : int {
    ArtikelNr = 0,
    Barcode = 1,
    Menge = 2,
    Chargennr = 3,
    Mindestbestand = 4,
    Hersteller = 5,
    EkPreis = 6,
    VkPreis = 7,
    Haltbarkeit = 8,
    LieferantenEmail = 9,
    LieferantenArtikelNr = 10,
    Bestellmenge = 11,
    Haltbarkeitsdatum = 12,
    Kategorie = 13,
    Wert = 14,
    Gewicht = 15,
    Lagerplatz = 16,
    FreieSpalte1 = 17,
    FreieSpalte2 = 18,
    FreieSpalte3 = 19,
    FreieSpalte4 = 20,
    FreieSpalte5 = 21,
    Bild = 22,
    MwstSatz = 23,
    Barcode2 = 24,
    BestellteMenge = 25,
    GesamtVk = 26,
    Bestellhinweis = 27,
    Verpackungshinweis = 28,
    KundeEintragen = 29,
    KundennrBeimLieferanten = 30,
    LieferzeitInTagen = 31,
    Preiseinheit = 32,
    Seriennummern = 33,
    Farbe = 34,
    LetzterBenutzer = 35,
    DatumLetzteBuchung = 36,
    Erstellungsdatum = 37,
    LinkAufInternetseite = 38,
};

inline constexpr int kFieldCount = 39;
// The name column plus one list column per field.
inline constexpr int kListColumnCount = kFieldCount + 1;

class ArticleFill;
class ArticleSlots;

// One row of the article list: the name and the 39 fields, all texts.
//
// A list holds up to hundreds of thousands of articles and is re-read
// whenever another workstation saves, so the 39 fields share one buffer
// instead of holding a string each: one allocation per article besides the
// name. Readers take `view` (no copy) or `field` (a copy); every change goes
// through `setField`, which rebuilds the buffer of this one article.
struct Article {
    QString name;

    QStringView view(int k) const
    {
        const int slot = kSlotOf[k];
        const qsizetype start = startOfSlot(slot);
        return QStringView(text_).sliced(start, endOfSlot(slot) - start);
    }
    // A copy. Returned const, so that assigning to it does not compile
    // instead of silently changing a temporary.
    const QString field(int k) const { return view(k).toString(); }
    void setField(int k, QStringView text);
    void setField(int k, const QString &text) { setField(k, QStringView(text)); }

    friend bool operator==(const Article &a, const Article &b)
    {
        return a.name == b.name && a.ends_ == b.ends_ && a.text_ == b.text_;
    }

private:
    friend class ArticleFill;
    friend class ArticleSlots;

    // The fields are held in the order of the article file's blocks, so a
    // reader fills each buffer from front to back; kSlotOf maps a field
    // number to its place in that order.
    static constexpr int kSlotOf[kFieldCount] = {
        11, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19,
        20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
    // Offsets fit 16 bits unless the fields together reach 65535
    // characters; then ends_ holds kWide throughout and the 32-bit ends are
    // kept in front of the texts (two code units each).
    static constexpr quint16 kWide = 0xFFFF;
    static constexpr qsizetype kWideHeader = 2 * kFieldCount;

    bool wide() const { return ends_[kFieldCount - 1] == kWide; }
    qsizetype endOfSlot(int slot) const
    {
        if (!wide()) [[likely]]
            return ends_[std::size_t(slot)];
        const QChar *header = text_.constData();
        return qsizetype(header[2 * slot].unicode()) << 16 | header[2 * slot + 1].unicode();
    }
    qsizetype startOfSlot(int slot) const
    {
        return slot == 0 ? (wide() ? kWideHeader : 0) : endOfSlot(slot - 1);
    }

    QString text_;
    std::array<quint16, kFieldCount> ends_{};
    // Set once a text with a surrogate was put in (a file never holds one):
    // only then can a text take fewer bytes in the file than characters.
    bool surrogates_ = false;
};

using ArticleList = std::vector<Article>;

// Builds an article's fields in place, for readers that know the size of
// all texts up front: begin with the total, then append slot after slot in
// the order of the file's blocks (see Article::kSlotOf), then finish.
class ArticleFill {
public:
    // Whatever `a` held before is replaced; its buffer is reused when it is
    // large enough and not shared.
    static void begin(Article &a, qsizetype totalChars);
    // `text` made `size` characters long, its content undefined, in the
    // same way.
    static void sizeToWrite(QString &text, qsizetype size);
    // Where the `length` characters of `slot` go; slots come in order.
    static QChar *append(Article &a, int slot, qsizetype length);
    // Slots from `firstEmpty` on hold nothing.
    static void finish(Article &a, int firstEmpty);
    static int slotOf(int field) { return Article::kSlotOf[field]; }
};

// Reads an article's texts in the order of the file's blocks (see
// Article::kSlotOf), for writers that go through them slot by slot.
class ArticleSlots {
public:
    // Where slot s starts in data(): at starts[s]; it ends at starts[s + 1].
    using Starts = std::array<qsizetype, kFieldCount + 1>;
    static void starts(const Article &a, Starts &starts)
    {
        if (!a.wide()) [[likely]] {
            starts[0] = 0;
            for (int slot = 0; slot < kFieldCount; ++slot)
                starts[std::size_t(slot) + 1] = a.ends_[std::size_t(slot)];
            return;
        }
        starts[0] = Article::kWideHeader;
        for (int slot = 0; slot < kFieldCount; ++slot)
            starts[std::size_t(slot) + 1] = a.endOfSlot(slot);
    }
    static const char16_t *data(const Article &a) { return QStringView(a.text_).utf16(); }
    // False when every text takes one byte per character in the file.
    static bool mayHoldSurrogates(const Article &a) { return a.surrogates_; }
};

}  // namespace morvane::articles
