/*
 * Keeps translation entries in a vector, each with kSlots texts, plus a hash from the German key
 * to the first entry holding it. setText on slot 0, remove and parse rebuild the whole hash, while
 * add inserts only its own key, so hashed indices stay equal to vector positions. Duplicate and
 * empty keys may sit in the vector. find reaches only the first of a duplicated key and never an
 * empty one. parse and serialize handle the file layout: a 32-bit slot count, a 32-bit entry
 * count, then every text through the wide-text reader and writer.
 */
#include "core/i18n/dictionary.h"

#include <algorithm>

#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"

namespace morvane::i18n {

int Dictionary::find(const QString &german) const
{
    return index_.value(german, -1);
}

bool Dictionary::fillGapsFrom(const Dictionary &other)
{
    bool changed = false;
    for (const Entry &theirs : other.entries_) {
        // Entries with an empty key are skipped, since find could never reach them.
        const QString &key = theirs.texts[kGermanSlot];
        if (key.isEmpty())
            continue;
        int index = find(key);
        if (index < 0) {
            index = add(key);
            changed = true;
        }
        Entry &ours = entries_[std::size_t(index)];
        // Slot 0 is the key and already equal. Other slots are filled only where ours is empty, so
        // texts present here always win.
        for (int slot = 1; slot < kSlots; ++slot) {
            QString &text = ours.texts[std::size_t(slot)];
            if (text.isEmpty() && !theirs.texts[std::size_t(slot)].isEmpty()) {
                text = theirs.texts[std::size_t(slot)];
                changed = true;
            }
        }
    }
    return changed;
}

bool Dictionary::isTextOf(const QString &text, int slot) const
{
    if (slot < 0 || slot >= kSlots)
        return false;
    // A linear scan over all entries, because no hash covers the slots other than the key.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry &entry) { return entry.texts[std::size_t(slot)] == text; });
}

int Dictionary::add(const QString &german)
{
    Entry entry;
    entry.texts[kGermanSlot] = german;
    entries_.push_back(std::move(entry));
    const int index = size() - 1;
    // The hash keeps the first entry with a key, so a duplicate or empty key is appended without
    // becoming findable.
    if (!german.isEmpty() && !index_.contains(german))
        index_.insert(german, index);
    return index;
}

bool Dictionary::setText(int index, int slot, const QString &text)
{
    if (index < 0 || index >= size() || slot < 0 || slot >= kSlots)
        return false;
    QString &current = entries_[std::size_t(index)].texts[std::size_t(slot)];
    // An equal text returns false, so callers can tell a real change.
    if (current == text)
        return false;
    current = text;
    // A new key can uncover or hide a duplicate, so the whole hash is rebuilt rather than patched.
    if (slot == kGermanSlot)
        rebuildIndex();
    return true;
}

void Dictionary::remove(int index)
{
    if (index < 0 || index >= size())
        return;
    entries_.erase(entries_.begin() + index);
    // Erasing shifts every later entry down by one and leaves their hashed indices stale.
    rebuildIndex();
}

void Dictionary::clear()
{
    entries_.clear();
    index_.clear();
}

void Dictionary::rebuildIndex()
{
    index_.clear();
    index_.reserve(size());
    for (int i = 0; i < size(); ++i) {
        const QString &key = entries_[std::size_t(i)].texts[kGermanSlot];
        // Scanning from 0 and skipping keys already present makes the first of duplicate entries
        // win, as in add.
        if (!key.isEmpty() && !index_.contains(key))
            index_.insert(key, i);
    }
}

Dictionary::LoadStatus Dictionary::parse(QByteArrayView bytes)
{
    clear();
    base::BinaryReader reader(bytes);
    // Each count is optional; a file too short for it leaves it empty, and the check below reports
    // that as corrupted.
    const auto slotCount = reader.readInt32();
    const auto count = reader.readInt32();
    LoadStatus status = LoadStatus::Loaded;
    // Entries without slots would cost memory without costing file bytes.
    if (!slotCount || !count || *slotCount < 0 || *count < 0 || (*slotCount == 0 && *count > 0)) {
        status = LoadStatus::Corrupted;
    } else {
        // Every text takes at least its 4-byte length: a count the file cannot
        // hold is a damaged file, not a reason to allocate. Divided, so that
        // no header can make the product overflow.
        const qint64 textsThatFit = reader.remaining() / 4;
        // Example: 400 remaining bytes fit 100 texts; with 10 entries at most 10 slots each can
        // fit, so 30 slots marks the file corrupted.
        if (*count > 0 && *slotCount > textsThatFit / *count)
            status = LoadStatus::Corrupted;
        // Reading goes on after the corrupted mark until a text fails, and the reservation is
        // capped by what the remaining bytes can hold.
        entries_.reserve(std::size_t(std::min<qint64>(*count, reader.remaining() / 4 + 1)));
        for (qint64 e = 0; e < *count; ++e) {
            Entry entry;
            bool complete = true;
            for (qint64 s = 0; s < *slotCount; ++s) {
                const auto text = reader.readWideText();
                if (!text) {
                    complete = false;
                    break;
                }
                // Slots beyond kSlots are read to keep the reader in step and then dropped. A file
                // with fewer slots leaves the rest empty.
                if (s < kSlots)
                    entry.texts[std::size_t(s)] = *text;
            }
            if (!complete) {
                status = LoadStatus::Corrupted;
                // The partial entry is discarded; the entries before it stay.
                break;
            }
            entries_.push_back(std::move(entry));
        }
    }
    // Runs on every outcome, so find works on whatever entries were kept.
    rebuildIndex();
    return status;
}

QByteArray Dictionary::serialize() const
{
    base::BinaryWriter writer(qsizetype(entries_.size()) * kSlots * 6 + 8);
    // The slot count written is always kSlots, whatever count was read.
    writer.writeInt32(kSlots);
    writer.writeInt32(size());
    for (const Entry &entry : entries_) {
        for (const QString &text : entry.texts)
            writer.writeWideText(text);
    }
    return writer.take();
}

}  // namespace morvane::i18n
