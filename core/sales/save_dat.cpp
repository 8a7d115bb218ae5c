/*
 * Reads and writes the sales file's binary layout: a core of documents, local articles and page
 * settings, followed by a fixed chain of optional groups that a file may end before. Reading goes
 * through In, which carries on past the first failed or implausible value and remembers where it
 * occurred, so each group is judged once at its end. A damaged core yields no file. A damaged
 * later group is dropped together with every group after it, and its offset is returned beside the
 * file read. write emits the same groups in the same order, and dates travel as day numbers
 * counted from 30 December 1899.
 */
#include "core/sales/save_dat.h"

#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/cp1252.h"

#include <cmath>

#include <functional>

namespace morvane::sales {

namespace {

// Built once, on first use, as a function-local static; toDayNumber and fromDayNumber both count
// days from its date.
const QDateTime &dayZero()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// A reader that remembers the first failure, so a group reads straight
// through and is judged once at its end.
struct In {
    base::BinaryReader r;
    bool ok = true;
    // Holds the offset of the first failure only; fail() leaves it alone once ok is false, so
    // later knock-on failures do not move it.
    qsizetype failedAt = 0;

    void fail()
    {
        if (ok)
            failedAt = r.position();
        ok = false;
    }
    template <typename T>
    T take(std::optional<T> v)
    {
        if (!v) {
            fail();
            // A failed read still returns a default value, so a caller can assign it and carry on;
            // ok tells afterwards whether any of it counts.
            return T();
        }
        return *v;
    }
    // A price, quantity or rate: no program writes NaN, infinity, or
    // amounts no business deals in; such bytes are not what was saved.
    double amount()
    {
        const double v = real();
        // Checked only while still ok, so a bad value read after an earlier failure does not move
        // failedAt; the value is returned either way. For example 1e13 and 5e-10 fail, while 0
        // passes.
        if (ok && (!std::isfinite(v) || std::abs(v) > 1e12 || (v != 0 && std::abs(v) < 1e-9)))
            fail();
        return v;
    }
    // A date as a day number; zero for none.
    double day()
    {
        const double v = real();
        // Uses the same open range that fromDayNumber accepts; NaN fails too, because the
        // comparison is negated.
        if (ok && !(v > -700000 && v < 3000000))
            fail();
        return v;
    }
    QString text() { return take(r.readText()); }
    QString wide() { return take(r.readWideText()); }
    double real() { return take(r.readDouble()); }
    std::int32_t int32() { return take(r.readInt32()); }
    std::uint8_t byte() { return take(r.readByte()); }
    bool flag() { return take(r.readByte()) != 0; }
    // A count read from the file: never negative, and at most as many
    // elements as the remaining bytes can hold at `minimumSize` each.
    std::int32_t count(int minimumSize)
    {
        const std::int32_t n = int32();
        // Integer division bounds n before anything is stored. With 100 bytes left and a minimum
        // of 36, an n of 3 or more fails, since 100 / 36 = 2. A failed count returns 0, so the
        // caller's loop does not run.
        if (!ok || n < 0 || qsizetype(n) > r.remaining() / minimumSize) {
            fail();
            return 0;
        }
        return n;
    }
    void address(Address &a)
    {
        for (QString *f : {&a.salutation, &a.company, &a.surname, &a.firstName, &a.addition, &a.street,
                           &a.country, &a.postcode, &a.town})
            *f = text();
    }
    Font font()
    {
        Font f;
        f.charset = byte();
        f.colour = int32();
        // The face is a one-byte length followed by that many CP1252 bytes; a short read fails the
        // reader and leaves the face unset.
        const std::uint8_t n = byte();
        if (ok) {
            const auto bytes = r.readBytes(n);
            if (!bytes)
                fail();
            else
                f.face = base::Cp1252::decode(*bytes);
        }
        f.pitch = byte();
        f.pixelsPerInch = int32();
        f.points = int32();
        f.style = byte();
        return f;
    }
};

void writeAddress(base::BinaryWriter &w, const Address &a)
{
    for (const QString *f : {&a.salutation, &a.company, &a.surname, &a.firstName, &a.addition, &a.street,
                             &a.country, &a.postcode, &a.town})
        w.writeText(*f);
}

void writeFont(base::BinaryWriter &w, const Font &f)
{
    w.writeByte(f.charset);
    w.writeInt32(f.colour);
    base::BinaryWriter face;
    face.writeText(f.face);
    // The face goes through a text writer, and only the bytes after its first four are kept, at
    // most 255, so their count fits the single length byte that font() reads back.
    const QByteArray bytes = face.data().mid(4, 255);
    w.writeByte(std::uint8_t(bytes.size()));
    w.writeBytes(bytes);
    w.writeByte(f.pitch);
    w.writeInt32(f.pixelsPerInch);
    w.writeInt32(f.points);
    w.writeByte(f.style);
}

// Smallest encodings, to bound counts by the bytes that remain.
constexpr int kMinDocument = 12 * 4 + 4 + 4 * 8 + 4;
// Three texts counted at four bytes each plus three doubles: 12 + 24 = 36 bytes per position.
constexpr int kMinPosition = 3 * 4 + 3 * 8;
// Three texts plus two doubles: 12 + 16 = 28 bytes per local article.
constexpr int kMinLocalArticle = 3 * 4 + 2 * 8;

}  // namespace

double toDayNumber(const QDateTime &at)
{
    // Rebuilding the value from its date and time drops the time zone, so the wall-clock time is
    // stored. Example: 1 January 1900 at 12:00 is 2 days after day zero plus 43200000 / 86400000,
    // giving 2.5.
    const QDateTime local(at.date(), at.time());
    return double(dayZero().date().daysTo(local.date())) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayNumber(double days)
{
    if (!(days > -700000 && days < 3000000))
        return dayZero();
    // floor, not truncation, keeps the fraction in [0, 1). For example -1.25 gives a whole part of
    // -2 and 0.75 of a day, which is 18:00 on 28 December 1899.
    const double whole = std::floor(days);
    const qint64 msecs = qint64(std::llround((days - whole) * 86400000.0));
    return QDateTime(dayZero().date().addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}

std::optional<DocumentFile> SaveDat::parse(QByteArrayView bytes)
{
    // Keeps only the file and discards the damage offset that read reports, so a partly damaged
    // file still parses.
    return read(bytes).file;
}

SaveDat::Read SaveDat::read(QByteArrayView bytes)
{
    DocumentFile file;
    In in{base::BinaryReader(bytes)};

    // Groups 1 to 3 make up the oldest files: without them there is nothing.
    const std::int32_t documentCount = in.count(kMinDocument);
    for (std::int32_t i = 0; in.ok && i < documentCount; ++i) {
        Document d;
        in.address(d.billing);
        d.telephone = in.text();
        d.fax = in.text();
        d.email = in.text();
        d.text = in.text();
        d.date = in.day();
        d.paidDate = in.day();
        d.reserved1 = in.real();
        d.reserved2 = in.real();
        const std::int32_t positions = in.count(kMinPosition);
        for (std::int32_t p = 0; in.ok && p < positions; ++p) {
            Position pos;
            pos.unit = in.text();
            pos.articleNumber = in.text();
            pos.description = in.text();
            pos.vatRate = in.amount();
            pos.price = in.amount();
            pos.quantity = in.amount();
            d.positions.push_back(std::move(pos));
        }
        file.documents.push_back(std::move(d));
    }
    const std::int32_t articleCount = in.count(kMinLocalArticle);
    for (std::int32_t i = 0; in.ok && i < articleCount; ++i) {
        LocalArticle a;
        a.unit = in.text();
        a.articleNumber = in.text();
        a.description = in.text();
        a.vatRate = in.amount();
        a.price = in.amount();
        file.articles.push_back(std::move(a));
    }
    DocumentSettings &s = file.settings;
    for (QString *f : {&s.company, &s.street, &s.postcode, &s.town, &s.telephone, &s.fax, &s.taxNumber,
                       &s.headerLine, &s.footerLine})
        *f = in.text();
    for (double *f : {&s.marginLeftRight, &s.marginTopBottom, &s.addressFromTop, &s.addressFromLeft, &s.lineWidth})
        *f = in.real();
    // Any failure in the core leaves no file; the second value is the offset of the first failure.
    if (!in.ok)
        return {std::nullopt, in.failedAt};

    // Later groups: each applies only when read whole; one that begins and
    // does not end is damage, and reading stops there.
    std::optional<qsizetype> damagedAt;
    // The number of documents the core read; every later group that stores one value per document
    // repeats this count.
    const std::size_t D = file.documents.size();
    auto group = [&](const std::function<void(In &, DocumentFile &)> &readGroup) {
        // Reaching the end of the data before a group means the file simply ends there: it stops
        // the chain without setting damagedAt.
        if (in.r.atEnd())
            return false;
        // Each group reads into copies of the reader and the file, which replace the originals
        // only on success, so a damaged group leaves no partial values behind.
        In attempt = in;
        DocumentFile changed = file;
        readGroup(attempt, changed);
        if (!attempt.ok) {
            // The reported offset is where the damaged group started, not the point inside it
            // where the read failed.
            damagedAt = in.r.position();
            return false;
        }
        in = attempt;
        file = std::move(changed);
        return true;
    };
    // A per-document group whose leading count differs from D fails as a whole, because its values
    // could not be matched to documents.
    auto sameCount = [&](In &g) {
        if (g.ok && std::size_t(g.int32()) != D)
            g.fail();
        return g.ok;
    };
    const std::function<void(In &, DocumentFile &)> groups[] = {
        [](In &g, DocumentFile &f) {
            f.settings.email = g.text();
            f.settings.homepage = g.text();
            f.settings.footerCentred = g.flag();
            f.settings.numberingMode = g.byte();
            // Seven fonts are read here; the eighth, fonts[7], comes later in a group of its own.
            for (int k = 0; k < 7; ++k)
                f.settings.fonts[std::size_t(k)] = g.font();
        },
        [](In &g, DocumentFile &f) {
            f.settings.logoFile = g.text();
            f.settings.logoLeft = g.real();
            f.settings.logoTop = g.real();
            f.settings.logoWidth = g.real();
        },
        [&](In &g, DocumentFile &f) {
            f.settings.nextNumber = g.text();
            if (sameCount(g))
                for (Document &d : f.documents)
                    d.number = g.text();
        },
        [](In &g, DocumentFile &f) { f.settings.blankLineStreetTown = g.flag(); },
        [](In &g, DocumentFile &f) { f.settings.underlineHeaderFooter = g.flag(); },
        [](In &g, DocumentFile &f) { f.settings.currency = g.text(); },
        [&](In &g, DocumentFile &f) {
            f.settings.numberPrefix = g.text();
            f.settings.hideUnitColumn = g.flag();
            f.settings.footerLine2 = g.text();
            if (sameCount(g))
                for (Document &d : f.documents)
                    g.address(d.delivery);
        },
        [&](In &g, DocumentFile &f) {
            f.settings.footerLine3 = g.text();
            if (sameCount(g))
                for (Document &d : f.documents) {
                    d.orderDate = g.text();
                    d.orderNumber = g.text();
                }
        },
        [](In &g, DocumentFile &f) { f.settings.noAddressRight = g.flag(); },
        [](In &g, DocumentFile &f) { f.settings.fonts[7] = g.font(); },
        [](In &g, DocumentFile &f) { f.settings.noPricesOnDeliveryNote = g.flag(); },
        [](In &g, DocumentFile &f) { f.settings.hyphenCountryPostcode = g.flag(); },
        [](In &g, DocumentFile &f) { f.settings.companyNameRight = g.flag(); },
        [](In &g, DocumentFile &f) { f.settings.additionalCompanyText = g.text(); },
        [](In &g, DocumentFile &f) { f.settings.noVat = g.flag(); },
        [](In &g, DocumentFile &f) {
            for (Document &d : f.documents) {
                // For each document, the stored position count must equal the number of positions
                // the core read, or the whole group fails; the check of ok stops reading after an
                // earlier document's failure.
                if (!g.ok || std::size_t(g.int32()) != d.positions.size()) {
                    g.fail();
                    return;
                }
                for (Position &p : d.positions) {
                    // Each article row value is a wide text, counted at four bytes minimum.
                    const std::int32_t values = g.count(4);
                    p.articleRow.clear();
                    for (std::int32_t k = 0; g.ok && k < values; ++k)
                        p.articleRow.append(g.wide());
                }
            }
        },
        [](In &g, DocumentFile &f) {
            // Reads as many flag bytes as columnFlags holds, with no count before them; write
            // emits the same number.
            for (bool &flag : f.columnFlags)
                flag = g.flag();
        },
        [](In &g, DocumentFile &f) {
            // Each module is two wide texts, so it takes at least eight bytes.
            const std::int32_t modules = g.count(8);
            f.modules.clear();
            for (std::int32_t i = 0; g.ok && i < modules; ++i) {
                TextModule m;
                m.name = g.wide();
                m.text = g.wide();
                f.modules.push_back(std::move(m));
            }
        },
        [](In &g, DocumentFile &f) {
            for (QString *v : {&f.seller.vatId, &f.seller.iban, &f.seller.bic, &f.seller.paymentTerms,
                               &f.seller.email})
                *v = g.wide();
        },
        [&](In &g, DocumentFile &f) {
            if (sameCount(g))
                for (Document &d : f.documents) {
                    d.einvoice.buyerReference = g.wide();
                    d.einvoice.buyerEmail = g.wide();
                    d.einvoice.dueDate = g.day();
                }
        },
    };
    // Groups run in file order, and the first one that is missing or damaged ends the chain; the
    // groups after it are not tried.
    for (const auto &readGroup : groups)
        if (!group(readGroup))
            break;
    return {std::move(file), damagedAt};
}

QByteArray SaveDat::write(const DocumentFile &file)
{
    base::BinaryWriter w(4096);
    const DocumentSettings &s = file.settings;
    const auto D = std::int32_t(file.documents.size());
    w.writeInt32(D);
    for (const Document &d : file.documents) {
        writeAddress(w, d.billing);
        w.writeText(d.telephone);
        w.writeText(d.fax);
        w.writeText(d.email);
        w.writeText(d.text);
        w.writeDouble(d.date);
        w.writeDouble(d.paidDate);
        w.writeDouble(d.reserved1);
        w.writeDouble(d.reserved2);
        w.writeInt32(std::int32_t(d.positions.size()));
        for (const Position &p : d.positions) {
            w.writeText(p.unit);
            w.writeText(p.articleNumber);
            w.writeText(p.description);
            w.writeDouble(p.vatRate);
            w.writeDouble(p.price);
            w.writeDouble(p.quantity);
        }
    }
    w.writeInt32(std::int32_t(file.articles.size()));
    for (const LocalArticle &a : file.articles) {
        w.writeText(a.unit);
        w.writeText(a.articleNumber);
        w.writeText(a.description);
        w.writeDouble(a.vatRate);
        w.writeDouble(a.price);
    }
    for (const QString *f : {&s.company, &s.street, &s.postcode, &s.town, &s.telephone, &s.fax, &s.taxNumber,
                             &s.headerLine, &s.footerLine})
        w.writeText(*f);
    for (const double *f : {&s.marginLeftRight, &s.marginTopBottom, &s.addressFromTop, &s.addressFromLeft,
                            &s.lineWidth})
        w.writeDouble(*f);
    w.writeText(s.email);
    w.writeText(s.homepage);
    w.writeBool(s.footerCentred);
    w.writeByte(s.numberingMode);
    // The fonts are split the way the reader expects them: seven here, and fonts[7] after
    // noAddressRight.
    for (int k = 0; k < 7; ++k)
        writeFont(w, s.fonts[std::size_t(k)]);
    w.writeText(s.logoFile);
    w.writeDouble(s.logoLeft);
    w.writeDouble(s.logoTop);
    w.writeDouble(s.logoWidth);
    w.writeText(s.nextNumber);
    // D is written before each per-document group, matching the sameCount check the reader makes.
    w.writeInt32(D);
    for (const Document &d : file.documents)
        w.writeText(d.number);
    w.writeBool(s.blankLineStreetTown);
    w.writeBool(s.underlineHeaderFooter);
    w.writeText(s.currency);
    w.writeText(s.numberPrefix);
    w.writeBool(s.hideUnitColumn);
    w.writeText(s.footerLine2);
    w.writeInt32(D);
    for (const Document &d : file.documents)
        writeAddress(w, d.delivery);
    w.writeText(s.footerLine3);
    w.writeInt32(D);
    for (const Document &d : file.documents) {
        w.writeText(d.orderDate);
        w.writeText(d.orderNumber);
    }
    w.writeBool(s.noAddressRight);
    writeFont(w, s.fonts[7]);
    w.writeBool(s.noPricesOnDeliveryNote);
    w.writeBool(s.hyphenCountryPostcode);
    w.writeBool(s.companyNameRight);
    w.writeText(s.additionalCompanyText);
    w.writeBool(s.noVat);
    // No document count comes before this group: the reader walks the documents it already has and
    // checks each position count instead.
    for (const Document &d : file.documents) {
        w.writeInt32(std::int32_t(d.positions.size()));
        for (const Position &p : d.positions) {
            w.writeInt32(std::int32_t(p.articleRow.size()));
            for (const QString &value : p.articleRow)
                w.writeWideText(value);
        }
    }
    for (bool flag : file.columnFlags)
        w.writeBool(flag);
    w.writeInt32(std::int32_t(file.modules.size()));
    for (const TextModule &m : file.modules) {
        w.writeWideText(m.name);
        w.writeWideText(m.text);
    }
    for (const QString *v : {&file.seller.vatId, &file.seller.iban, &file.seller.bic, &file.seller.paymentTerms,
                             &file.seller.email})
        w.writeWideText(*v);
    // The last group carries D again, then the e-invoice fields for each document, with the due
    // date as a day number.
    w.writeInt32(D);
    for (const Document &d : file.documents) {
        w.writeWideText(d.einvoice.buyerReference);
        w.writeWideText(d.einvoice.buyerEmail);
        w.writeDouble(d.einvoice.dueDate);
    }
    return w.take();
}

}  // namespace morvane::sales
