/*
 * Keeps the journal grid's column order and visibility in the article-file settings, and sorts the
 * journal table. spaltedbf maps each grid slot to a table field, and buchspaltevis hides fields. A
 * visible position counts only the slots whose field exists and is shown, and mapPosition turns
 * such a position back into a slot. The Workspace variants make the same changes inside a write
 * phase, so they are saved with the article file.
 */
#include "core/booking/journal_columns.h"

#include "core/booking/journal.h"

#include <algorithm>

namespace morvane::booking {

using articles::ColumnMap;

std::vector<int> visibleJournalFields(const articles::ArticleFileSettings &settings, int fieldCount)
{
    std::vector<int> fields;
    // Only the first min(fieldCount, kSize) slots are read, and a slot naming a field outside the
    // table or a hidden field is skipped.
    const int n = std::min(fieldCount, ColumnMap::kSize);
    for (int k = 0; k < n; ++k) {
        const int f = settings.spaltedbf.at(k);
        if (f >= 0 && f < fieldCount && settings.buchspaltevis[std::size_t(f)])
            fields.push_back(f);
    }
    return fields;
}

namespace {

// The position in `spaltedbf` of the visible column `visible`, -1 if none.
int mapPosition(const articles::ArticleFileSettings &settings, int fieldCount, int visible)
{
    if (visible < 0)
        return -1;
    const int n = std::min(fieldCount, ColumnMap::kSize);
    int seen = 0;
    for (int k = 0; k < n; ++k) {
        const int f = settings.spaltedbf.at(k);
        // seen counts only visible slots, and its post-increment compares before counting, so
        // visible position 0 returns the first such slot.
        if (f >= 0 && f < fieldCount && settings.buchspaltevis[std::size_t(f)] && seen++ == visible)
            return k;
    }
    return -1;
}

}  // namespace

bool moveJournalColumn(articles::ArticleFileSettings &settings, int fieldCount, int from, int to)
{
    const int source = mapPosition(settings, fieldCount, from);
    const int target = mapPosition(settings, fieldCount, to);
    if (source < 0 || target < 0)
        return false;
    // The rotation moves the whole slot range by one, hidden slots included. With slots [a, h, b,
    // c] where h is hidden, moving visible 0 (slot 0) to visible 2 (slot 3) gives [h, b, c, a]: a
    // lands after c, and h still precedes b.
    std::array<int, ColumnMap::kSize> values = settings.spaltedbf.values();
    if (source < target)
        std::rotate(values.begin() + source, values.begin() + source + 1, values.begin() + target + 1);
    else
        std::rotate(values.begin() + target, values.begin() + source, values.begin() + source + 1);
    settings.spaltedbf.assign(values, ColumnMap::kSize);
    return true;
}

void restoreJournalColumns(articles::ArticleFileSettings &settings)
{
    settings.spaltedbf.setIdentity();
    settings.buchspaltevis = articles::ArticleFileSettings::allTrue();
}

void sortJournal(dbase::Table &table, JournalOrder order)
{
    if (order == JournalOrder::Unsorted) {
        table.selectIndexTag({});
        return;
    }
    const bool byArticle = order == JournalOrder::ByArticle;
    const QString tag = byArticle ? QStringLiteral("FIELDA") : QStringLiteral("FIELDB");
    const int field = byArticle ? int(JArticle) : int(JCostcenter);
    // A journal without the field cannot be sorted by it, and the current order is kept.
    if (table.fieldCount() <= field)
        return;
    // The tag is created on first use, keyed on whatever name the field at that position carries.
    if (!table.indexNames().contains(tag))
        table.addIndexTag(tag, table.field(field).name);
    table.selectIndexTag(tag);
}

articles::SharedAccess::Change moveJournalField(app::Workspace &ws, int fieldCount, int field, int to)
{
    const std::vector<int> visible = visibleJournalFields(ws.articleSettings, fieldCount);
    // A hidden field has no visible position to move from, so no write phase starts.
    if (std::find(visible.begin(), visible.end(), field) == visible.end())
        return articles::SharedAccess::Change::Cancelled;
    // The phase may have re-read the settings: the move is made on what it read.
    return articles::SharedAccess::inWritePhase(ws, [&] {
        const std::vector<int> now = visibleJournalFields(ws.articleSettings, fieldCount);
        const auto found = std::find(now.begin(), now.end(), field);
        return found != now.end()
            && moveJournalColumn(ws.articleSettings, fieldCount, int(found - now.begin()), to);
    });
}

articles::SharedAccess::Change showJournalColumns(app::Workspace &ws,
                                                  const std::array<bool, articles::ColumnMap::kSize> &visible)
{
    // An unchanged visibility skips the write phase.
    if (visible == ws.articleSettings.buchspaltevis)
        return articles::SharedAccess::Change::Cancelled;
    return articles::SharedAccess::inWritePhase(ws, [&] {
        ws.articleSettings.buchspaltevis = visible;
        return true;
    });
}

articles::SharedAccess::Change restoreJournalColumns(app::Workspace &ws)
{
    return articles::SharedAccess::inWritePhase(ws, [&] {
        restoreJournalColumns(ws.articleSettings);
        return true;
    });
}

}  // namespace morvane::booking
