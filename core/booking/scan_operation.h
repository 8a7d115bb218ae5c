#pragma once

#include "core/articles/article_index.h"
#include "core/booking/booking_operation.h"
#include "core/booking/scan_settings.h"
#include "core/settings/users.h"

#include <functional>
#include <optional>
#include <vector>

namespace morvane::booking {

// One entry of "Artikel auswählen": a row and the quantity shown beside it
// (the balance on a scanned storage place; empty otherwise).
struct ArticleChoice {
    int row = -1;
    QString quantity;
};

// What the window does for a scan besides booking. Each may be left empty
// where nobody can do it (morvane-cli, a test): the scan then names the
// case in its result and does nothing more.
struct ScanHooks {
    // "Artikel auswählen" with the entries in list order, the first selected;
    // answers the position of the chosen entry, nullopt on Cancel.
    std::function<std::optional<int>(const std::vector<ArticleChoice> &)> chooseArticle;
    // Selects the row (alone) and scrolls it to the middle of the list.
    std::function<void(int row)> selectRow;
    // The list receives the focus (marking mode).
    std::function<void()> focusList;
    // The article dialog for the row.
    std::function<void(int row)> editArticle;
    // The order e-mail for the row with order quantity 1.
    std::function<void(int row)> orderMail;
    // The scan field used as search field: the text, whether it differs
    // from the last search, and whether all hits are to be shown.
    std::function<void(const QString &text, bool newSearch, bool showAll)> search;
    // The new-article dialog with the code as its barcode (beeps first).
    std::function<void(const QString &code)> newArticle;
    // A user's login code was scanned: the user choice changes to them.
    std::function<void(int userIndex)> switchUser;
};

// The main window's state a scan reads and leaves: the quantity field, the
// direction and the last search text.
struct ScanState {
    base::Decimal quantity = base::Decimal::fromInt(1);
    Direction direction = Direction::Issue;
    QString lastSearch;
};

// Everything one scan works with.
struct ScanContext {
    ScanContext(app::Workspace &workspace, settings::Session &s) : ws(workspace), session(s) {}
    app::Workspace &ws;
    settings::Session &session;
    const settings::UserList *users = nullptr;
    ScanSettings settings;
    BookingOptions bookingOptions;
    PromptSwitches switches;
    PromptMemory *memory = nullptr;
    app::ProcessLauncher *launcher = nullptr;
    QString userName;         // BenutzerCombo
    QString barcodefilename;  // set while a scanner file is read
    // Whether the user may add articles ("Hinzufügen von Produkten möglich").
    bool mayAddArticles() const;
    articles::ArticleIndexCache *index = nullptr;  // none: built for this scan
    ScanHooks hooks;
    ScanState state;
};

enum class ScanOutcome {
    Nothing,          // empty text, or only a quantity suffix
    QuantityRefused,  // the quantity suffix is no bookable quantity (message shown)
    UserSwitched,
    SpecialCode,
    Booked,
    NotBooked,        // the booking was refused, cancelled or failed (see booking)
    Marked,
    ArticleOpened,
    OrderMailOpened,
    Searched,
    ChoiceCancelled,  // several matches, "Artikel auswählen" cancelled
    SeveralMatches,   // several matches and nobody to choose
    NewArticle,       // the new-article dialog was opened
    NotFound,         // unknown code, new articles switched off (message 107)
    NotAllowed,       // unknown code, the user may not add articles: no reaction
    UnknownCode,      // unknown code and no new-article dialog to open
    NoWindow,         // the scan mode needs a window that is not there
    JournalUnreadable,  // a storage place's articles come from the journal, which could not be read (message 13)
};

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Nothing;
    QString code;          // the code after the blank and the suffix were cut
    int row = -1;          // the chosen row
    int matches = 0;       // rows that matched the code
    int specialCode = 0;   // 1..21
    int userIndex = -1;
    BookingOutcome booking;

    bool handled() const
    {
        return outcome != ScanOutcome::QuantityRefused && outcome != ScanOutcome::NotBooked
               && outcome != ScanOutcome::ChoiceCancelled && outcome != ScanOutcome::SeveralMatches
               && outcome != ScanOutcome::NotFound && outcome != ScanOutcome::NotAllowed
               && outcome != ScanOutcome::NoWindow && outcome != ScanOutcome::NewArticle
               && outcome != ScanOutcome::UnknownCode && outcome != ScanOutcome::JournalUnreadable;
    }
};

// Whether a key ends the scan field's input: Enter always, the space bar
// unless "Leertaste nicht zum Abschluss der Eingabe verwenden" is on.
bool endsScanInput(bool enter, bool space, const ScanOptions &options);

// A scan with "Menge beim Barcode nach einem Komma mit übergeben": the code
// before the last comma and the whole number after it as the quantity. A
// suffix that is no whole number leaves the quantity as it is; a whole
// number that is no bookable quantity is refused (message shown).
struct CommaQuantity {
    QString code;
    std::optional<base::Decimal> quantity;
    bool refused = false;
};
CommaQuantity splitCommaQuantity(app::Workspace &ws, const QString &text, const BookingOptions &options);

// The scan field's text ended with Enter: a quantity suffix, a login code,
// a special code, an article code (booked, marked, opened, ordered or
// searched by the scan mode), a storage place, or an unknown code. Changes
// ctx.state as the window's fields change; a quantity the second barcode
// set for this scan is given back on every way out.
ScanResult ArtNrEdKeyDown(ScanContext &ctx, const QString &fieldText);

// An unknown code (r.code): nothing without the right to add articles,
// message 107 when new articles are switched off, else the new-article
// hook. Every window that scans answers an unknown code this way.
ScanResult unknownCode(ScanContext &ctx, ScanResult r);

// The scan field of "Artikel auswählen": the first entry whose "Artikel Nr."
// has the code as a line or whose "Barcode" equals it; -1 when none.
int findChoice(const articles::ArticleList &list, const std::vector<ArticleChoice> &entries, const QString &code);

// A short line for a person: what the scan did.
QString describeScan(app::Workspace &ws, const ScanResult &result);

}  // namespace morvane::booking
