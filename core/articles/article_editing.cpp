/*
 * Editing operations on the article list: creating, editing and duplicating through ArticleEditor,
 * plus deleting, renaming and setting VAT for all articles, with helpers for derived fields,
 * expiry dates, free EAN barcodes and the first free column preset. Each change follows one
 * pattern. Rights are checked, `SharedAccess::canwritenow` opens a write phase (during which the
 * list may be re-read), and chosen articles are found again by identity rather than by row. Then
 * the list is changed, `SaveFile` writes it, the old list is restored on failure, `EndWriteMow`
 * closes the phase, and only after that is a protocol line added. An ArticleEditor `begin*` call
 * must come before `commit`, since it sets the mode, the shown article and the preset number that
 * commit compares against.
 */
#include "core/articles/article_editing.h"

#include "core/booking/set_links.h"

#include "core/articles/article_identity.h"
#include "core/articles/article_io.h"
#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"

#include <QSettings>

#include <algorithm>

namespace morvane::articles {

namespace {

void informOwn(app::Workspace &ws, const char *text)
{
    ws.prompter->inform({0, ws.translator.translate(QString::fromUtf8(text)), {}, base::Icon::Error});
}

// The chosen article was renamed or deleted on another workstation since the
// list was last read here.
void informChangedElsewhere(app::Workspace &ws)
{
    ws.prompter->inform({0,
                         ws.translator.translate(QString::fromUtf8(
                             "Der Artikel wurde inzwischen an einem anderen Arbeitsplatz geändert oder gelöscht. "
                             "Die Liste zeigt jetzt den aktuellen Stand.")),
                         {}, base::Icon::Warning});
}

settings::Rights rightsOf(const app::Workspace &ws, const settings::Session &session)
{
    // Rights are built from the current options on every call, so options re-read from the file
    // apply at once.
    return settings::Rights(ws.options, session);
}

// In the section of the window that sets it, as the window state storage names it.
QString firstFreeColumnPresetKey()
{
    return QStringLiteral("SpaltenVoreinstellenForm/Value/FreieSpalte1");
}

}  // namespace

// Either text that does not parse gives "0". Otherwise the product is formatted with two decimals,
// e.g. "3" × "2,50" with a comma separator gives "7,50".
QString productText(const QString &a, const QString &b, const base::FormatSettings &format)
{
    const auto x = base::Decimal::parse(a, format);
    const auto y = base::Decimal::parse(b, format);
    if (!x || !y)
        return QStringLiteral("0");
    return (*x * *y).toFixed(2, format.decimalSeparator);
}

void computeDerivedFields(Article &article, const base::FormatSettings &format)
{
    // Both values come from the article's own fields, so they follow every change to quantity or
    // prices.
    article.setField(Wert, productText(article.field(Menge), article.field(EkPreis), format));
    article.setField(GesamtVk, productText(article.field(Menge), article.field(VkPreis), format));
}

QString expiryFromShelfLife(const QString &days, QDate today, const base::FormatSettings &format)
{
    bool ok = false;
    // Surrounding spaces are allowed. "30" gives the date 30 days after today, and a negative
    // count gives an earlier date. Text that is not a whole number gives an empty result, which
    // clears the expiry field at commit.
    const qint64 n = days.trimmed().toLongLong(&ok);
    // Beyond a few thousand years QDate has no answer worth writing.
    if (!ok || n < -3650000 || n > 3650000)
        return {};
    return format.formatDate(today.addDays(n));
}

QString loadFirstFreeColumnPreset(const QString &iniPath)
{
    // An absent file or key gives an empty string.
    return QSettings(iniPath, QSettings::IniFormat).value(firstFreeColumnPresetKey()).toString();
}

bool saveFirstFreeColumnPreset(const QString &iniPath, const QString &text)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(firstFreeColumnPresetKey(), text);
    ini.sync();
    // True only when sync wrote the file without error.
    return ini.status() == QSettings::NoError;
}

// Returns the list's own spelling when the text matches an entry only case-insensitively, e.g.
// "kg" against {"KG"} gives "KG". The result is empty for empty text, an exact match or no match.
QString caseVariantEntry(const QString &text, const QStringList &list)
{
    if (text.isEmpty() || list.contains(text))
        return {};
    for (const QString &entry : list) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

void informFreeEanProblem(app::Workspace &ws, FreeEan::Status status)
{
    // A Found status, or any other status, shows nothing.
    if (status == FreeEan::Status::InvalidPrefix)
        informOwn(ws, "Die ersten Stellen eines EAN Barcodes dürfen nur Ziffern sein.");
    else if (status == FreeEan::Status::NoRoom)
        informOwn(ws, "Mit diesen ersten Stellen gibt es keinen freien Barcode dieser Länge mehr.");
}

QString nextFreeEan(app::Workspace &ws, EanKind kind, const QString &prefix)
{
    // On any status other than Found, the user is informed and an empty barcode is returned.
    const FreeEan free = findFreeEan(ws.articles, kind, prefix);
    if (free.status != FreeEan::Status::Found) {
        informFreeEanProblem(ws, free.status);
        return {};
    }
    return free.barcode;
}

QString formatNumber(double value, int decimals, const base::FormatSettings &format)
{
    return base::Decimal::fromDouble(value).toFixed(decimals, format.decimalSeparator);
}

// ---------------------------------------------------------------------------

ArticleEditor::ArticleEditor(app::Workspace &ws, const settings::Session &session) : ws_(ws), session_(session) {}

ArticleEditor::~ArticleEditor() = default;

EditResult ArticleEditor::beginCreate(const EditingOptions &options, Article &draft)
{
    // The mode is set before the rights check, so a refused create still leaves the editor in
    // create mode with no row.
    mode_ = Mode::Create;
    row_ = -1;
    if (!rightsOf(ws_, session_).mayChange(settings::RightHinzufuegen))
        return EditResult::NotPermitted;
    draft = Article{};
    draft.setField(Erstellungsdatum, ws_.format.formatDate(ws_.clock.today()));
    draft.setField(FreieSpalte1, options.firstFreeColumnPreset);
    draft.setField(LetzterBenutzer, session_.userName);
    // The default VAT goes through Decimal so it is written with the workspace's decimal
    // separator.
    draft.setField(MwstSatz, base::Decimal::fromDouble(ws_.options.defaultVat).toString(ws_.format.decimalSeparator));
    if (options.barcodePreset == BarcodePreset::FreeEan8)
        draft.setField(Barcode, nextFreeEan(ws_, EanKind::Ean8));
    else if (options.barcodePreset == BarcodePreset::FreeEan13)
        draft.setField(Barcode, nextFreeEan(ws_, EanKind::Ean13));
    presetNumber_.clear();
    // The number is remembered so commit can tell whether another workstation took it meanwhile.
    if (options.autoNumberOnCreate)
        draft.setField(ArtikelNr, presetNumber_ = FreeArticleNumber(ws_.articles));
    // shown_ is the baseline commit compares the draft against.
    shown_ = draft;
    return EditResult::Created;
}

EditResult ArticleEditor::takeRow(int row, int right, Article &draft)
{
    // Returns Saved only as the sign that the row was taken; beginEdit and beginDuplicate turn
    // that into their own results.
    if (!rightsOf(ws_, session_).mayChange(right))
        return EditResult::NotPermitted;
    if (row < 0 || row >= int(ws_.articles.size()))
        return EditResult::NothingSelected;
    // The identity, not the row, lets editedRow find the article again after the list was re-read.
    chosen_ = ArticleIdentity::of(ws_.articles, row);
    draft = ws_.articles[std::size_t(row)];
    // Set in the draft before shown_ is copied, so the edit merge does not count it as a change by
    // the user.
    draft.setField(LetzterBenutzer, session_.userName);
    shown_ = draft;
    presetNumber_.clear();
    return EditResult::Saved;
}

int ArticleEditor::editedRow() const
{
    // -1 when the article was renamed or deleted since it was taken.
    return chosen_.find(ws_.articles);
}

EditResult ArticleEditor::beginEdit(int row, Article &draft)
{
    mode_ = Mode::Edit;
    const EditResult taken = takeRow(row, settings::RightBearbeiten, draft);
    // row_ is -1 whenever the row could not be taken.
    row_ = taken == EditResult::Saved ? row : -1;
    return taken;
}

EditResult ArticleEditor::beginDuplicate(int row, const EditingOptions &options, Article &draft)
{
    mode_ = Mode::Duplicate;
    row_ = -1;
    const EditResult taken = takeRow(row, settings::RightHinzufuegen, draft);
    if (taken != EditResult::Saved)
        return taken;
    if (options.autoNumberOnDuplicate)
        draft.setField(ArtikelNr, presetNumber_ = FreeArticleNumber(ws_.articles));
    shown_ = draft;
    // Created here means only that a draft was prepared; nothing is saved before commit.
    return EditResult::Created;
}

bool ArticleEditor::confirmNumber(const Article &draft)
{
    // The list may have been re-read while the dialog was open.
    const int except = mode_ == Mode::Edit ? editedRow() : -1;
    // In edit mode the edited article itself is excluded, located by identity. When no other
    // article has this number, no question is asked.
    if (findSharedNumber(ws_.articles, draft.field(ArtikelNr), except) < 0)
        return true;
    const base::Answer answer =
        ws_.ask(37, base::Buttons::YesNo, base::Icon::Stop, ws_.translator.message(38));
    // Only Yes accepts an article number another article already has.
    return answer == base::Answer::Yes;
}

EditResult ArticleEditor::commit(Article draft, bool computeExpiry, const GroupSumRule &groupSum)
{
    // An empty name is rejected before the write phase begins.
    if (draft.name.isEmpty())
        return EditResult::Invalid;
    if (!SharedAccess::canwritenow(ws_))
        return EditResult::AccessRefused;

    int row = -1;
    if (mode_ == Mode::Edit) {
        row = editedRow();
        // The article vanished during the phase, so the phase is ended without a save and the
        // editor forgets its row.
        if (row < 0) {
            SharedAccess::EndWriteMow(ws_);
            ws_.prompter->inform({0,
                                  ws_.translator.translate(QString::fromUtf8(
                                      "Der Artikel wurde inzwischen an einem anderen Arbeitsplatz umbenannt oder "
                                      "gelöscht. Ihre Änderungen wurden nicht gespeichert.")),
                                  {}, base::Icon::Warning});
            row_ = -1;
            return EditResult::NothingSelected;
        }
        // Only what the user changed goes into the article as it is now.
        Article merged = ws_.articles[std::size_t(row)];
        if (draft.name != shown_.name)
            merged.name = draft.name;
        // Field by field, only what differs between the draft and shown_ overwrites the current
        // article. If the user changed Menge while another workstation changed VkPreis, both
        // changes survive.
        for (int k = 0; k < kFieldCount; ++k) {
            if (draft.view(k) != shown_.view(k))
                merged.setField(k, draft.field(k));
        }
        merged.setField(LetzterBenutzer, session_.userName);
        draft = std::move(merged);
    } else if (!presetNumber_.isEmpty() && draft.field(ArtikelNr) == presetNumber_
               && findSharedNumber(ws_.articles, presetNumber_) >= 0) {
        // Another workstation took the number given at the start meanwhile.
        draft.setField(ArtikelNr, FreeArticleNumber(ws_.articles));
    }
    // The expiry date is computed before the derived fields and products, from the shelf life as
    // the user left it.
    if (computeExpiry)
        draft.setField(Haltbarkeitsdatum, expiryFromShelfLife(draft.field(Haltbarkeit), ws_.clock.today(), ws_.format));
    // Wert and GesamtVk are recomputed after the merge, so they match the quantity and prices that
    // will be saved.
    computeDerivedFields(draft, ws_.format);
    applyProducts(ws_.options, draft, ws_.format);

    // Work on a copy of the list: a failed save leaves the list as it was.
    ArticleList before = ws_.articles;
    if (mode_ == Mode::Edit) {
        ws_.articles[std::size_t(row)] = draft;
    } else {
        ws_.articles.push_back(draft);
        // A created or duplicated article is appended at the end of the list.
        row = int(ws_.articles.size()) - 1;
    }
    // A duplicate is a copy the user then edited: it is logged as an edit,
    // with the quantity it was saved with.
    const QString line = mode_ == Mode::Create
                             ? ws_.translator.message(258) + u' ' + draft.name
                             : ws_.translator.message(259) + u' ' + draft.name + u' ' + ws_.translator.message(260)
                                   + u' ' + draft.field(Menge);
    // Runs on the list with the draft already in place, given the draft's row.
    applyGroupSum(ws_.articles, groupSum, std::size_t(row), ws_.format);
    // On failure the list is restored and no protocol line is written; the line is added only
    // after a successful save.
    if (SaveFile(ws_) != SaveResult::Saved) {
        ws_.articles = std::move(before);
        SharedAccess::EndWriteMow(ws_);
        return EditResult::IoError;
    }
    // row_ follows the article to its position in the saved list.
    row_ = row;
    ws_.addProtocolLine(line);
    SharedAccess::EndWriteMow(ws_);
    // Both Create and Duplicate report Created.
    return mode_ == Mode::Edit ? EditResult::Saved : EditResult::Created;
}

// ---------------------------------------------------------------------------

DeleteOutcome deleteArticles(app::Workspace &ws, const settings::Session &session, std::vector<int> rows,
                             int currentRow)
{
    DeleteOutcome out;
    if (!settings::Rights(ws.options, session).mayChange(settings::RightLoeschen)) {
        out.result = EditResult::NotPermitted;
        return out;
    }
    const int n = int(ws.articles.size());
    // Rows are sorted, duplicates removed and out-of-range rows dropped, e.g. {5, 2, 5, -1} with 4
    // articles becomes {2}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [n](int r) { return r < 0 || r >= n; });
    if (rows.empty()) {
        out.result = EditResult::NothingSelected;
        return out;
    }
    // The row whose name the question shows must be one of the chosen rows; otherwise the first
    // chosen row is used.
    if (currentRow < 0 || currentRow >= n || !std::binary_search(rows.begin(), rows.end(), currentRow))
        currentRow = rows.front();
    const QString shownName = ws.articles[std::size_t(currentRow)].name;
    // Identities are taken before the question, since the write phase may replace the list.
    const std::vector<ArticleIdentity> chosen = identitiesOf(ws.articles, rows);

    // Asked before the write phase: no other workstation waits on an open
    // question.
    const base::Answer answer = ws.prompter->ask(
        ws.translator.makeMessage(14, base::Icon::Question, ws.translator.message(15), shownName),
        base::Buttons::YesNoCancel);
    if (answer != base::Answer::Yes) {
        out.result = EditResult::Cancelled;
        return out;
    }
    if (!SharedAccess::canwritenow(ws)) {
        out.result = EditResult::AccessRefused;
        return out;
    }

    // The phase may have re-read the list: delete the articles that were
    // chosen, not whatever sits at their rows now. When one of them was
    // renamed or deleted elsewhere meanwhile, nothing is deleted and the user
    // chooses again on the current list.
    const ArticleIdentityIndex index(ws.articles);
    std::vector<bool> drop(ws.articles.size(), false);
    for (const ArticleIdentity &id : chosen) {
        const int at = index.find(id);
        // An identity that is not found, or that resolves to an article already marked, stops the
        // whole deletion: it is all or nothing.
        if (at < 0 || drop[std::size_t(at)]) {
            SharedAccess::EndWriteMow(ws);
            informChangedElsewhere(ws);
            out.result = EditResult::NothingSelected;
            return out;
        }
        drop[std::size_t(at)] = true;
    }
    ArticleList kept;
    kept.reserve(ws.articles.size());
    // The articles that are kept stay in their order, and the numbers of deleted articles are
    // collected for the link cleanup.
    for (std::size_t i = 0; i < ws.articles.size(); ++i) {
        if (drop[i]) {
            ++out.count;
            out.deletedNumbers << ws.articles[i].field(ArtikelNr);
        } else {
            kept.push_back(ws.articles[i]);
        }
    }
    // Moved, not copied: kept is already a separate list, so the old one only needs to survive for
    // a restore.
    ArticleList before = std::move(ws.articles);
    ws.articles = std::move(kept);
    if (SaveFile(ws) != SaveResult::Saved) {
        ws.articles = std::move(before);
        SharedAccess::EndWriteMow(ws);
        out.result = EditResult::IoError;
        // The count and numbers are reset so the caller sees that nothing was deleted.
        out.count = 0;
        out.deletedNumbers.clear();
        return out;
    }
    const QDateTime now = ws.clock.now();
    // The protocol line holds the count, the name shown in the question, and the date and time of
    // deletion.
    ws.addProtocolLine(QString::number(out.count) + u' ' + ws.translator.message(225) + QStringLiteral(" (")
                       + shownName + QStringLiteral(") ") + ws.translator.message(6) + ws.format.formatDate(now.date())
                       + QStringLiteral(" / ") + now.time().toString(QStringLiteral("HH:mm:ss")));
    SharedAccess::EndWriteMow(ws);
    out.result = EditResult::Deleted;
    // Offered only after the phase has ended and the deletion is saved.
    booking::offerLinkCleanup(ws, out.deletedNumbers);
    return out;
}

EditResult renameArticle(app::Workspace &ws, const settings::Session &session, const ArticleIdentity &chosen,
                         const QString &name)
{
    if (!rightsOf(ws, session).mayChange(settings::RightBearbeiten))
        return EditResult::NotPermitted;
    // A name made only of spaces is rejected, but an accepted name is stored as given, spaces
    // included.
    if (name.trimmed().isEmpty())
        return EditResult::Invalid;
    bool gone = false;
    QString line;
    // A false result means nothing to save; gone tells a vanished article apart from an unchanged
    // name.
    const auto change = SharedAccess::inWritePhase(ws, [&] {
        const int at = chosen.find(ws.articles);
        if (at < 0) {
            gone = true;
            return false;
        }
        Article &a = ws.articles[std::size_t(at)];
        // Renaming to the same name saves nothing and ends as Cancelled.
        if (a.name == name)
            return false;
        a.name = name;
        a.setField(LetzterBenutzer, session.userName);
        // Logged in the same form as an edit, with the article's quantity.
        line = ws.translator.message(259) + u' ' + name + u' ' + ws.translator.message(260) + u' ' + a.field(Menge);
        return true;
    });
    switch (change) {
    case SharedAccess::Change::Saved:
        ws.addProtocolLine(line);
        return EditResult::Saved;
    case SharedAccess::Change::Refused: return EditResult::AccessRefused;
    case SharedAccess::Change::IoError: return EditResult::IoError;
    case SharedAccess::Change::Cancelled: break;
    }
    if (gone) {
        informChangedElsewhere(ws);
        return EditResult::NothingSelected;
    }
    return EditResult::Cancelled;
}

bool confirmVatForAll(app::Workspace &ws)
{
    // Only Yes confirms; No and Cancel both give false.
    return ws.ask(79, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(80))
        == base::Answer::Yes;
}

EditResult setVatForAll(app::Workspace &ws, base::Decimal vat)
{
    if (!SharedAccess::canwritenow(ws))
        return EditResult::AccessRefused;
    // The text is built once and the same text is set on every article.
    const QString text = vat.toString(ws.format.decimalSeparator);
    // A copy, because the loop changes the list in place and a failed save must bring it back.
    ArticleList before = ws.articles;
    for (Article &a : ws.articles)
        a.setField(MwstSatz, text);
    const bool saved = SaveFile(ws) == SaveResult::Saved;
    if (!saved)
        ws.articles = std::move(before);
    SharedAccess::EndWriteMow(ws);
    return saved ? EditResult::Saved : EditResult::IoError;
}

}  // namespace morvane::articles
