#include "core/articles/article.h"

#include <cstring>

namespace morvane::articles {

qsizetype Article::endOfSlot(int slot) const
{
    if (!wide())
        return ends_[std::size_t(slot)];
    const QChar *header = text_.constData();
    return qsizetype(header[2 * slot].unicode()) << 16 | header[2 * slot + 1].unicode();
}

QStringView Article::view(int k) const
{
    Q_ASSERT(k >= 0 && k < kFieldCount);
    const int slot = kSlotOf[k];
    const qsizetype start = startOfSlot(slot);
    return QStringView(text_).sliced(start, endOfSlot(slot) - start);
}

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
    text_ = std::move(rebuilt.text_);
    ends_ = rebuilt.ends_;
}

void ArticleFill::begin(Article &a, qsizetype totalChars)
{
    a.ends_.fill(0);
    if (totalChars < Article::kWide) {
        a.text_ = totalChars == 0 ? QString() : QString(totalChars, Qt::Uninitialized);
        a.text_.truncate(0);
        return;
    }
    a.ends_.fill(Article::kWide);
    a.text_ = QString(Article::kWideHeader + totalChars, Qt::Uninitialized);
    a.text_.truncate(Article::kWideHeader);
}

QChar *ArticleFill::append(Article &a, int slot, qsizetype length)
{
    const qsizetype start = a.text_.size();
    const qsizetype end = start + length;
    // Within the capacity reserved by begin, so the buffer stays in place;
    // an article without texts keeps no buffer at all.
    if (length > 0)
        a.text_.resize(end);
    if (a.wide()) {
        QChar *header = a.text_.data();
        header[2 * slot] = QChar(char16_t(end >> 16));
        header[2 * slot + 1] = QChar(char16_t(end & 0xFFFF));
    } else {
        a.ends_[std::size_t(slot)] = quint16(end);
    }
    return length > 0 ? a.text_.data() + start : nullptr;
}

void ArticleFill::finish(Article &a, int firstEmpty)
{
    for (int slot = firstEmpty; slot < kFieldCount; ++slot)
        append(a, slot, 0);
}

}  // namespace morvane::articles
