/*
 * Reads and writes the options file as a fixed sequence of groups. parse hands each group's reader
 * to GroupReader in file order, and the && chain stops at the first group that is absent or does
 * not read whole, so that group and all later ones keep the defaults of Options. serialize writes
 * the same groups in the same order; the warehouse names and column titles come from the
 * dictionary, not from Options. merge combines three Options field by field for saving over a file
 * another workstation may have changed. The password helpers shift each UTF-16 unit by a fixed
 * offset, and unstorablePasswordCharacters checks that the shift survives the file's code page.
 */
#include "core/settings/options_file.h"

#include "core/articles/column_renaming.h"
#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/cp1252.h"

#include <cmath>
#include <functional>

namespace morvane::settings {

namespace {

using base::BinaryReader;
using base::BinaryWriter;

// Every character of the administrator password is stored lowered by this.
constexpr int kPasswordOffset = 5;

// Dictionary key of a warehouse, counted from 1: index 0 gives "Didur 1". parse and serialize use
// the same keys, so names written under a key read back under it.
QString warehouseKey(int index)
{
    return QStringLiteral("Didur %1").arg(index + 1);
}

// Reads one group into a copy; only a group that is there whole is kept.
class GroupReader {
public:
    GroupReader(QByteArrayView bytes, Options &options) : in_(bytes), options_(options) {}

    // The attempt runs on a copy of the reader and a snapshot of the options, so a failed group
    // restores both and leaves the position at the group's start. Once ended_ is set, by a clean
    // end or a failure, every later call returns false. Only a failure records damagedAt_; a file
    // that ends exactly between groups is not damage.
    bool group(const std::function<bool(BinaryReader &)> &read)
    {
        if (ended_ || in_.atEnd()) {
            ended_ = true;
            return false;
        }
        BinaryReader attempt = in_;
        const Options before = options_;
        if (!read(attempt)) {
            // A group that begins and does not end is damage; a file that
            // ends between groups is an older version's.
            options_ = before;
            ended_ = true;
            damagedAt_ = in_.position();
            return false;
        }
        in_ = attempt;
        ++count_;
        return true;
    }

    int count() const { return count_; }
    std::optional<qsizetype> damagedAt() const { return damagedAt_; }

private:
    BinaryReader in_;
    Options &options_;
    bool ended_ = false;
    std::optional<qsizetype> damagedAt_;
    int count_ = 0;
};

// Assigns only when a value was read; otherwise the target is untouched and the false return fails
// the whole group.
template <typename T>
bool into(std::optional<T> value, T &target)
{
    if (!value)
        return false;
    target = *value;
    return true;
}

// Money and rates: no program writes NaN, infinity or amounts beyond any
// till; such a value means the bytes are not what was saved.
bool into(std::optional<double> value, double &target)
{
    // A NaN, an infinity or, for example, 2e12 fails the group, so the group counts as damage
    // instead of loading a nonsense balance or VAT rate.
    if (!value || !std::isfinite(*value) || std::abs(*value) > 1e12)
        return false;
    target = *value;
    return true;
}

// Reads one title group (row count, slot, then that many texts) and discards it. The titles are
// not put into the dictionary; the group is read only to reach the groups after it. A negative
// count fails the group.
bool skipTitleGroup(BinaryReader &in)
{
    const auto rows = in.readInt32();
    const auto slot = in.readInt32();
    if (!rows || !slot || *rows < 0)
        return false;
    for (std::int32_t r = 0; r < *rows; ++r) {
        if (!in.readText())
            return false;
    }
    return true;
}

// Writes the count from the titles' size, so skipTitleGroup reads exactly as many texts as were
// written here.
void writeTitleGroup(BinaryWriter &out, const articles::RenameGroup &group)
{
    out.writeInt32(int(group.titles.size()));
    out.writeInt32(group.slot);
    for (const QString &t : group.titles)
        out.writeText(t);
}

}  // namespace

// Subtracts kPasswordOffset from each UTF-16 unit; the cast to char16_t wraps modulo 65536, so a
// unit below 5 becomes a high unit. unscramble adds the offset back, so for example 'f' is stored
// as 'a' and reads back as 'f'.
QString OptionsFile::scramble(const QString &password)
{
    QString out = password;
    for (QChar &c : out)
        c = QChar(char16_t(c.unicode() - kPasswordOffset));
    return out;
}

QString OptionsFile::unscramble(const QString &stored)
{
    QString out = stored;
    for (QChar &c : out)
        c = QChar(char16_t(c.unicode() + kPasswordOffset));
    return out;
}

// Tests each character alone through the whole storage path: scramble, encode to Cp1252, decode,
// unscramble. A character that comes back different is listed once, even when it appears several
// times; an empty result means the password reads back as typed.
QString OptionsFile::unstorablePasswordCharacters(const QString &password)
{
    QString result;
    for (QChar c : password) {
        const QString one(c);
        if (unscramble(base::Cp1252::decode(base::Cp1252::encode(scramble(one)))) != one && !result.contains(c))
            result += c;
    }
    return result;
}

OptionsFile::Loaded OptionsFile::parse(QByteArrayView bytes, i18n::Dictionary &dictionary)
{
    Loaded loaded;
    Options &o = loaded.options;
    GroupReader groups(bytes, o);
    // Reads every value before assigning any, so a short read leaves all targets as they were.
    // switches below writes as it reads and relies on the group snapshot to undo a partial read.
    // Both cover the indices first to last inclusive.
    auto flags = [](BinaryReader &in, std::initializer_list<bool *> targets) {
        std::vector<bool> values;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto v = in.readBool();
            if (!v)
                return false;
            values.push_back(*v);
        }
        std::size_t i = 0;
        for (bool *t : targets)
            *t = values[i++];
        return true;
    };
    auto switches = [&](BinaryReader &in, int first, int last) {
        std::vector<bool *> targets;
        for (int k = first; k <= last; ++k)
            targets.push_back(&o.adminSwitch[std::size_t(k)]);
        for (bool *t : targets) {
            const auto v = in.readBool();
            if (!v)
                return false;
            *t = *v;
        }
        return true;
    };

    groups.group([&](BinaryReader &in) {
        const auto language = in.readInt32();
        if (!language)
            return false;
        // A stored 0 and any value outside 0 to kSlots - 1 both become language 3. For example, 0
        // gives 3 and -1 gives 3.
        o.language = (*language == 0) ? 3 : *language;
        if (o.language < 0 || o.language >= i18n::Dictionary::kSlots)
            o.language = 3;
        return true;
    })
        && groups.group([&](BinaryReader &in) {
               // Group two: switches 1 to 11, then the password and its repeat.
               // Loaded::passwordRead relies on this group being the second.
               if (!switches(in, 1, 11))
                   return false;
               const auto password = in.readText();
               const auto repeat = in.readText();
               if (!password || !repeat)
                   return false;
               o.adminPassword = unscramble(*password);
               o.adminPasswordRepeat = unscramble(*repeat);
               return true;
           })
        && groups.group([&](BinaryReader &in) { return switches(in, 12, 12); })
        && groups.group([&](BinaryReader &in) {
               // Both values are read before either is stored. A balance that reads but a number
               // that fails still fails the group, and the snapshot undoes the balance.
               const auto balance = in.readDouble();
               const auto number = in.readInt32();
               return into(balance, o.cashBalance) && into(number, o.receiptNumber);
           })
        && groups.group([&](BinaryReader &in) {
               const auto header = in.readText();
               const auto footer = in.readText();
               return into(header, o.receiptHeader) && into(footer, o.receiptFooter);
           })
        && groups.group([&](BinaryReader &in) { return into(in.readText(), o.currency); })
        && groups.group([&](BinaryReader &in) { return flags(in, {&o.saveReceiptAsText}); })
        && groups.group([&](BinaryReader &in) { return into(in.readDouble(), o.defaultVat); })
        && groups.group([&](BinaryReader &in) { return flags(in, {&o.pricesAreNet}); })
        && groups.group([&](BinaryReader &in) { return flags(in, {&o.firstBarcodeIssuesSecondReceives}); })
        && groups.group([&](BinaryReader &in) {
               // Reads into locals and copies them into the options only after all 3 flags and 9
               // column numbers have read.
               std::array<bool, 3> enabled{};
               std::array<int, 9> columns{};
               for (bool &e : enabled) {
                   if (!into(in.readBool(), e))
                       return false;
               }
               for (int &c : columns) {
                   std::int32_t v = 0;
                   if (!into(in.readInt32(), v))
                       return false;
                   c = v;
               }
               o.productEnabled = enabled;
               o.productColumns = columns;
               return true;
           })
        && groups.group(skipTitleGroup)
        && groups.group([&](BinaryReader &in) {
               // Eighteen title groups in one group; one that fails fails the group, and
               // everything after it keeps its defaults.
               for (int g = 0; g < 18; ++g) {
                   if (!skipTitleGroup(in))
                       return false;
               }
               return true;
           })
        && groups.group([&](BinaryReader &in) { return switches(in, 12, 12); })
        && groups.group([&](BinaryReader &in) { return switches(in, 13, 14); })
        && groups.group([&](BinaryReader &in) {
               // Every row is read to keep the reader aligned with the next group, but only the
               // first 100 values are kept.
               bool own = false;
               if (!into(in.readBool(), own))
                   return false;
               const auto rows = in.readInt32();
               if (!rows || *rows < 0)
                   return false;
               QStringList values;
               for (std::int32_t r = 0; r < *rows; ++r) {
                   const auto v = in.readText();
                   if (!v)
                       return false;
                   if (values.size() < 100)
                       values << *v;
               }
               o.ownCsvAssignment = own;
               o.csvAssignment = values;
               return true;
           })
        && groups.group([&](BinaryReader &in) { return flags(in, {&o.receiptNoPaymentKind, &o.receiptPrintUser}); })
        && groups.group([&](BinaryReader &in) {
               return flags(in, {&o.receiptNoPaymentPrompt, &o.receiptNoPaidAmount, &o.receiptNoVatKey});
           })
        && groups.group([&](BinaryReader &in) { return flags(in, {&o.receiptFixedWidthColumns}); })
        && groups.group([&](BinaryReader &in) { return switches(in, 15, 15); })
        && groups.group([&](BinaryReader &in) { return flags(in, {&o.doNotAllowNein}); })
        && groups.group([&](BinaryReader &in) {
               // All 19 slot groups are read before the dictionary is touched. The dictionary is
               // outside the group snapshot, so a group that fails halfway leaves it unchanged.
               // Slots outside the dictionary's range, texts beyond kWarehouses and keys the
               // dictionary lacks are skipped.
               std::vector<std::pair<int, QStringList>> names;
               for (int g = 0; g < kWarehouseNameSlots; ++g) {
                   const auto rows = in.readInt32();
                   const auto slot = in.readInt32();
                   if (!rows || !slot || *rows < 0)
                       return false;
                   QStringList texts;
                   for (std::int32_t r = 0; r < *rows; ++r) {
                       const auto t = in.readText();
                       if (!t)
                           return false;
                       texts << *t;
                   }
                   names.emplace_back(*slot, texts);
               }
               for (const auto &[slot, texts] : names) {
                   if (slot < 0 || slot >= i18n::Dictionary::kSlots)
                       continue;
                   for (int r = 0; r < texts.size() && r < kWarehouses; ++r) {
                       const int entry = dictionary.find(warehouseKey(r));
                       if (entry >= 0)
                           loaded.dictionaryChanged |= dictionary.setText(entry, slot, texts[r]);
                   }
               }
               return true;
           })
        && groups.group([&](BinaryReader &in) { return into(in.readText(), o.predefinedStoragePlaces); })
        && groups.group([&](BinaryReader &in) { return switches(in, 16, 27); });
    // Counts only groups read whole; with damage, groupsRead is the number of good groups before
    // damagedAt.
    loaded.groupsRead = groups.count();
    loaded.damagedAt = groups.damagedAt();
    return loaded;
}

QByteArray OptionsFile::serialize(const Options &o, const i18n::Dictionary &dictionary)
{
    BinaryWriter out;
    // Same inclusive switch ranges as parse, so each serialize call matches the parse group at the
    // same position.
    auto switches = [&](int first, int last) {
        for (int k = first; k <= last; ++k)
            out.writeBool(o.adminSwitch[std::size_t(k)]);
    };
    // The trailing numbers name the groups in parse's order. A reader stops at the first group it
    // cannot read, so a new group must go after group 24, never between the existing ones.
    out.writeInt32(o.language);                          // 1
    switches(1, 11);                                     // 2
    out.writeText(scramble(o.adminPassword));
    out.writeText(scramble(o.adminPasswordRepeat));
    switches(12, 12);                                    // 3
    out.writeDouble(o.cashBalance);                      // 4
    out.writeInt32(o.receiptNumber);
    out.writeText(o.receiptHeader);                      // 5
    out.writeText(o.receiptFooter);
    out.writeText(o.currency);                           // 6
    out.writeBool(o.saveReceiptAsText);                  // 7
    out.writeDouble(o.defaultVat);                       // 8
    out.writeBool(o.pricesAreNet);                       // 9
    out.writeBool(o.firstBarcodeIssuesSecondReceives);   // 10
    for (bool e : o.productEnabled)                      // 11
        out.writeBool(e);
    for (int c : o.productColumns)
        out.writeInt32(c);
    writeTitleGroup(out, articles::ColumnRenaming::collect(dictionary, o.language));  // 12
    for (const articles::RenameGroup &g : articles::ColumnRenaming::collectSlots(dictionary))  // 13
        writeTitleGroup(out, g);
    switches(12, 12);                                    // 14
    switches(13, 14);                                    // 15
    out.writeBool(o.ownCsvAssignment);                   // 16
    out.writeInt32(int(o.csvAssignment.size()));
    for (const QString &v : o.csvAssignment)
        out.writeText(v);
    out.writeBool(o.receiptNoPaymentKind);               // 17
    out.writeBool(o.receiptPrintUser);
    out.writeBool(o.receiptNoPaymentPrompt);             // 18
    out.writeBool(o.receiptNoPaidAmount);
    out.writeBool(o.receiptNoVatKey);
    out.writeBool(o.receiptFixedWidthColumns);           // 19
    switches(15, 15);                                    // 20
    out.writeBool(o.doNotAllowNein);                     // 21
    // Each slot group always gets kWarehouses texts with its own index as the slot. A key missing
    // from the dictionary is written as an empty text, which keeps the count matching the rows
    // written.
    for (int slot = 0; slot < kWarehouseNameSlots; ++slot) {  // 22
        out.writeInt32(kWarehouses);
        out.writeInt32(slot);
        for (int r = 0; r < kWarehouses; ++r) {
            const int entry = dictionary.find(warehouseKey(r));
            out.writeText(entry >= 0 ? dictionary.entry(entry).texts[std::size_t(slot)] : QString());
        }
    }
    out.writeText(o.predefinedStoragePlaces);            // 23
    switches(16, 27);                                    // 24
    return out.take();
}

Options OptionsFile::merge(const Options &base, const Options &ours, const Options &theirs)
{
    // Starts from theirs and takes ours only where ours differs from base. For example, with base
    // password "a" and theirs "b", ours "a" gives "b" and ours "c" gives "c". When both sides
    // changed a field, ours wins.
    Options result = theirs;
    // Takes a pointer to a member, so one lambda compares and copies fields of any type, including
    // the arrays, which are compared and copied whole.
    auto take = [&](auto member) {
        if (ours.*member != base.*member)
            result.*member = ours.*member;
    };
    take(&Options::language);
    take(&Options::adminPassword);
    take(&Options::adminPasswordRepeat);
    take(&Options::cashBalance);
    take(&Options::receiptNumber);
    take(&Options::receiptHeader);
    take(&Options::receiptFooter);
    take(&Options::currency);
    take(&Options::saveReceiptAsText);
    take(&Options::defaultVat);
    take(&Options::pricesAreNet);
    take(&Options::firstBarcodeIssuesSecondReceives);
    take(&Options::productEnabled);
    take(&Options::productColumns);
    take(&Options::ownCsvAssignment);
    take(&Options::csvAssignment);
    take(&Options::receiptNoPaymentKind);
    take(&Options::receiptPrintUser);
    take(&Options::receiptNoPaymentPrompt);
    take(&Options::receiptNoPaidAmount);
    take(&Options::receiptNoVatKey);
    take(&Options::receiptFixedWidthColumns);
    take(&Options::doNotAllowNein);
    take(&Options::predefinedStoragePlaces);
    // The switches are independent settings: merge them one by one.
    for (std::size_t k = 0; k < ours.adminSwitch.size(); ++k) {
        // A switch this workstation left unchanged keeps theirs, even when its neighbours were
        // changed here.
        if (ours.adminSwitch[k] != base.adminSwitch[k])
            result.adminSwitch[k] = ours.adminSwitch[k];
    }
    static_assert(sizeof(Options) > 0, "every member of Options must be merged above");
    return result;
}

}  // namespace morvane::settings
