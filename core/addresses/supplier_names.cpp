/*
 * Fills one article column with supplier company names, lists the distinct supplier emails, and
 * reads the email of the current supplier record. `fill` walks the supplier table once to build an
 * email-to-company map, then changes every article inside a write phase that runs from
 * `canwritenow` to `EndWriteMow`. It saves the list and restores it if the save fails. Both table
 * walks put the table back on its first record when they finish.
 */
#include "core/addresses/supplier_names.h"

#include "core/addresses/address_book.h"
#include "core/addresses/address_fields.h"
#include "core/app/workspace.h"
#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/dbase/dbf_error.h"

#include <QHash>
#include <QSet>

namespace morvane::addresses {

FillResult SupplierNames::fill(app::Workspace &ws, AddressBook &suppliers, int column, const QString &columnCaption)
{
    // Column 0 is the article name and column k (1 to kFieldCount) is field k − 1, so 40 values
    // are accepted.
    if (column < 0 || column > articles::kFieldCount)
        return FillResult::Invalid;
    const base::Answer answer = ws.prompter->ask(
        ws.translator.makeMessage(253, base::Icon::Question, ws.translator.message(254), u' ' + columnCaption),
        base::Buttons::YesNoCancel);
    // No and Cancel both end here as Cancelled, before anything is read or changed.
    if (answer != base::Answer::Yes)
        return FillResult::Cancelled;
    dbase::Table &table = suppliers.table();
    if (!table.isOpen())
        return FillResult::IoError;

    // One walk over the suppliers instead of a filtered search per article:
    // the first record in table order wins, as the search would find it.
    QHash<QString, QString> companies;
    suppliers.clearSearch();
    try {
        for (table.first(); !table.eof(); table.next()) {
            const QString email = addressText(table, AddressField::Email);
            // Duplicate emails keep the company of the first such record. An empty email is a key
            // like any other, so articles without a supplier email get the company of the first
            // supplier record without one.
            if (!companies.contains(email))
                companies.insert(email, addressText(table, AddressField::Company));
        }
        // The loop leaves the table at eof, so the cursor is returned to the first record.
        table.first();
    } catch (const dbase::DbfError &) {
        return FillResult::IoError;
    }

    // A refusal returns before any article is touched. From here on, every path ends the phase
    // with EndWriteMow.
    if (!articles::SharedAccess::canwritenow(ws))
        return FillResult::AccessRefused;
    // The list in memory only changes when the file could be written.
    articles::ArticleList before = ws.articles;
    for (articles::Article &article : ws.articles) {
        // QHash::value gives an empty string for an unknown email, so an article whose supplier
        // email matches no supplier has the chosen column cleared.
        const QString name = companies.value(article.field(articles::LieferantenEmail));
        if (column == 0)
            article.name = name;
        else
            article.setField(column - 1, name);
    }
    // The list is restored on failure, but the phase is ended in both cases.
    const bool saved = articles::SaveFile(ws) == articles::SaveResult::Saved;
    if (!saved)
        ws.articles = std::move(before);
    articles::SharedAccess::EndWriteMow(ws);
    return saved ? FillResult::Filled : FillResult::IoError;
}

QStringList SupplierNames::emails(AddressBook &suppliers)
{
    QStringList out;
    QSet<QString> seen;
    dbase::Table &table = suppliers.table();
    if (!table.isOpen())
        return out;
    try {
        // Only records the table reports as visible are walked, and a record that cannot be
        // reached is skipped.
        for (const std::uint32_t record : table.visibleRecordNumbers()) {
            if (!table.go(record))
                continue;
            const QString email = addressText(table, AddressField::Email);
            // Empty emails are left out, and the set keeps each email once in the order it was
            // first met.
            if (!email.isEmpty() && !seen.contains(email)) {
                seen.insert(email);
                out << email;
            }
        }
        table.first();
    } catch (const dbase::DbfError &) {
    }
    return out;
}

QString SupplierNames::takeOverEmail(app::Workspace &ws, AddressBook &suppliers)
{
    // Reads whatever record the table is positioned on.
    const QString email = addressText(suppliers.table(), AddressField::Email);
    // The empty text is still returned after the message, so callers must check it themselves.
    if (email.isEmpty())
        ws.inform(234, base::Icon::Error);
    return email;
}

}  // namespace morvane::addresses
