#include "core/booking/whole_pieces.h"

#include "core/articles/article_identity.h"
#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/base/decimal.h"

namespace morvane::booking {

using articles::SharedAccess;
using base::Decimal;

std::optional<QString> roundedWholePiece(const QString &value, const base::FormatSettings &format)
{
    const auto number = Decimal::parse(value, format);
    if (number && number->isWhole())
        return std::nullopt;
    return number ? number->roundedHalfEven(0).toString(format.decimalSeparator) : QStringLiteral("0");
}

namespace {

// One value to rewrite, decided on the list as it was when asked.
struct Change {
    articles::ArticleIdentity article;
    int field;
    QString before, after;
};

const int kQuantityFields[] = {articles::Menge, articles::Mindestbestand};

// Goes through the list as it is and asks for each value that needs
// rounding; no write phase is open meanwhile. False when the user cancelled:
// `changes` then holds what was decided up to there.
bool decide(app::Workspace &ws, std::vector<Change> &changes)
{
    const articles::ArticleList list = ws.articles;  // a re-read while asking must not move the rows
    const std::vector<articles::ArticleIdentity> ids = articles::identitiesOf(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const articles::Article &a = list[i];
        for (int k : kQuantityFields) {
            const QString &value = a.field(k);
            if (value.trimmed().isEmpty())
                continue;
            const articles::ArticleIdentity &id = ids[i];
            const auto rounded = roundedWholePiece(value, ws.format);
            if (!rounded) {
                const QString whole = Decimal::parse(value, ws.format)->toString(ws.format.decimalSeparator);
                if (whole != value)
                    changes.push_back({id, k, value, whole});
                continue;
            }
            const QString question = value + u' ' + ws.translator.message(190) + *rounded;
            if (ws.prompter->ask(ws.translator.makeMessage(86, base::Icon::Question, a.name, question),
                                 base::Buttons::OkCancel)
                != base::Answer::Ok)
                return false;
            changes.push_back({id, k, value, *rounded});
        }
    }
    return true;
}

// A value that is not yet written as a whole number.
bool anyLeft(const articles::ArticleList &list, const base::FormatSettings &format)
{
    for (const articles::Article &a : list) {
        for (int k : kQuantityFields) {
            const QString &value = a.field(k);
            if (value.trimmed().isEmpty())
                continue;
            if (roundedWholePiece(value, format)
                || Decimal::parse(value, format)->toString(format.decimalSeparator) != value)
                return true;
        }
    }
    return false;
}

}  // namespace

WholePiecesResult switchToWholePieces(app::Workspace &ws)
{
    // Values another workstation saves while the questions are open are
    // asked in a further round; a list that never settles is left alone.
    for (int round = 0; round < 5; ++round) {
        std::vector<Change> changes;
        const bool complete = decide(ws, changes);
        if (!SharedAccess::canwritenow(ws))
            return WholePiecesResult::AccessRefused;
        // The phase may have re-read the list: each answer goes to its
        // article, and only while the value is still the one asked about.
        articles::ArticleList converted = ws.articles;
        const articles::ArticleIdentityIndex index(converted);
        for (const Change &c : changes) {
            const int row = index.find(c.article);
            if (row >= 0 && converted[std::size_t(row)].field(c.field) == c.before)
                converted[std::size_t(row)].setField(c.field, c.after);
        }
        articles::ArticleList before = std::move(ws.articles);
        ws.articles = std::move(converted);
        const bool saved = articles::SaveFile(ws) == articles::SaveResult::Saved;
        if (!saved)
            ws.articles = std::move(before);
        SharedAccess::EndWriteMow(ws);
        if (!saved)
            return WholePiecesResult::IoError;
        if (!complete)
            return WholePiecesResult::Cancelled;
        if (!anyLeft(ws.articles, ws.format))
            return WholePiecesResult::Converted;
    }
    return WholePiecesResult::Cancelled;
}

}  // namespace morvane::booking
