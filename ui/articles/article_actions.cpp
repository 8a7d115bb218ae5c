/*
 * Connects the main window's article list, buttons and menu items to the create, edit, duplicate
 * and delete workflow and to a few article-wide settings. The constructor builds the article
 * dialog and its helper dialogs once, restores their stored state and wires the signals. run
 * drives one ArticleEditor per pass: it fills the dialog from the menu check marks, loops on exec
 * until a commit succeeds or the user cancels, then reloads the list and reselects the row.
 * Optional callbacks such as reloadList, saveOptions, bookSelected and groupSumRule are used only
 * when they are set.
 */
#include "ui/articles/article_actions.h"

#include "core/articles/article_links.h"
#include "core/articles/category_lists.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/article_value_forms.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/articles/neuer_artikel_form_ausblenden.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <set>

namespace morvane::ui {

using namespace articles;

// QObject(&form) makes the main window the owner of this object, so it is destroyed along with the
// window.
ArticleActions::ArticleActions(TMainForm &form, const settings::Session &session)
    : QObject(&form), form_(form), ws_(form.workspace()), session_(session), view_(form.articleView()),
      model_(form.articleModel())
{
    setObjectName(QStringLiteral("ArticleActions"));
    dialog_ = new TNeuerArtikelForm(ws_, &form);
    mwstDefaultForm_ = new TMwstDefaultForm(&form);
    // Position and size of the last run; the hiding window keeps its check
    // marks only when confirmed.
    WindowStateStorage::keepState(dialog_);
    WindowStateStorage::keepState(mwstDefaultForm_);
    WindowStateStorage::keepState(dialog_->FreierBarcodeForm);
    WindowStateStorage::keepState(dialog_->BarcodeErsteStellenForm);
    hidingForm_ = new TAusblendenForm(&form);
    // hiddenFields is read straight after restore, so it starts from the last confirmed choice
    // rather than from the dialog's defaults.
    WindowStateStorage::restore(hidingForm_);
    hiddenFields = hidingForm_->hiddenFields();
    // The preset is read from the same per-user file that holds the window states.
    firstFreeColumnPreset = loadFirstFreeColumnPreset(WindowStateStorage::filePath());

    // A button that this build's main window lacks is simply left unconnected.
    auto onClick = [this](const char *name, void (ArticleActions::*handler)()) {
        if (auto *b = form_.findChild<QPushButton *>(QLatin1String(name)))
            connect(b, &QPushButton::clicked, this, handler);
    };
    onClick("NewArtikelBtn", &ArticleActions::NewArtikelBtnClick);
    onClick("EditArtikelBtn", &ArticleActions::EditArtikelBtnClick);
    onClick("DelBtn", &ArticleActions::DelBtnClick);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { EditArtikelBtnClick(); });

    // The menu item and its twin in the list's popup menu.
    const QString duplicate = menuItemName(QStringLiteral("Artikel duplizieren...")).chopped(1);
    for (QAction *a : form_.findChildren<QAction *>()) {
        // toInt() gives 0 for an empty or non-numeric rest. Only names that continue the prefix
        // with a positive number are connected, and the prefix is the generated name minus its
        // last character.
        if (a->objectName().startsWith(duplicate) && a->objectName().mid(duplicate.size()).toInt() > 0)
            connect(a, &QAction::triggered, this, &ArticleActions::Artikelduplizieren1Click);
    }
    // "Zeige Bild..." and "Öffne Link..." of the menu and the list's popup menu.
    auto onTwins = [this](const QString &caption, void (ArticleActions::*handler)()) {
        const QString name = menuItemName(caption).chopped(1);
        for (QAction *a : form_.findChildren<QAction *>()) {
            if (a->objectName().startsWith(name) && a->objectName().mid(name.size()).toInt() > 0)
                connect(a, &QAction::triggered, this, handler);
        }
    };
    onTwins(QStringLiteral("Zeige Bild..."), &ArticleActions::ZeigeBild1Click);
    onTwins(QString::fromUtf8("Öffne Link..."), &ArticleActions::OeffneLink1Click);
    auto onMenu = [this](const char *caption, void (ArticleActions::*handler)()) {
        if (QAction *a = action(caption))
            connect(a, &QAction::triggered, this, handler);
    };
    // Called by the model when a name cell is edited. A row outside the workspace list is refused
    // without touching anything.
    model_->renameRow = [this](int row, const QString &name) {
        if (row < 0 || row >= int(ws_.articles.size()))
            return false;
        const EditResult renamed = renameArticle(ws_, session_, ArticleIdentity::of(ws_.articles, row), name);
        // The write phase may have re-read the list; the view is rebuilt once
        // the editor has closed.
        QMetaObject::invokeMethod(this, [this] { reload(); }, Qt::QueuedConnection);
        // Only a Saved result tells the model the edit was taken. Every other result, including a
        // refusal, returns false.
        return renamed == EditResult::Saved;
    };
    onMenu("MwSt. Satz voreinstellen...", &ArticleActions::MwStStartvoreinstellen1Click);
    onMenu("MwSt für alle Artikel setzen...", &ArticleActions::MwStfralleArtikelsetzen1Click);
    onMenu("Spalten unter \"Artikel bearbeiten\" ausblenden...",
           &ArticleActions::SpaltenunterArtikelbearbeitenausblenden1Click);
    onMenu("Inhalt der 1. freien Spalte für neue Artikel voreinstellen...",
           &ArticleActions::InhaltderfreienSpaltefrneueArtikelvoreinstellen1Click);
}

ArticleActions::~ArticleActions() = default;

// Looks a menu item up by the object name generated from its UTF-8 caption. Each caller here
// treats a nullptr, an item this build lacks, as unchecked or not present.
QAction *ArticleActions::action(const char *caption) const
{
    return form_.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
}

// If both barcode items are checked, EAN8 wins. With neither checked, barcodePreset keeps its
// default value.
EditingOptions ArticleActions::editingOptions() const
{
    auto checked = [this](const char *caption) {
        const QAction *a = action(caption);
        return a && a->isChecked();
    };
    EditingOptions o;
    if (checked("Freien EAN8 Barcode beim Erstellen eines Artikels vergeben"))
        o.barcodePreset = BarcodePreset::FreeEan8;
    else if (checked("Freien EAN13 Barcode beim Erstellen eines Artikels vergeben"))
        o.barcodePreset = BarcodePreset::FreeEan13;
    o.autoNumberOnCreate = checked("Artikelnummer beim Erstellen eines Artikels automatisch vergeben");
    o.autoNumberOnDuplicate = checked("Artikelnummer beim Duplizieren eines Artikels automatisch vergeben");
    o.firstFreeColumnPreset = firstFreeColumnPreset;
    return o;
}

bool ArticleActions::wholePieces() const
{
    const QAction *a = action("Mengeneingabe nur in ganzen Stück möglich");
    return a && a->isChecked();
}

void ArticleActions::reload()
{
    if (reloadList)
        reloadList();
    else
        model_->reload();
}

// The current index is used when its row is selected. Otherwise the first selected row is used, or
// -1 when nothing is selected, which the click handlers treat as nothing to do.
int ArticleActions::currentRow() const
{
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && view_->selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Out-of-range rows are ignored, so a caller may pass a row that a reload has removed.
// ClearAndSelect with Rows replaces the selection with the whole row.
void ArticleActions::selectRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

// Called before each use of the dialog, so a changed hiding choice or a change in rights shows up
// at once.
void ArticleActions::BlendeSpaltenAus()
{
    dialog_->setHiddenFields(hiddenFields);
    dialog_->setPurchasePriceVisible(settings::Rights(ws_.options, session_).purchasePricesVisible(ekHiddenInDialog()));
}

void ArticleActions::setNameEditing(bool allowed)
{
    model_->nameEditable = allowed;
    // F2 only: a slow second click would open an editor that a scanner's
    // input could then rename the article with.
    view_->setEditTriggers(allowed ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
}

// Refreshes what can change between uses: the category lists, quantity decimals (0 with whole
// pieces, otherwise 2), price decimals (3 when that menu item is checked, otherwise 2) and whether
// a storage place may be free text.
void ArticleActions::prepareDialog()
{
    dialog_->setLists(FuelleKategorienListe(ws_.articles, ws_.options.predefinedStoragePlaces,
                                            supplierEmails ? supplierEmails() : QStringList()));
    dialog_->setQuantityDecimals(wholePieces() ? 0 : 2);
    const QAction *three = action("EK Preise und VK Preise mit 3 Nachkommastellen");
    dialog_->setPriceDecimals(three && three->isChecked() ? 3 : 2);
    const QAction *noFreeText = action("Keinen freien Text als Lagerplatz erlauben");
    dialog_->setStoragePlaceFreeText(!(noFreeText && noFreeText->isChecked()));
    BlendeSpaltenAus();
}

// Each outer pass creates a fresh editor and begins a create, edit or duplicate. Any begin result
// other than Created or Saved ends the run. The inner loop reopens the dialog while the number is
// unconfirmed or the commit fails in a way that can be retried. The button that closed the dialog
// then decides whether to go on to a new article or a neighbouring one, book the article, or stop.
void ArticleActions::run(Start start, int row)
{
    bool sound = true;
    for (;;) {
        ArticleEditor editor(ws_, session_);
        Article draft;
        EditResult begun = EditResult::Cancelled;
        switch (start) {
        case Start::Create: begun = editor.beginCreate(editingOptions(), draft); break;
        case Start::Edit: begun = editor.beginEdit(row, draft); break;
        case Start::Duplicate: begun = editor.beginDuplicate(row, editingOptions(), draft); break;
        }
        if (begun != EditResult::Created && begun != EditResult::Saved)
            return;
        prepareDialog();
        // "Abgang/Zugang buchen" in the dialog saves the article and books it
        // with the main window's quantity and direction.
        const QAction *direct = action("Direkt im \"Artikel bearbeiten\" Fenster buchen können");
        dialog_->setBookingVisible(start == Start::Edit && bookSelected && direct && direct->isChecked());
        // A code handed over by newArticleWith is placed into its field only when creating a new
        // article.
        if (start == Start::Create && !presetCode_.isEmpty())
            draft.setField(presetField_, presetCode_);
        dialog_->setArticle(draft);
        editor.shownAs(dialog_->article());
        // The beep sounds for a fresh start and for save-and-new, but not when stepping to a
        // neighbouring article.
        if (sound)
            QApplication::beep();

        int result = TNeuerArtikelForm::ResultAbbrechen;
        for (;;) {
            result = dialog_->exec();
            if (result == TNeuerArtikelForm::ResultAbbrechen) {
                editor.cancel();
                break;
            }
            draft = dialog_->article();
            // An unconfirmed number reopens the dialog with the user's input left as it is.
            if (!editor.confirmNumber(draft))
                continue;
            const EditResult committed = editor.commit(draft, dialog_->computeExpiry(), groupSumRule ? groupSumRule() : articles::GroupSumRule{});
            // Refused by another workstation's phase or not written: the
            // user's input stays in the dialog for another try.
            if (committed == EditResult::Invalid || committed == EditResult::AccessRefused
                || committed == EditResult::IoError) {
                dialog_->setArticle(draft);
                continue;
            }
            // NothingSelected is treated like a cancel, so none of the follow-up buttons act on
            // it.
            if (committed == EditResult::NothingSelected)
                result = TNeuerArtikelForm::ResultAbbrechen;
            break;
        }
        // The row is read before the reload. A negative value means there is no saved row to
        // select.
        const int saved = editor.row();
        reload();
        if (saved >= 0)
            selectRow(saved);

        if (result == TNeuerArtikelForm::ResultSpeichernUndNeu) {
            start = Start::Create;
            sound = true;
            continue;
        }
        if (result == TNeuerArtikelForm::ResultVorheriger || result == TNeuerArtikelForm::ResultNaechster) {
            const int n = model_->rowCount();
            if (n == 0)
                return;
            const int step = result == TNeuerArtikelForm::ResultNaechster ? 1 : -1;
            // With 10 rows and the saved article at row 9, Next gives clamp(10, 0, 9) = 9, so the
            // last article opens again. Previous from row 0 stays at row 0.
            const int target = std::clamp((saved >= 0 ? saved : currentRow()) + step, 0, n - 1);
            view_->clearSelection();
            selectRow(target);
            start = Start::Edit;
            row = target;
            sound = false;
            continue;
        }
        // A booking only follows an article that was saved and only when a bookSelected handler is
        // installed.
        if (result == TNeuerArtikelForm::ResultBuchen && saved >= 0 && bookSelected)
            bookSelected();
        return;
    }
}

void ArticleActions::NewArtikelBtnClick()
{
    run(Start::Create, -1);
    // After the dialog, focus returns to the article number field when that field is shown.
    if (auto *edit = form_.findChild<QLineEdit *>(QStringLiteral("ArtNrEd")); edit && edit->isVisible())
        edit->setFocus();
}

void ArticleActions::NewArtikelWithBarcode(const QString &code)
{
    newArticleWith(articles::Barcode, code);
}

void ArticleActions::NewArtikelWithNumber(const QString &code)
{
    newArticleWith(articles::ArtikelNr, code);
}

// While the dialog is open for this code, Enter does not press OK. The default button and the
// preset are both reset afterwards, so a later plain create starts without the code.
void ArticleActions::newArticleWith(int field, const QString &code)
{
    presetField_ = field;
    presetCode_ = code;
    dialog_->OKBtn->setDefault(false);
    NewArtikelBtnClick();
    dialog_->OKBtn->setDefault(true);
    presetCode_.clear();
}

void ArticleActions::EditArtikelBtnClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    run(Start::Edit, row);
}

void ArticleActions::Artikelduplizieren1Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    run(Start::Duplicate, row);
}

void ArticleActions::DelBtnClick()
{
    std::vector<int> rows;
    for (const QModelIndex &index : view_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    // The lowest selected row is remembered so the selection lands on the article that moves up
    // into its place. For example, deleting rows 4 and 5 of 6 leaves 4 rows, and row min(4, 3) = 3
    // is selected.
    const int first = *std::min_element(rows.begin(), rows.end());
    const DeleteOutcome out = deleteArticles(ws_, session_, rows, currentRow());
    reload();
    if (out.result == EditResult::Deleted && model_->rowCount() > 0)
        selectRow(std::min(first, model_->rowCount() - 1));
    if (auto *edit = form_.findChild<QLineEdit *>(QStringLiteral("ArtNrEd")); edit && edit->isVisible())
        edit->setFocus();
}

// The rate is written into the options only when the dialog is accepted. The caller decides
// whether to save them.
bool ArticleActions::editDefaultVat()
{
    mwstDefaultForm_->setRate(ws_.options.defaultVat);
    if (mwstDefaultForm_->exec() != QDialog::Accepted)
        return false;
    ws_.options.defaultVat = mwstDefaultForm_->rate();
    return true;
}

void ArticleActions::MwStStartvoreinstellen1Click()
{
    if (editDefaultVat() && saveOptions)
        saveOptions();
}

void ArticleActions::MwStfralleArtikelsetzen1Click()
{
    // The confirmation is asked before the rate dialog. The new rate is rounded to two decimals
    // before it is set on every article.
    if (confirmVatForAll(ws_) && editDefaultVat()) {
        setVatForAll(ws_, base::Decimal::fromDouble(ws_.options.defaultVat).rounded(2));
        reload();
    }
    if (saveOptions)
        saveOptions();
}

void ArticleActions::SpaltenunterArtikelbearbeitenausblenden1Click()
{
    hidingForm_->setHidden(hiddenFields);
    if (hidingForm_->exec() != QDialog::Accepted)
        return;
    hiddenFields = hidingForm_->hiddenFields();
    // Saving only on this confirmed path keeps a cancelled hiding choice out of the file. The
    // dialog and the rights callback then see the new fields.
    WindowStateStorage::save(hidingForm_);
    BlendeSpaltenAus();
    if (rightsChanged)
        rightsChanged();
}

void ArticleActions::InhaltderfreienSpaltefrneueArtikelvoreinstellen1Click()
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        &form_, QString::fromUtf8("Inhalt der 1. freien Spalte für neue Artikel voreinstellen"),
        QStringLiteral("Freie Spalte 1:"), QLineEdit::Normal, firstFreeColumnPreset, &ok);
    // Cancel keeps the old preset, while an accepted empty text clears it.
    if (!ok)
        return;
    firstFreeColumnPreset = text;
    saveFirstFreeColumnPreset(WindowStateStorage::filePath(), text);
}

void ArticleActions::ZeigeBild1Click()
{
    const int row = currentRow();
    // The view row is used directly as an index into ws_.articles, so it is checked against that
    // list as well as against -1.
    if (row < 0 || row >= int(ws_.articles.size()))
        return;
    // Each picture file of the article is opened with the desktop's default program for its type.
    for (const QString &file : pictureFiles(ws_.articles[std::size_t(row)]))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void ArticleActions::OeffneLink1Click()
{
    const int row = currentRow();
    if (row < 0 || row >= int(ws_.articles.size()))
        return;
    // An article without a link gives an empty URL, and nothing is opened.
    if (const QUrl url = webLink(ws_.articles[std::size_t(row)]); !url.isEmpty())
        QDesktopServices::openUrl(url);
}

}  // namespace morvane::ui
