/*
 * Whole-list and single-article edits that run inside SharedAccess::inWritePhase and turn its
 * outcome into a ListChangeResult. Most operations here go through changeAll or changeArticle.
 * changeArticle finds its article by identity only once the phase is open, and answers NotFound
 * when the article is gone. Price changes and stock resets recompute each article's derived fields
 * after writing. Questions to the user are asked before the phase opens.
 */
#include "core/articles/list_changes.h"

#include "core/articles/article_editing.h"
#include "core/articles/shared_access.h"
#include "core/settings/options_store.h"

#include <QHash>

#include <algorithm>

namespace morvane::articles {

namespace {

bool validField(int k)
{
    return k >= 0 && k < kFieldCount;
}

// A Cancelled phase becomes NotFound when the change reported a missing article, and stays
// Cancelled otherwise.
ListChangeResult fromChange(SharedAccess::Change change, bool notFound = false)
{
    switch (change) {
    case SharedAccess::Change::Saved:
        return ListChangeResult::Saved;
    case SharedAccess::Change::Refused:
        return ListChangeResult::Refused;
    case SharedAccess::Change::IoError:
        return ListChangeResult::IoError;
    case SharedAccess::Change::Cancelled:
        break;
    }
    return notFound ? ListChangeResult::NotFound : ListChangeResult::Cancelled;
}

// value x (percent + 100) / 100; nothing when the value is not a number.
std::optional<base::Decimal> raised(QStringView value, base::Decimal percent, const base::FormatSettings &format)
{
    const auto v = base::Decimal::parse(value, format);
    if (!v)
        return std::nullopt;
    // Multiplying before dividing keeps the percent exact. For example, 10 raised by 5 is 10 × 105
    // / 100 = 10.5.
    return (*v * (percent + base::Decimal::fromInt(100))).dividedBy(base::Decimal::fromInt(100));
}

}  // namespace

ListChangeResult applyProductsToAll(app::Workspace &ws)
{
    const auto result = changeAll(ws, [&] {
        for (Article &a : ws.articles)
            applyProducts(ws.options, a, ws.format);
    });
    settings::OptionsStore::SaveOptions(ws);
    return result;
}

void applyGroupSumsToAll(ArticleList &list, const GroupSumRule &rule, const base::FormatSettings &format)
{
    if (!validField(rule.keyField) || !validField(rule.valueField) || !validField(rule.targetField))
        return;
    // First every row's group and the groups' sums, while nothing changes
    // (the keys are views into the rows); then the rows are written.
    QHash<QStringView, int> groupOf;
    // Two passes: the group sums are collected while every key view is still valid, and only then
    // are targets written.
    groupOf.reserve(qsizetype(list.size()));
    std::vector<int> group(list.size());
    std::vector<base::Decimal> sums;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QStringView key = list[i].view(rule.keyField);
        auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            it = groupOf.insert(key, int(sums.size()));
            sums.emplace_back();
        }
        // Each row keeps its group index, so the writing pass needs no lookup.
        group[i] = *it;
        if (const auto v = base::Decimal::parse(list[i].view(rule.valueField), format))
            sums[std::size_t(*it)] += *v;
    }
    // Each group's sum is formatted once, not once per row.
    std::vector<QString> texts(sums.size());
    for (std::size_t g = 0; g < sums.size(); ++g)
        texts[g] = sums[g].toString(format.decimalSeparator);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Article &a = list[i];
        // With skipping on, a row with an empty key gets an empty target. Its value still went
        // into the empty-key group's sum, which these rows do not use.
        const bool empty = rule.skipEmptyKey && a.view(rule.keyField).isEmpty();
        const QString &text = empty ? QString() : texts[std::size_t(group[i])];
        // Only a differing target is written.
        if (a.view(rule.targetField) != text)
            a.setField(rule.targetField, text);
    }
}

ListChangeResult applyGroupSumsToAll(app::Workspace &ws, const GroupSumRule &rule)
{
    // A disabled rule returns Cancelled without opening the phase.
    if (!rule.enabled)
        return ListChangeResult::Cancelled;
    return changeAll(ws, [&] { applyGroupSumsToAll(ws.articles, rule, ws.format); });
}

void adjustPrices(Article &a, const PriceAdjustment &p, const base::FormatSettings &format)
{
    const QChar sep = format.decimalSeparator;
    // EkPreis is raised first, so vkFromEk below reads the raised value, and it then overwrites
    // any raiseVk result. For example, Ek 10 at +10% and vkFromEk at +50% give Ek 11 and Vk 16.5.
    if (p.raiseEk)
        if (const auto ek = raised(a.view(EkPreis), p.ekPercent, format))
            a.setField(EkPreis, ek->toString(sep));
    if (p.raiseVk)
        if (const auto vk = raised(a.view(VkPreis), p.vkPercent, format))
            a.setField(VkPreis, vk->toString(sep));
    if (p.vkFromEk)
        if (const auto vk = raised(a.view(EkPreis), p.vkFromEkPercent, format))
            a.setField(VkPreis, vk->toString(sep));
    // Derived fields are recomputed from the new prices.
    computeDerivedFields(a, format);
}

ListChangeResult adjustPrices(app::Workspace &ws, const std::vector<ArticleIdentity> &marked,
                              const PriceAdjustment &adjustment)
{
    // Nothing marked, or no adjustment chosen, returns Cancelled before any phase opens.
    if (marked.empty() || !(adjustment.raiseEk || adjustment.raiseVk || adjustment.vkFromEk))
        return ListChangeResult::Cancelled;
    return fromChange(SharedAccess::inWritePhase(ws, [&] {
        // The list may have been re-read when the phase opened: find every
        // marked article again, and change each once.
        const ArticleIdentityIndex index(ws.articles);
        std::vector<int> rows;
        for (const ArticleIdentity &id : marked)
            if (const int row = index.find(id); row >= 0)
                rows.push_back(row);
        // An article marked twice is adjusted only once, not raised twice.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int row : rows)
            adjustPrices(ws.articles[std::size_t(row)], adjustment, ws.format);
        // False when none of the marked articles is left in the list.
        return !rows.empty();
    }));
}

ListChangeResult resetAllStock(app::Workspace &ws)
{
    // Both questions before the phase, so that no other workstation waits
    // while somebody reads them.
    if (ws.ask(30, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(31)) != base::Answer::Yes)
        return ListChangeResult::Cancelled;
    // No or Cancel here still resets the stock; only Yes also zeroes Mindestbestand.
    const bool minimumsToo = ws.ask(189, base::Buttons::YesNoCancel, base::Icon::Question,
                                    ws.translator.message(31)) == base::Answer::Yes;
    const QString zero = QStringLiteral("0");
    return changeAll(ws, [&] {
        for (Article &a : ws.articles) {
            a.setField(Menge, zero);
            if (minimumsToo)
                a.setField(Mindestbestand, zero);
            // Without stock there is no stock value left.
            computeDerivedFields(a, ws.format);
        }
    });
}

ListChangeResult changeAll(app::Workspace &ws, const std::function<void()> &change)
{
    return fromChange(SharedAccess::inWritePhase(ws, [&] {
        // A whole-list change always reports that it changed something.
        change();
        return true;
    }));
}

ListChangeResult changeArticle(app::Workspace &ws, const ArticleIdentity &id,
                               const std::function<void(Article &)> &change, int *changedRow)
{
    // An invalid identity answers NotFound without opening the phase.
    if (!id.valid)
        return ListChangeResult::NotFound;
    bool notFound = false;
    const auto result = SharedAccess::inWritePhase(ws, [&] {
        // The article is looked up inside the phase, on the list as it is then.
        const int row = id.find(ws.articles);
        if (row < 0) {
            notFound = true;
            return false;
        }
        change(ws.articles[std::size_t(row)]);
        // changedRow is written only when the article was found and changed.
        if (changedRow)
            *changedRow = row;
        return true;
    });
    return fromChange(result, notFound);
}

}  // namespace morvane::articles
