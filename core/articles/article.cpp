#include "core/articles/article.h"

#include <algorithm>
#include <cstring>

namespace morvane::articles {

void Article::setField(int k, QStringView text)
{
    Q_ASSERT(k >= 0 && k < kFieldCount);
    const int target = kSlotOf[k];
    // `text` may point into this article's own buffer: build a new one.
    std::array<QStringView, kFieldCount> parts;
    qsizetype total = 0;
    for (int slot = 0; slot < kFieldCount; ++slot) {
        if (slot == target) {
            parts[std::size_t(slot)] = text;
        } else {
            const qsizetype start = startOfSlot(slot);
            parts[std::size_t(slot)] = QStringView(text_).sliced(start, endOfSlot(slot) - start);
        }
        total += parts[std::size_t(slot)].size();
    }
    Article rebuilt;
    ArticleFill::begin(rebuilt, total);
    for (int slot = 0; slot < kFieldCount; ++slot) {
        const QStringView part = parts[std::size_t(slot)];
        if (QChar *to = ArticleFill::append(rebuilt, slot, part.size()))
            std::memcpy(static_cast<void *>(to), part.data(), std::size_t(part.size()) * sizeof(QChar));
    }
    ArticleFill::finish(rebuilt, kFieldCount);
    // Before the old buffer goes: `text` may be part of it.
    surrogates_ = surrogates_ || std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    text_ = std::move(rebuilt.text_);
    ends_ = rebuilt.ends_;
}

void ArticleFill::sizeToWrite(QString &text, qsizetype size)
{
    // A list read again fills the articles of the list it replaces: their
    // buffers are kept where large enough and not shared with a copy.
    if (size > 0 && text.isDetached() && text.capacity() >= size)
        text.resize(size);
    else
        text = size == 0 ? QString() : QString(size, Qt::Uninitialized);
}

void ArticleFill::begin(Article &a, qsizetype totalChars)
{
    // The whole buffer at once; append only writes into it.
    a.surrogates_ = false;
    if (totalChars < Article::kWide) {
        a.ends_.fill(0);
        sizeToWrite(a.text_, totalChars);
        return;
    }
    a.ends_.fill(Article::kWide);
    sizeToWrite(a.text_, Article::kWideHeader + totalChars);
}

QChar *ArticleFill::append(Article &a, int slot, qsizetype length)
{
    const qsizetype start = a.startOfSlot(slot);
    const qsizetype end = start + length;
    Q_ASSERT(end <= a.text_.size());
    QChar *buffer = length > 0 || a.wide() ? a.text_.data() : nullptr;
    if (a.wide()) {
        buffer[2 * slot] = QChar(char16_t(end >> 16));
        buffer[2 * slot + 1] = QChar(char16_t(end & 0xFFFF));
    } else {
        a.ends_[std::size_t(slot)] = quint16(end);
    }
    return length > 0 ? buffer + start : nullptr;
}

void ArticleFill::finish(Article &a, int firstEmpty)
{
    for (int slot = firstEmpty; slot < kFieldCount; ++slot)
        append(a, slot, 0);
    // Less than announced was appended only when the reader stopped early.
    const qsizetype used = a.endOfSlot(kFieldCount - 1);
    if (used < a.text_.size())
        a.text_.truncate(used);
}

}  // namespace morvane::articles
