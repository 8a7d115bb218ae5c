#pragma once

#include "core/app/workspace.h"
#include "core/articles/article_identity.h"
#include "core/articles/free_ean.h"
#include "core/articles/list_calculations.h"
#include "core/base/decimal.h"
#include "core/settings/rights.h"

#include <optional>
#include <vector>

namespace morvane::articles {

// "Barcode beim Artikel Erstellen nicht vorausfüllen" / "Freien EAN8 ..." /
// "Freien EAN13 Barcode beim Erstellen eines Artikels vergeben".
enum class BarcodePreset { None, FreeEan8, FreeEan13 };

// The menu check marks and settings that shape creating and editing.
struct EditingOptions {
    BarcodePreset barcodePreset = BarcodePreset::None;
    bool autoNumberOnCreate = false;     // "Artikelnummer beim Erstellen ... automatisch vergeben"
    bool autoNumberOnDuplicate = false;  // "Artikelnummer beim Duplizieren ... automatisch vergeben"
    QString firstFreeColumnPreset;       // "Inhalt der 1. freien Spalte für neue Artikel voreinstellen..."
};

// The preset of the first free column belongs to the person who types new
// articles, like the check marks above: it is kept in the per-user window
// state file (`iniPath`), not in the data folder, whose files other
// workstations and older versions read byte for byte.
QString loadFirstFreeColumnPreset(const QString &iniPath);
bool saveFirstFreeColumnPreset(const QString &iniPath, const QString &text);

enum class EditResult {
    Created,
    Saved,
    Deleted,
    Cancelled,
    AccessRefused,    // the write phase was refused (another workstation)
    NotPermitted,     // the rights forbid it
    NothingSelected,  // no row, or the row vanished when the list was re-read
    Invalid,          // an article without a name
    IoError,          // the article file could not be written
};

// "Wert" and "Gesamt-VK": Menge × EK Preis and Menge × VK Preis with two
// decimals, "0" when a value is not a number.
QString productText(const QString &a, const QString &b, const base::FormatSettings &format);
void computeDerivedFields(Article &article, const base::FormatSettings &format);
// "Haltbarkeitsdatum aus aktuellem Datum + Haltbarkeit errechnen": today plus
// the shelf life in days; empty when the days are not a whole number.
QString expiryFromShelfLife(const QString &days, QDate today, const base::FormatSettings &format);

// The entry of `list` that equals `text` apart from upper and lower case,
// when `text` is not already exactly one of them; empty otherwise.
QString caseVariantEntry(const QString &text, const QStringList &list);

// Shows the message for a free-EAN search that found no code.
void informFreeEanProblem(app::Workspace &ws, FreeEan::Status status);

// One create, edit or duplicate, from filling the draft to saving it. The
// dialog runs on the draft with no marker held; only commit takes the write
// phase, finds the article again by its identity, applies the user's changes
// to the list as it is then, saves and ends the phase.
class ArticleEditor {
public:
    enum class Mode { Create, Edit, Duplicate };

    ArticleEditor(app::Workspace &ws, const settings::Session &session);
    ~ArticleEditor();
    ArticleEditor(const ArticleEditor &) = delete;
    ArticleEditor &operator=(const ArticleEditor &) = delete;

    // Fills the draft of a new article: creation date, first free column,
    // user, default VAT, free barcode and number as configured.
    EditResult beginCreate(const EditingOptions &options, Article &draft);
    // The article in `row` of the list as shown. The user who edits is
    // recorded as "Letzter Benutzer".
    EditResult beginEdit(int row, Article &draft);
    // A copy of `row` to be edited and then appended.
    EditResult beginDuplicate(int row, const EditingOptions &options, Article &draft);

    // The draft as the dialog shows it before the user types: a field counts
    // as changed by the user only when it differs from this. (A dialog writes
    // numbers with its own decimals, "5" comes back as "5,00".)
    void shownAs(const Article &asShown) { shown_ = asShown; }

    // With a number that another article already uses, asks message 37; false
    // when the user answers No (the dialog shows again).
    bool confirmNumber(const Article &draft);

    // Takes the write phase (the list is re-read when another workstation
    // saved meanwhile) and appends (create, duplicate) or writes back (edit):
    // an edit changes only the fields the user changed in the dialog, so a
    // booking or change made elsewhere while the dialog was open is kept.
    // Applies the enabled column products and the "Werte addieren" group,
    // adds the protocol line, saves, ends the phase. When the edited article
    // was renamed or deleted elsewhere meanwhile, nothing is saved and the
    // user is told so after the phase ended (NothingSelected). AccessRefused
    // and IoError leave the draft to the dialog for another try.
    // computeExpiry: the compute box was on.
    EditResult commit(Article draft, bool computeExpiry, const GroupSumRule &groupSum = {});
    // Nothing changes.
    void cancel() {}

    Mode mode() const { return mode_; }
    // The row of the article after commit (or the row being edited).
    int row() const { return row_; }

private:
    // Rights and the row: the start of editing and duplicating.
    EditResult takeRow(int row, int right, Article &draft);
    // The edited article in the list as it is now; -1 when it is gone.
    int editedRow() const;

    app::Workspace &ws_;
    const settings::Session &session_;
    Mode mode_ = Mode::Create;
    int row_ = -1;
    ArticleIdentity chosen_;  // the edited article
    Article shown_;           // the draft as the dialog got it
    QString presetNumber_;    // a free number given at the start
};

// A free EAN of the given kind for the barcode field; informs and answers
// empty when there is none.
QString nextFreeEan(app::Workspace &ws, EanKind kind, const QString &prefix = {});

struct DeleteOutcome {
    EditResult result = EditResult::Cancelled;
    int count = 0;
    QStringList deletedNumbers;  // "Artikel Nr." of the deleted articles
};

// Deletes the given rows after message 14 naming the article in `currentRow`.
// One protocol line with the count, then one save.
DeleteOutcome deleteArticles(app::Workspace &ws, const settings::Session &session, std::vector<int> rows,
                             int currentRow);

// Renames the chosen article where the list shows its name (the list's
// in-place editing): found again in the write phase, logged as an edit.
EditResult renameArticle(app::Workspace &ws, const settings::Session &session, const ArticleIdentity &chosen,
                         const QString &name);

// "MwSt für alle Artikel setzen...": the question first (true = Yes).
bool confirmVatForAll(app::Workspace &ws);
EditResult setVatForAll(app::Workspace &ws, base::Decimal vat);

// A quantity or price as the dialog writes it: fixed decimals with the
// workstation's separator.
QString formatNumber(double value, int decimals, const base::FormatSettings &format);

}  // namespace morvane::articles
