#include "core/articles/article_file.h"

#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/cp1252.h"
#include "core/base/file_snapshot.h"

#include <QFile>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace morvane::articles {

namespace {

using base::BinaryReader;
using base::BinaryWriter;

// Reads blocks until the data ends. Once a read fails everything after it is
// "not present": per-article texts read empty, fixed blocks keep their start
// values.
class BlockReader {
public:
    explicit BlockReader(QByteArrayView bytes) : in_(bytes) {}

    bool more() const { return !ended_ && !in_.atEnd(); }
    // Where the data ended inside a block, or a count did not fit: the
    // file is damaged there. Nothing for a file that ends between blocks.
    std::optional<qsizetype> damagedAt() const { return damagedAt_; }
    void countDoesNotFit() { end<int>(); }
    qsizetype remaining() const { return in_.remaining(); }

    std::optional<QString> text()
    {
        if (!more())
            return end<QString>();
        auto value = in_.readText();
        return value ? value : end<QString>();
    }

    std::optional<std::int32_t> int32()
    {
        if (!more())
            return end<std::int32_t>();
        auto value = in_.readInt32();
        return value ? value : end<std::int32_t>();
    }

    std::optional<bool> flag()
    {
        if (!more())
            return end<bool>();
        auto value = in_.readBool();
        return value ? value : end<bool>();
    }

    // A whole int32 array, or nothing when the data ends inside it.
    std::optional<std::array<int, ColumnMap::kSize>> intArray()
    {
        if (!more() || in_.remaining() < qsizetype(ColumnMap::kSize) * 4)
            return end<std::array<int, ColumnMap::kSize>>();
        std::array<int, ColumnMap::kSize> values{};
        for (int &v : values)
            v = *in_.readInt32();
        return values;
    }

    std::optional<std::array<bool, ColumnMap::kSize>> flagArray()
    {
        if (!more() || in_.remaining() < ColumnMap::kSize)
            return end<std::array<bool, ColumnMap::kSize>>();
        std::array<bool, ColumnMap::kSize> values{};
        for (bool &v : values)
            v = *in_.readBool();
        return values;
    }

    // A count followed by that many int32; reads only what the data holds.
    std::optional<std::vector<int>> intList(std::size_t keep)
    {
        const auto count = int32();
        if (!count)
            return std::nullopt;
        if (*count < 0)
            countDoesNotFit();
        std::vector<int> values;
        for (std::int32_t i = 0; i < *count; ++i) {
            const auto v = int32();
            if (!v)
                break;
            if (values.size() < keep)
                values.push_back(*v);
        }
        return values;
    }

    // The bytes of one text, undecoded; nothing once the data has ended.
    std::optional<QByteArrayView> textBytes()
    {
        if (!more())
            return end<QByteArrayView>();
        auto value = in_.readTextBytes();
        return value ? value : end<QByteArrayView>();
    }

    // The blocks are read in order once; article texts are only located
    // and measured then. The articles are filled afterwards one at a time
    // (fillArticles), reading each block where that article's texts are: so
    // every article's buffer is allocated once at its final size and written
    // front to back, instead of the whole list being visited per block.
    //
    // Block 1: per article the name, barcode, quantity and batch number. A
    // missing text repeats the one read before it.
    void firstBlock(ArticleList &articles)
    {
        const auto count = int32();
        if (!count || *count <= 0) {
            if (count && *count < 0)
                countDoesNotFit();
            articles.clear();
            return;
        }
        // The count is not trusted for allocation: every article takes
        // at least 16 bytes, and rows are only made while data remains.
        articles.reserve(std::size_t(std::min<qint64>(*count, in_.remaining() / 16 + 1)));
        located_.push_back({in_.position(), 4, 0});
        TextRun &run = located_.back();
        QByteArrayView previous;
        auto next = [&] {
            if (auto t = textBytes()) {
                previous = *t;
                ++run.present;
            }
            return previous;
        };
        for (std::int32_t i = 0; i < *count; ++i) {
            if (!more()) {
                countDoesNotFit();  // fewer articles than the count says
                break;
            }
            next();  // the name
            qsizetype total = next().size();
            total += next().size();
            total += next().size();
            // A list read again fills the articles it had before.
            if (articles.size() == totals_.size())
                articles.emplace_back();
            totals_.push_back(total);
        }
        articles.resize(totals_.size());
        // Kept apart: the bytes it came from are given back while filling.
        repeated_ = previous.toByteArray();
    }

    // Per-article texts: the block holds the given fields of every article
    // one after the other; a missing text reads empty.
    void fields(ArticleList &articles, std::initializer_list<int> fieldNumbers)
    {
        located_.push_back({in_.position(), int(fieldNumbers.size()), 0});
        TextRun &run = located_.back();
        for (std::size_t i = 0; i < articles.size(); ++i) {
            for (std::size_t f = 0; f < fieldNumbers.size(); ++f) {
                if (!more()) {
                    end<int>();
                    continue;
                }
                if (auto t = in_.readTextBytes()) {
                    totals_[i] += t->size();
                    ++run.present;
                } else {
                    end<int>();
                }
            }
        }
    }

    void fillArticles(QByteArrayView bytes, ArticleList &articles,
                      const std::function<void(qsizetype, qsizetype)> &doneWith) const
    {
        if (located_.empty())
            return;
        std::vector<BinaryReader> runs;
        runs.reserve(located_.size());
        for (const TextRun &run : located_)
            runs.emplace_back(bytes.sliced(run.start));
        // The texts were located in these very bytes, so they read again the
        // same; should the bytes have changed underneath (a file mapped while
        // another program writes into it), nothing is written past the
        // buffer measured for the article.
        auto read = [&](std::size_t r) {
            const auto t = runs[r].readTextBytes();
            return t ? *t : QByteArrayView();
        };
        auto text = [&](std::size_t r, qsizetype index) {
            return index < located_[r].present ? read(r) : QByteArrayView();
        };
        int slotCount = 0;
        for (const TextRun &run : located_)
            slotCount += run.fields;
        slotCount -= 1;  // the name
        for (std::size_t i = 0; i < articles.size(); ++i) {
            Article &article = articles[i];
            ArticleFill::begin(article, totals_[i]);
            qsizetype room = totals_[i];
            auto fit = [&](QByteArrayView bytes) {
                bytes = bytes.first(std::min(bytes.size(), room));
                room -= bytes.size();
                return bytes;
            };
            const qsizetype first = qsizetype(i) * 4;
            auto firstBlockText = [&](qsizetype index) {
                return index < located_[0].present ? read(0) : repeated_;
            };
            const QByteArrayView name = firstBlockText(first);
            ArticleFill::sizeToWrite(article.name, name.size());
            if (!name.isEmpty())
                base::Cp1252::decodeInto(name, article.name.data());
            int slot = 0;
            for (qsizetype f = 1; f < 4; ++f)
                put(article, slot++, fit(firstBlockText(first + f)));
            for (std::size_t r = 1; r < located_.size(); ++r) {
                const qsizetype start = qsizetype(i) * located_[r].fields;
                for (int f = 0; f < located_[r].fields; ++f)
                    put(article, slot++, fit(text(r, start + f)));
            }
            ArticleFill::finish(article, slotCount);
            // Give back what every run has passed, now and then.
            if (doneWith && (i % 4096 == 4095 || i + 1 == articles.size())) {
                for (std::size_t r = 0; r < located_.size(); ++r)
                    doneWith(located_[r].start, located_[r].start + runs[r].position());
            }
        }
    }

    std::optional<RenameGroup> renameGroup()
    {
        const auto rows = int32();
        const auto slot = int32();
        if (!rows || !slot)
            return std::nullopt;
        if (*rows < 0)
            countDoesNotFit();
        RenameGroup group;
        group.slot = *slot;
        for (std::int32_t r = 0; r < *rows; ++r) {
            auto t = text();
            if (!t)
                break;
            if (r < ArticleFile::kRenameRows)
                group.titles << *t;
        }
        return group;
    }

private:
    template <typename T>
    std::optional<T> end()
    {
        if (!ended_)
            damagedAt_ = in_.position();
        ended_ = true;
        return std::nullopt;
    }

    struct TextRun {
        qsizetype start;  // of the first text
        int fields;       // texts per article
        qsizetype present;  // texts there before the data ended
    };

    static void put(Article &article, int slot, QByteArrayView bytes)
    {
        if (QChar *to = ArticleFill::append(article, slot, bytes.size()))
            base::Cp1252::decodeInto(bytes, to);
    }

    BinaryReader in_;
    bool ended_ = false;
    std::optional<qsizetype> damagedAt_;
    std::vector<TextRun> located_;
    QByteArray repeated_;  // what missing texts of block 1 read as
    std::vector<qsizetype> totals_;
};

// The blocks holding article fields (all but the first), in file order.
const std::vector<std::vector<int>> kFieldBlocks = {
    {Mindestbestand, Hersteller, EkPreis, VkPreis, Haltbarkeit},
    {LieferantenEmail, LieferantenArtikelNr, Bestellmenge},
    {ArtikelNr}, {Haltbarkeitsdatum}, {Kategorie}, {Wert}, {Gewicht}, {Lagerplatz},
    {FreieSpalte1, FreieSpalte2, FreieSpalte3, FreieSpalte4, FreieSpalte5},
    {Bild}, {MwstSatz}, {Barcode2}, {BestellteMenge}, {GesamtVk}, {Bestellhinweis}, {Verpackungshinweis},
    {KundeEintragen}, {KundennrBeimLieferanten, LieferzeitInTagen}, {Preiseinheit}, {Seriennummern}, {Farbe},
    {LetzterBenutzer}, {DatumLetzteBuchung}, {Erstellungsdatum}, {LinkAufInternetseite}};

int clampWidth(int width)
{
    return std::clamp(width, 0, ArticleFile::kMaxColumnWidth);
}

}  // namespace

std::array<int, kListColumnCount> ArticleFileSettings::defaultFieldWidths()
{
    std::array<int, kListColumnCount> widths{};
    widths.fill(100);
    widths[0] = 200;
    return widths;
}

std::array<bool, ColumnMap::kSize> ArticleFileSettings::allTrue()
{
    std::array<bool, ColumnMap::kSize> flags{};
    flags.fill(true);
    return flags;
}

std::array<int, ColumnMap::kSize> ArticleFileSettings::defaultPromptOrder()
{
    std::array<int, ColumnMap::kSize> order{};
    for (int i = 0; i < ColumnMap::kSize; ++i)
        order[std::size_t(i)] = i + 1;
    return order;
}

int ArticleFileSettings::listColumnWidth(int column) const
{
    if (column <= 0)
        return fieldWidths[0];
    if (column >= kListColumnCount)
        return 0;
    return fieldWidths[std::size_t(spalte.at(column - 1) + 1)];
}

namespace {

// Reads the blocks in order, ending at the first one that is absent;
// answers the number of blocks read.
int readBlocks(BlockReader &in, ArticleFileContent &content, std::optional<std::vector<int>> &displayWidths)
{
    ArticleFileSettings &s = content.settings;
    ArticleList &articles = content.articles;
    int block = 0;
    // Each step is one block; reading ends at the first block that is absent.
    auto step = [&](auto &&read) {
        if (!in.more())
            return false;
        read();
        ++block;
        return true;
    };

    const bool complete =
        step([&] { in.firstBlock(articles); })
        && step([&] { if (auto v = in.int32()) s.sortspalte = *v; })
        && step([&] { if (auto v = in.flag()) s.sortdir = *v; })
        && step([&] { in.fields(articles, {Mindestbestand, Hersteller, EkPreis, VkPreis, Haltbarkeit}); })
        && step([&] { in.fields(articles, {LieferantenEmail, LieferantenArtikelNr, Bestellmenge}); })
        && step([&] { displayWidths = in.intList(kListColumnCount); })
        && step([&] { in.fields(articles, {ArtikelNr}); })
        && step([&] { in.fields(articles, {Haltbarkeitsdatum}); })
        && step([&] { in.fields(articles, {Kategorie}); })
        && step([&] { in.fields(articles, {Wert}); })
        && step([&] { in.fields(articles, {Gewicht}); })
        && step([&] { in.fields(articles, {Lagerplatz}); })
        && step([&] { if (auto v = in.intArray()) s.spalte.assign(*v, kFieldCount); })
        && step([&] { in.fields(articles, {FreieSpalte1, FreieSpalte2, FreieSpalte3, FreieSpalte4, FreieSpalte5}); })
        && step([&] { in.fields(articles, {Bild}); })
        && step([&] { in.fields(articles, {MwstSatz}); })
        && step([&] { in.fields(articles, {Barcode2}); })
        && step([&] { in.fields(articles, {BestellteMenge}); })
        && step([&] { in.fields(articles, {GesamtVk}); })
        && step([&] { in.fields(articles, {Bestellhinweis}); })
        && step([&] { in.fields(articles, {Verpackungshinweis}); })
        && step([&] { in.fields(articles, {KundeEintragen}); })
        && step([&] { in.fields(articles, {KundennrBeimLieferanten, LieferzeitInTagen}); })
        && step([&] { in.fields(articles, {Preiseinheit}); })
        && step([&] { in.fields(articles, {Seriennummern}); })
        && step([&] { in.fields(articles, {Farbe}); })
        && step([&] { if (auto v = in.intList(ColumnMap::kSize)) s.journalWidths = std::move(*v); })
        && step([&] { in.fields(articles, {LetzterBenutzer}); })
        && step([&] { in.fields(articles, {DatumLetzteBuchung}); })
        && step([&] { in.intArray(); })  // print order: read and discarded
        && step([&] { if (auto v = in.intArray()) s.spaltebuch.assign(*v, 0); })
        && step([&] {
               const auto fields = in.intArray();
               const auto visible = in.flagArray();
               if (fields && visible) {
                   s.spaltedbf.assign(*fields, 0);
                   s.buchspaltevis = *visible;
               }
           })
        && step([&] { content.currentRenames = in.renameGroup(); })
        && step([&] {
               for (int g = 0; g < ArticleFile::kRenameSlots; ++g) {
                   auto group = in.renameGroup();
                   if (!group)
                       break;
                   content.slotRenames.push_back(std::move(*group));
               }
           })
        && step([&] { in.fields(articles, {Erstellungsdatum}); })
        && step([&] {
               purchasing::OrderMailSettings m = s.orderMail;
               QString *texts[] = {&m.openingText, &m.closingText, &m.smtpServer, &m.userName,
                                   &m.password, &m.senderAddress, &m.senderName, &m.copyAddress};
               for (QString *t : texts) {
                   if (auto v = in.text())
                       *t = *v;
               }
               bool *flags[] = {&m.sendWithoutAskingBelowMinimum, &m.noSentConfirmation,
                                &m.includeInternalArticleNumber};
               for (bool *f : flags) {
                   if (auto v = in.flag())
                       *f = *v;
               }
               s.orderMail = m;
           })
        && step([&] { if (auto v = in.intArray()) s.abfragen = *v; })
        && step([&] {
               if (auto v = in.flag())
                   s.orderMail.extraFieldEnabled = *v;
               if (auto v = in.int32())
                   s.orderMail.extraFieldColumn = *v;
               if (auto v = in.text())
                   s.orderMail.extraFieldLabel = *v;
           })
        && step([&] {
               if (auto v = in.flag())
                   s.orderMail.useStartTls = *v;
               if (auto v = in.int32())
                   s.orderMail.smtpPort = *v;
           })
        && step([&] { if (auto v = in.flag()) s.orderMail.useDesktopMailProgram = *v; })
        && step([&] { in.fields(articles, {LinkAufInternetseite}); })
        && step([&] { if (auto v = in.flag()) s.orderMail.useAlternativeSmtp = *v; });
    (void)complete;
    return block;
}

}  // namespace

ArticleFileContent ArticleFile::parse(QByteArrayView bytes, const ArticleFileSettings &startValues,
                                      const std::function<void(qsizetype, qsizetype)> &doneWith, ArticleList recycle)
{
    ArticleFileContent content;
    content.articles = std::move(recycle);
    content.settings = startValues;
    // The print order is never taken from the file.
    content.settings.spaltedruck.setIdentity();

    BlockReader in(bytes);
    std::optional<std::vector<int>> displayWidths;
    content.blocksRead = readBlocks(in, content, displayWidths);
    content.damagedAt = in.damagedAt();
    if (content.blocksRead == 0)
        content.articles.clear();
    in.fillArticles(bytes, content.articles, doneWith);
    ArticleFileSettings &s = content.settings;

    // The sort column comes from the file as a number; one that names no
    // list column sorts by the name.
    if (s.sortspalte < 0 || s.sortspalte >= kListColumnCount)
        s.sortspalte = 0;
    if (displayWidths) {
        for (std::size_t c = 0; c < displayWidths->size(); ++c) {
            const std::size_t field = c == 0 ? 0 : std::size_t(s.spalte.at(int(c) - 1) + 1);
            s.fieldWidths[field] = clampWidth((*displayWidths)[c]);
        }
    }
    return content;
}

namespace {

// The texts each article gives to one block of the file: its slots
// [fromSlot, toSlot), block 1 with the name in front.
struct ArticleBlock {
    int fromSlot;
    int toSlot;
    bool withName;
};

std::vector<ArticleBlock> articleBlocks()
{
    std::vector<ArticleBlock> blocks{{ArticleFill::slotOf(Barcode), ArticleFill::slotOf(Chargennr) + 1, true}};
    for (const std::vector<int> &fields : kFieldBlocks) {
        const int from = ArticleFill::slotOf(fields.front());
        blocks.push_back({from, from + int(fields.size()), false});
        for (std::size_t f = 0; f < fields.size(); ++f)
            Q_ASSERT(ArticleFill::slotOf(fields[f]) == from + int(f));
        Q_ASSERT(from == blocks[blocks.size() - 2].toSlot);
    }
    return blocks;
}

// How many articles ahead their separately held texts are asked for.
constexpr std::size_t kAhead = 4;

void prefetch(const void *p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    Q_UNUSED(p);
#endif
}

// Runs job(0) .. job(count - 1), each once, on the caller's thread and up to
// a few of the pool's; answers whether every job that ran answered true.
// After the first false no further job is started. A helper the pool has
// not started by the time the caller ran out of jobs is taken back rather
// than waited for, so a busy machine or pool never makes this slower than
// doing all of it alone.
template <typename Job>
bool inParallel(std::size_t count, const Job &job)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            if (!job(i))
                failed = true;
        }
    };
    QThreadPool &pool = *QThreadPool::globalInstance();
    const std::size_t threads = std::min(count, std::size_t(std::clamp(pool.maxThreadCount(), 1, 4)));
    const std::size_t helperCount = threads > 1 ? threads - 1 : 0;
    QSemaphore finished;
    std::vector<std::unique_ptr<QRunnable>> helpers;
    for (std::size_t h = 0; h < helperCount; ++h) {
        helpers.emplace_back(QRunnable::create([&] {
            work();
            finished.release();
        }));
        helpers.back()->setAutoDelete(false);
        pool.start(helpers.back().get());
    }
    work();
    int started = 0;
    for (const std::unique_ptr<QRunnable> &helper : helpers)
        started += pool.tryTake(helper.get()) ? 0 : 1;
    finished.acquire(started);
    return !failed;
}

char *putText(char *at, QStringView text)
{
    const qsizetype written = base::Cp1252::encodeTo(text, at + 4);
    qToLittleEndian<qint32>(qint32(written), at);
    return at + 4 + written;
}

}  // namespace

ArticleFileWriter::ArticleFileWriter(const ArticleList &articles, const ArticleFileSettings &s,
                                     const RenameGroup &currentRenames, const std::vector<RenameGroup> &slotRenames)
    : articles_(articles)
{
    // Everything but the article blocks is small and made here; `cuts_`
    // keeps where in it each article block goes.
    BinaryWriter &out = fixed_;
    std::size_t nextBlock = 0;
    auto fields = [&](std::initializer_list<int> fieldNumbers) {
        Q_ASSERT(std::equal(fieldNumbers.begin(), fieldNumbers.end(), kFieldBlocks[nextBlock].begin(),
                            kFieldBlocks[nextBlock].end()));
        cuts_.push_back(out.data().size());
        ++nextBlock;
    };
    auto intArray = [&](const std::array<int, ColumnMap::kSize> &values) {
        for (int v : values)
            out.writeInt32(v);
    };
    auto renameGroup = [&](const RenameGroup &group) {
        out.writeInt32(ArticleFile::kRenameRows);
        out.writeInt32(group.slot);
        for (int r = 0; r < ArticleFile::kRenameRows; ++r)
            out.writeText(r < group.titles.size() ? group.titles[r] : QString());
    };

    out.writeInt32(std::int32_t(articles.size()));  // block 1
    cuts_.push_back(out.data().size());
    out.writeInt32(s.sortspalte);  // 2
    out.writeBool(s.sortdir);      // 3
    fields({Mindestbestand, Hersteller, EkPreis, VkPreis, Haltbarkeit});  // 4
    fields({LieferantenEmail, LieferantenArtikelNr, Bestellmenge});       // 5
    out.writeInt32(kListColumnCount);                                     // 6
    for (int c = 0; c < kListColumnCount; ++c)
        out.writeInt32(s.listColumnWidth(c));
    fields({ArtikelNr});          // 7
    fields({Haltbarkeitsdatum});  // 8
    fields({Kategorie});          // 9
    fields({Wert});               // 10
    fields({Gewicht});            // 11
    fields({Lagerplatz});         // 12
    intArray(s.spalte.values());  // 13
    fields({FreieSpalte1, FreieSpalte2, FreieSpalte3, FreieSpalte4, FreieSpalte5});  // 14
    fields({Bild});                // 15
    fields({MwstSatz});            // 16
    fields({Barcode2});            // 17
    fields({BestellteMenge});      // 18
    fields({GesamtVk});            // 19
    fields({Bestellhinweis});      // 20
    fields({Verpackungshinweis});  // 21
    fields({KundeEintragen});      // 22
    fields({KundennrBeimLieferanten, LieferzeitInTagen});  // 23
    fields({Preiseinheit});        // 24
    fields({Seriennummern});       // 25
    fields({Farbe});               // 26
    out.writeInt32(std::int32_t(s.journalWidths.size()));  // 27
    for (int w : s.journalWidths)
        out.writeInt32(w);
    fields({LetzterBenutzer});     // 28
    fields({DatumLetzteBuchung});  // 29
    intArray(s.spaltedruck.values());  // 30
    intArray(s.spaltebuch.values());   // 31
    intArray(s.spaltedbf.values());    // 32
    for (bool v : s.buchspaltevis)
        out.writeBool(v);
    renameGroup(currentRenames);  // 33
    for (int g = 0; g < ArticleFile::kRenameSlots; ++g) {  // 34
        RenameGroup group{g + 1, {}};
        if (std::size_t(g) < slotRenames.size())
            group.titles = slotRenames[std::size_t(g)].titles;
        renameGroup(group);
    }
    fields({Erstellungsdatum});  // 35
    const purchasing::OrderMailSettings &m = s.orderMail;  // 36
    for (const QString *t : {&m.openingText, &m.closingText, &m.smtpServer, &m.userName, &m.password,
                             &m.senderAddress, &m.senderName, &m.copyAddress})
        out.writeText(*t);
    out.writeBool(m.sendWithoutAskingBelowMinimum);
    out.writeBool(m.noSentConfirmation);
    out.writeBool(m.includeInternalArticleNumber);
    intArray(s.abfragen);  // 37
    out.writeBool(m.extraFieldEnabled);  // 38
    out.writeInt32(m.extraFieldColumn);
    out.writeText(m.extraFieldLabel);
    out.writeBool(m.useStartTls);  // 39
    out.writeInt32(m.smtpPort);
    out.writeBool(m.useDesktopMailProgram);  // 40
    fields({LinkAufInternetseite});          // 41
    out.writeBool(m.useAlternativeSmtp);     // 42

    // The size every run of articles gives to every block, exactly. Each
    // article gives a block four bytes per text and the bytes of its texts,
    // and without surrogates (never read from a file) each character is one
    // byte: from `from` to `to` that is starts[to] - starts[from]. Summing
    // the starts of a run's articles gives all blocks at once.
    const std::vector<ArticleBlock> blocks = articleBlocks();
    Q_ASSERT(blocks.size() == cuts_.size());
    const std::size_t blockCount = blocks.size();
    runSizes_.assign(runCount() * blockCount, 0);
    inParallel(runCount(), [&](std::size_t run) {
        qint64 *sizes = runSizes_.data() + run * blockCount;
        std::array<qint64, kFieldCount + 1> startSums{};
        qint64 exactCount = 0;
        qint64 names = 0;
        ArticleSlots::Starts starts;
        const std::size_t end = runBegin(run + 1);
        for (std::size_t i = runBegin(run); i < end; ++i) {
            const Article &a = articles_[i];
            // Names live apart from the list: asked for a few articles
            // ahead, they are there when their turn comes.
            if (i + kAhead < end)
                prefetch(articles_[i + kAhead].name.constData());
            names += 4 + base::Cp1252::encodedSize(a.name);
            ArticleSlots::starts(a, starts);
            if (!ArticleSlots::mayHoldSurrogates(a)) [[likely]] {
                ++exactCount;
                for (std::size_t k = 0; k < starts.size(); ++k)
                    startSums[k] += starts[k];
                continue;
            }
            const char16_t *text = ArticleSlots::data(a);
            for (std::size_t b = 0; b < blockCount; ++b) {
                for (std::size_t slot = std::size_t(blocks[b].fromSlot); slot < std::size_t(blocks[b].toSlot); ++slot)
                    sizes[b] += 4 + base::Cp1252::encodedSize(
                                        QStringView(text + starts[slot], starts[slot + 1] - starts[slot]));
            }
        }
        for (std::size_t b = 0; b < blockCount; ++b) {
            const std::size_t from = std::size_t(blocks[b].fromSlot);
            const std::size_t to = std::size_t(blocks[b].toSlot);
            sizes[b] += exactCount * qint64(4 * (to - from)) + startSums[to] - startSums[from];
            if (blocks[b].withName)
                sizes[b] += names;
        }
        return true;
    });
    blockSizes_.assign(blockCount, 0);
    for (std::size_t r = 0; r < runCount(); ++r) {
        for (std::size_t b = 0; b < blockCount; ++b)
            blockSizes_[b] += runSizes_[r * blockCount + b];
    }
}

std::size_t ArticleFileWriter::runCount() const
{
    // Several runs come in fours, so that two or four threads share them
    // evenly.
    const std::size_t runs = (articles_.size() + kRunLength - 1) / kRunLength;
    return runs > 1 ? (runs + 3) / 4 * 4 : runs;
}

std::size_t ArticleFileWriter::runBegin(std::size_t run) const
{
    // Runs of equal length, so that two threads finish together.
    const std::size_t runs = runCount();
    return runs == 0 ? 0 : articles_.size() * std::min(run, runs) / runs;
}

qint64 ArticleFileWriter::size() const
{
    qint64 total = fixed_.data().size();
    for (qint64 size : blockSizes_)
        total += size;
    return total;
}

bool ArticleFileWriter::writeTo(const base::AtomicFile::PieceWriter &put) const
{
    // The fixed parts, each moved back by the article blocks before it.
    const QByteArray &fixed = fixed_.data();
    std::vector<qint64> blockStarts(cuts_.size());
    qint64 shift = 0;
    qsizetype from = 0;
    for (std::size_t b = 0; b < cuts_.size(); ++b) {
        if (!put(from + shift, QByteArrayView(fixed).sliced(from, cuts_[b] - from)))
            return false;
        blockStarts[b] = cuts_[b] + shift;
        shift += blockSizes_[b];
        from = cuts_[b];
    }
    if (!put(from + shift, QByteArrayView(fixed).sliced(from)))
        return false;

    // Where each run's part of each block starts.
    const std::size_t blockCount = cuts_.size();
    std::vector<qint64> runStarts(runCount() * blockCount);
    for (std::size_t r = 0; r < runCount(); ++r) {
        for (std::size_t b = 0; b < blockCount; ++b) {
            runStarts[r * blockCount + b] = blockStarts[b];
            blockStarts[b] += runSizes_[r * blockCount + b];
        }
    }
    return inParallel(runCount(), [&](std::size_t run) {
        return writeRun(run, std::span(runStarts).subspan(run * blockCount, blockCount), put);
    });
}

bool ArticleFileWriter::writeRun(std::size_t run, std::span<const qint64> blockStarts,
                                 const base::AtomicFile::PieceWriter &put) const
{
    // The article blocks are rendered article by article, each article's
    // buffer read once from front to back, into a small buffer per block
    // that is handed on whenever it is full.
    // Texts are copied 16 bytes at a time, whatever their length: every
    // piece and the narrowed article keep that much room after their end,
    // and what a copy writes past its text is overwritten by the next one.
    constexpr qsizetype kSlack = 16;
    constexpr qsizetype kLargestPiece = 8 * kPieceSize;
    struct Pending {
        std::vector<char> bytes = std::vector<char>(kPieceSize + kSlack);
        qsizetype used = 0;
        qint64 at = 0;
        qint64 end = 0;
    };
    const std::vector<ArticleBlock> blocks = articleBlocks();
    const std::size_t blockCount = blocks.size();
    std::vector<Pending> pending(blockCount);
    for (std::size_t b = 0; b < blockCount; ++b) {
        pending[b].at = blockStarts[b];
        pending[b].end = blockStarts[b] + runSizes_[run * blockCount + b];
    }
    // A piece never runs past its block: that would overwrite the next.
    auto handOn = [&](Pending &p) {
        if (p.at + p.used > p.end || !put(p.at, QByteArrayView(p.bytes.data(), p.used)))
            return false;
        p.at += p.used;
        p.used = 0;
        return true;
    };
    ArticleSlots::Starts starts;
    std::vector<char> narrowed;
    const std::size_t end = runBegin(run + 1);
    for (std::size_t i = runBegin(run); i < end; ++i) {
        const Article &a = articles_[i];
        if (i + kAhead < end) {
            prefetch(articles_[i + kAhead].name.constData());
            prefetch(ArticleSlots::data(articles_[i + kAhead]));
        }
        ArticleSlots::starts(a, starts);
        const char16_t *text = ArticleSlots::data(a);
        // Without surrogates every character is one byte: the article's
        // texts are encoded in one go, and each text's bytes are then found
        // at the same offset as its characters.
        const bool exact = !ArticleSlots::mayHoldSurrogates(a);
        const qsizetype first = starts[0];
        if (exact) [[likely]] {
            const qsizetype total = starts[kFieldCount] - first;
            if (qsizetype(narrowed.size()) < total + kSlack)
                narrowed.resize(std::size_t(total + kSlack));
            base::Cp1252::encodeTo(QStringView(text + first, total), narrowed.data());
        }
        for (std::size_t b = 0; b < blockCount; ++b) {
            // Kept in locals: the compiler must assume that every byte
            // written may change anything reached through a pointer.
            const std::size_t from = std::size_t(blocks[b].fromSlot);
            const std::size_t to = std::size_t(blocks[b].toSlot);
            const bool withName = blocks[b].withName;
            Pending &p = pending[b];
            qsizetype bound = qsizetype(4 * (to - from)) + starts[to] - starts[from];
            if (withName)
                bound += 4 + a.name.size();
            if (p.used + bound > qsizetype(p.bytes.size()) - kSlack) {
                if (!handOn(p))
                    return false;
                // A block that fills its piece goes on in larger ones: many
                // small writes scattered over the work file cost more than
                // the memory saved.
                const qsizetype room = std::max(bound, std::min(2 * (qsizetype(p.bytes.size()) - kSlack),
                                                                kLargestPiece));
                if (room > qsizetype(p.bytes.size()) - kSlack)
                    p.bytes.resize(std::size_t(room + kSlack));
            }
            char *const begin = p.bytes.data() + p.used;
            char *at = begin;
            if (withName)
                at = putText(at, a.name);
            if (exact) [[likely]] {
                for (std::size_t slot = from; slot < to; ++slot) {
                    const qsizetype start = starts[slot];
                    const qsizetype length = starts[slot + 1] - start;
                    qToLittleEndian<qint32>(qint32(length), at);
                    const char *source = narrowed.data() + (start - first);
                    for (qsizetype i = 0; i < length; i += kSlack)
                        std::memcpy(at + 4 + i, source + i, kSlack);
                    at += 4 + length;
                }
            } else {
                for (std::size_t slot = from; slot < to; ++slot) {
                    const qsizetype start = starts[slot];
                    at = putText(at, QStringView(text + start, starts[slot + 1] - start));
                }
            }
            p.used += at - begin;
        }
    }
    for (Pending &p : pending) {
        if (!handOn(p) || p.at != p.end)
            return false;
    }
    return true;
}

QByteArray ArticleFile::serialize(const ArticleList &articles, const ArticleFileSettings &settings,
                                  const RenameGroup &currentRenames,
                                  const std::vector<RenameGroup> &slotRenames)
{
    const ArticleFileWriter writer(articles, settings, currentRenames, slotRenames);
    QByteArray bytes(writer.size(), Qt::Uninitialized);
    // Taken once: the pieces come from several threads.
    char *const out = bytes.data();
    const bool whole = writer.writeTo([out](qint64 offset, QByteArrayView piece) {
        std::memcpy(out + offset, piece.data(), std::size_t(piece.size()));
        return true;
    });
    Q_ASSERT(whole);
    return whole ? bytes : QByteArray();
}

base::AtomicFile::Result ArticleFile::save(const QString &path, const ArticleList &articles,
                                           const ArticleFileSettings &settings, const RenameGroup &currentRenames,
                                           const std::vector<RenameGroup> &slotRenames)
{
    const ArticleFileWriter writer(articles, settings, currentRenames, slotRenames);
    return base::AtomicFile::write(path, [&](const base::AtomicFile::PieceWriter &put) { return writer.writeTo(put); });
}

std::optional<ArticleFileContent> ArticleFile::read(const QString &path, const ArticleFileSettings &startValues,
                                                   QString *error, ArticleList *recycle)
{
    base::FileSnapshot snapshot;
    if (const QString failed = snapshot.take(path); !failed.isEmpty()) {
        if (error)
            *error = failed;
        return std::nullopt;
    }
    ArticleList list;
    if (recycle)
        list.swap(*recycle);
    // What the articles are filled from is given back as they are done, so
    // the peak is about the list, not the list plus the file.
    return parse(snapshot.bytes(), startValues, [&](qsizetype from, qsizetype to) { snapshot.release(from, to); },
                 std::move(list));
}

}  // namespace morvane::articles
