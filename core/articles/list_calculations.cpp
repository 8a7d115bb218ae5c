/*
 * Column calculations on articles: products of two columns written into a third, and sums of one
 * column over the rows that share a key. applyGroupSum records every field it overwrites as a
 * FieldChange. undoChanges plays those records back in reverse to restore the list, for example
 * after a failed save.
 */
#include "core/articles/list_calculations.h"

#include "core/articles/article_editing.h"
#include "core/base/decimal.h"
#include "core/settings/options.h"

namespace morvane::articles {

namespace {

bool validField(int k)
{
    return k >= 0 && k < kFieldCount;
}

}  // namespace

void applyProducts(const settings::Options &options, Article &a, const base::FormatSettings &format)
{
    // productColumns holds a triple for each product index: target, first factor, second factor.
    // Product 1 reads entries 3, 4 and 5.
    for (std::size_t i = 0; i < options.productEnabled.size(); ++i) {
        if (!options.productEnabled[i])
            continue;
        const int target = options.productColumns[3 * i];
        const int first = options.productColumns[3 * i + 1];
        const int second = options.productColumns[3 * i + 2];
        // Column numbers come from options.dat: a foreign file may hold anything.
        if (validField(target) && validField(first) && validField(second))
            a.setField(target, productText(a.field(first), a.field(second), format));
    }
}

std::vector<FieldChange> applyGroupSum(ArticleList &list, const GroupSumRule &rule, std::size_t row,
                                       const base::FormatSettings &format)
{
    std::vector<FieldChange> changes;
    // A disabled rule, a row past the end or any invalid field gives an empty change list and
    // touches nothing.
    if (!rule.enabled || row >= list.size() || !validField(rule.keyField) || !validField(rule.valueField)
        || !validField(rule.targetField))
        return changes;
    // Only a field whose text actually differs is recorded and written, so an undo restores
    // exactly the touched fields.
    auto set = [&](std::size_t i, const QString &text) {
        const QStringView field = list[i].view(rule.targetField);
        if (field != text) {
            changes.push_back({i, rule.targetField, field.toString()});
            list[i].setField(rule.targetField, text);
        }
    };
    const QString key = list[row].field(rule.keyField);
    // With an empty key and skipping on, only this row's target is cleared. Other rows with an
    // empty key are left alone.
    if (key.isEmpty() && rule.skipEmptyKey) {
        set(row, QString());
        return changes;
    }
    base::Decimal sum;
    std::vector<std::size_t> group;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The key must match exactly, and the row itself is in its own group. With skipping off,
        // an empty key groups every row with an empty key.
        if (list[i].view(rule.keyField) != key)
            continue;
        group.push_back(i);
        if (const auto v = base::Decimal::parse(list[i].view(rule.valueField), format))
            sum += *v;
    }
    // The sum is formatted once and written to every member of the group.
    const QString text = sum.toString(format.decimalSeparator);
    for (std::size_t i : group)
        set(i, text);
    return changes;
}

void undoChanges(ArticleList &list, const std::vector<FieldChange> &changes)
{
    // Going newest first means a field changed twice ends with its oldest "before" value. Rows no
    // longer in the list are skipped.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        if (it->row < list.size())
            list[it->row].setField(it->field, it->before);
}

}  // namespace morvane::articles
