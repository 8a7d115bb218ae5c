/*
 * Connects the main window's search, calculation, batch, expiry and stock-reset menu items to
 * handlers that run their dialogs on the shared workspace and then update the article table. Rows
 * are tracked by ArticleIdentity wherever the list may be re-read in between. A handler that
 * changes the list takes marks() first, calls the core function, then reloadKeeping() re-reads the
 * list and re-selects the current and marked articles at their new rows. The results window
 * reports clicks and buttons through callbacks set in the constructor, and these also locate hits
 * by identity rather than by their stored row.
 */
#include "ui/articles/search_actions.h"

#include "core/articles/article_numbers.h"
#include "core/articles/batches.h"
#include "core/articles/expiry_check.h"
#include "core/articles/list_changes.h"
#include "core/articles/list_totals.h"
#include "core/articles/text_printout.h"
#include "core/printing/plain_text_printer.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/printer_slots.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/calculation_forms.h"
#include "ui/articles/expiry_forms.h"
#include "ui/articles/search_forms.h"
#include "ui/printing/list_print_actions.h"
#include "ui/printing/print_output.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTableView>

namespace morvane::ui {

using namespace articles;

namespace {

// Caption of a checkable menu item, looked up by caption in showResultsWindow().
const char *const kShowResults = "Suchergebnisfenster anzeigen, nicht nur zum 1. Treffer springen";

// One flag per list row, set for each hit whose identity is still found in list. Hits that are
// gone, or that map beyond size, are skipped rather than marking a wrong row.
std::vector<bool> rowMask(std::size_t size, const std::vector<SearchResultsModel::Hit> &hits,
                          const ArticleList &list)
{
    std::vector<bool> mask(size);
    const ArticleIdentityIndex index(list);
    for (const auto &hit : hits)
        if (const int row = index.find(hit.identity); row >= 0 && std::size_t(row) < size)
            mask[std::size_t(row)] = true;
    return mask;
}

// What the till scans for a result: the first article number, or the barcode
// of an article without one.
QString tillCode(const Article &article)
{
    // Falls back to the barcode only when the first article number is empty.
    const QString number = GetFirstartnr(article.field(ArtikelNr));
    return number.isEmpty() ? article.field(Barcode) : number;
}

}  // namespace

SearchActions::SearchActions(TMainForm &form)
    : QObject(&form), form_(form), ws_(form.workspace()), view_(form.articleView()), model_(form.articleModel())
{
    setObjectName(QStringLiteral("SearchActions"));
    i18n::Translator &tr = ws_.translator;
    searchForm_ = new TSearchForm(tr, &form);
    resultsForm_ = new TSuchErgebnisseForm(&form);
    produktForm_ = new TProduktBerechnenForm(tr, &form);
    summeForm_ = new TSummeForm(tr, &form);
    werteForm_ = new TWerteAddierenForm(tr, &form);
    wertForm_ = new TWertdesBestandesForm(tr, &form);
    preiseForm_ = new TPreiseAnpassenForm(tr, &form);
    pruefForm_ = new THaltBarPruefForm(tr, &form);
    showForm_ = new THaltBarShowForm(tr, &form);

    // Only the prefix check box is restored from the stored values here. The other search settings
    // are set each time the dialog opens.
    const QVariantMap stored = WindowStateStorage::restore(searchForm_);
    searchForm_->FieldhastostartCheck->setChecked(stored.value(QStringLiteral("FieldhastostartCheck")).toBool());
    const QVariantMap rule = WindowStateStorage::restore(werteForm_);
    // The combo boxes get their field titles before setRule receives the stored field indexes.
    werteForm_->setFieldTitles(fieldTitles());
    // A missing key keeps GroupSumRule's own default for the three fields; the two flags default
    // to false.
    GroupSumRule r;
    r.keyField = rule.value(QStringLiteral("KeyCombo"), r.keyField).toInt();
    r.valueField = rule.value(QStringLiteral("ValueCombo"), r.valueField).toInt();
    r.targetField = rule.value(QStringLiteral("TargetCombo"), r.targetField).toInt();
    r.skipEmptyKey = rule.value(QStringLiteral("EmptyCheck"), false).toBool();
    r.enabled = rule.value(QStringLiteral("AddierenCheck"), false).toBool();
    werteForm_->setRule(r);
    pruefForm_->restoreState();

    // The hit is found again by identity because the list may have been re-read since the search.
    // A hit that no longer exists does nothing.
    resultsForm_->resultClicked = [this](const SearchResultsModel::Hit &hit) {
        const int row = hit.identity.find(ws_.articles);
        if (row < 0)
            return;
        showRow(row);
        if (tillInput)
            tillInput(tillCode(ws_.articles[std::size_t(row)]));
    };
    // True only when the article still exists, tillAdd is set and the till accepts the code. The
    // results window closes on true.
    resultsForm_->resultDoubleClicked = [this](const SearchResultsModel::Hit &hit) {
        const int row = hit.identity.find(ws_.articles);
        return row >= 0 && tillAdd && tillAdd(tillCode(ws_.articles[std::size_t(row)]));
    };
    // "Drucken..." and "CSV Export..." work on the marked rows: mark the hits.
    auto markHits = [this](const std::vector<SearchResultsModel::Hit> &hits) {
        const std::vector<bool> mask = rowMask(ws_.articles.size(), hits, ws_.articles);
        std::vector<int> rows;
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (mask[i])
                rows.push_back(int(i));
        selectRows(rows);
        return mask;
    };
    resultsForm_->printResults = [this, markHits](const std::vector<SearchResultsModel::Hit> &hits) {
        const std::vector<bool> mask = markHits(hits);
        // Without a ListPrintActions child the rows are marked but nothing is printed.
        if (auto *printing = form_.findChild<ListPrintActions *>())
            printing->printRows(mask);
    };
    resultsForm_->exportResults = [this, markHits](const std::vector<SearchResultsModel::Hit> &hits) {
        markHits(hits);
        // The export works from the selection just made. It is triggered through its menu action,
        // and nothing is exported when that action is absent.
        if (QAction *exporting = action(QStringLiteral("Markierte Artikel exportieren...")))
            exporting->trigger();
    };
    wertForm_->print = [this](const QStringList &lines) {
        printOn(form_.generalPrinter(), ws_.translator.message(41),
                plainTextPrintout(lines, 5, printing::PlainTextPrinter::defaultFont()), ws_.translator, wertForm_);
    };
    // The printer settings are saved only when the dialog is accepted; on cancel the changes stay
    // in the printer object but are not saved.
    wertForm_->setupPrinter = [this] {
        QPrintDialog dialog(&form_.generalPrinter(), wertForm_);
        if (dialog.exec() == QDialog::Accepted)
            PrinterSlots::save(PrinterSlots::General, form_.generalPrinter());
    };
    showForm_->print = [this](const QString &text) {
        printOn(form_.generalPrinter(), ws_.translator.message(40),
                plainTextPrintout(text.split(u'\n'), 7, printing::PlainTextPrinter::defaultFont()), ws_.translator,
                showForm_);
    };

    // Caption-to-handler table. Both batch-number captions lead to the same handler, and captions
    // with no matching action are skipped silently.
    const std::pair<const char *, void (SearchActions::*)()> items[] = {
        {"Weitersuchen", &SearchActions::Weitersuchen1Click},
        {"Produkt aus zwei Spalten bilden...", &SearchActions::ProduktauszweiSpaltenbilden1Click},
        {"Gesamtsumme aus einer Spalte bilden...", &SearchActions::GesamtsummeauseinerSpaltebilden1Click},
        {"Gesamtmenge aller markierten Artikel berechnen...",
         &SearchActions::GesamtmengeallermarkiertenArtikelberechnen1Click},
        {"Werte (z.B. Menge) von Artikeln mit gleichem Wert in einer Spalte (z.B. Artikelnummer) addieren...",
         &SearchActions::WerteAddierenClick},
        {"Wert des Bestandes anzeigen...", &SearchActions::WertdesBestandesanzeigen1Click},
        {"Verkaufswert aller Waren berechnen...", &SearchActions::VerkaufswertallerWarenberechnen1Click},
        {"Preise der markierten Artikel anpassen...", &SearchActions::PreisedermarkiertenArtikelanpassen1Click},
        {"Chargennummer erzeugen", &SearchActions::Chargennrerzeugen1Click},
        {"Chargennr. erzeugen", &SearchActions::Chargennrerzeugen1Click},
        {"Menge aller Chargen des Artikels anzeigen...", &SearchActions::MengeallerChargendesArtikelsanzeigen1Click},
        {"Gesamtmengen aller Chargen in die 5. freie Spalte eintragen...",
         &SearchActions::GesamtmengenallerChargenindie5freieSpalteeintragen1Click},
        {"Haltbarkeitsdatum berechnen", &SearchActions::Haltbarkeitsdatumberechnen1Click},
        {"Haltbarkeitsdaten überprüfen...", &SearchActions::Haltbarkeitsdatenberprfen1Click},
        {"Alle Bestände auf 0 setzen", &SearchActions::AlleBestndeauf0setzen1Click},
    };
    for (const auto &[caption, handler] : items)
        if (QAction *item = action(QString::fromUtf8(caption)))
            connect(item, &QAction::triggered, this, handler);
    // The search item is found by its object name, not through menuItemName.
    if (auto *search = form.findChild<QAction *>(QStringLiteral("Suche1")))
        connect(search, &QAction::triggered, this, &SearchActions::Scuhe1Click);
}

SearchActions::~SearchActions() = default;

QAction *SearchActions::action(const QString &caption) const
{
    return form_.findChild<QAction *>(menuItemName(caption));
}

// The current index counts only while its row is selected. Otherwise the first entry of
// selectedRows() is used, and -1 means nothing is selected.
int SearchActions::currentRow() const
{
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && view_->selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::vector<int> SearchActions::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : view_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Ascending order, whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Each row becomes one range spanning every column. Without add, the old selection is cleared, so
// an empty list simply deselects everything.
void SearchActions::selectRows(const std::vector<int> &rows, bool add)
{
    QItemSelection selection;
    for (int row : rows)
        selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    view_->selectionModel()->select(selection, (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
                                                   | QItemSelectionModel::Rows);
}

void SearchActions::showRow(int row)
{
    // Out-of-range rows, including -1 from a failed lookup, are ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index, QAbstractItemView::PositionAtTop);
    // A little room above the hit, so the rows before it stay in sight.
    const int rowHeight = std::max(1, view_->rowHeight(row));
    QScrollBar *bar = view_->verticalScrollBar();
    if (view_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        bar->setValue(bar->value() - 50);
    else
        bar->setValue(bar->value() - 50 / rowHeight);
    view_->setFocus();
}

// Titles in field order, not display order. inverseAt(k) gives field k's position among the field
// columns, and the +1 skips model column 0, which shows the name.
QStringList SearchActions::fieldTitles() const
{
    QStringList titles;
    const ColumnMap &spalte = ws_.articleSettings.spalte;
    for (int k = 0; k < kFieldCount; ++k)
        titles << model_->columnTitle(spalte.inverseAt(k) + 1);
    return titles;
}

// All model columns in display order, the name column included.
QStringList SearchActions::displayTitles() const
{
    QStringList titles;
    for (int c = 0; c < model_->columnCount(); ++c)
        titles << model_->columnTitle(c);
    return titles;
}

GroupSumRule SearchActions::groupSumRule() const
{
    return werteForm_->rule();
}

bool SearchActions::showResultsWindow() const
{
    const QAction *option = action(QString::fromUtf8(kShowResults));
    // When the option's menu item is absent, the results window is treated as switched on.
    return !option || option->isChecked();
}

void SearchActions::Scuhe1Click()
{
    // Column titles are refreshed on every open. selectAll lets new typing replace the previous
    // search text.
    searchForm_->setColumns(displayTitles());
    searchForm_->Edit1->selectAll();
    if (searchForm_->exec() != QDialog::Accepted)
        return;
    // The check box state is stored only when the search is confirmed.
    WindowStateStorage::save(searchForm_, {{QStringLiteral("FieldhastostartCheck"),
                                            searchForm_->FieldhastostartCheck->isChecked()}});
    SucheundzeigeAlles();
}

void SearchActions::SucheundzeigeAlles()
{
    // Kept so that Weitersuchen continues with the same query.
    lastQuery_ = searchForm_->query();
    view_->clearSelection();
    showResults(searchAll(ws_.articles, lastQuery_, ws_.articleSettings.spalte));
}

void SearchActions::showResults(const std::vector<int> &hits)
{
    std::vector<int> fieldOfColumn;
    // Column 0 maps to -1, which data() turns into the article name.
    for (int c = 0; c < model_->columnCount(); ++c)
        fieldOfColumn.push_back(c == 0 ? -1 : model_->fieldOfColumn(c));
    QStringList titles = displayTitles();
    // Header of the extra column in which the results model shows each hit's list row.
    titles << QString();
    std::vector<SearchResultsModel::Hit> found;
    found.reserve(hits.size());
    // Identities are computed only when there is a hit. The hit rows must be valid indexes into
    // ws_.articles.
    const std::vector<ArticleIdentity> ids = hits.empty() ? std::vector<ArticleIdentity>{} : identitiesOf(ws_.articles);
    for (int row : hits)
        found.push_back({ws_.articles[std::size_t(row)], ids[std::size_t(row)], row});
    // The model is reset even when nothing was found, so old results disappear; the window is then
    // left as it is.
    resultsForm_->model()->setResults(titles, std::move(fieldOfColumn), std::move(found));
    if (hits.empty())
        return;
    showRow(hits.front());
    if (showResultsWindow()) {
        resultsForm_->show();
        resultsForm_->raise();
    }
}

void SearchActions::Weitersuchen1Click()
{
    // Read before clearSelection, which would otherwise make currentRow() return -1 and restart
    // the search from the top.
    const int from = currentRow();
    view_->clearSelection();
    const int hit = searchNext(ws_.articles, lastQuery_, ws_.articleSettings.spalte, from);
    if (hit >= 0)
        showRow(hit);
}

void SearchActions::scanSearch(const QString &text)
{
    if (showResultsWindow()) {
        view_->clearSelection();
        // A scan searches every column with the query's other defaults.
        SearchQuery all;
        all.text = text;
        showResults(searchAll(ws_.articles, all, ws_.articleSettings.spalte));
        return;
    }
    // currentRow() is read before the selection is cleared, so the scan continues after the
    // selected row.
    const int hit = scan_.next(ws_.articles, ws_.articleSettings.spalte, text, currentRow());
    view_->clearSelection();
    if (hit >= 0)
        showRow(hit);
}

SearchActions::Marks SearchActions::marks() const
{
    Marks m;
    const std::vector<ArticleIdentity> ids = identitiesOf(ws_.articles);
    // Selected rows beyond the identity list are dropped.
    for (int row : selectedRows())
        if (std::size_t(row) < ids.size())
            m.marked.push_back(ids[std::size_t(row)]);
    m.current = ArticleIdentity::of(ws_.articles, currentRow());
    return m;
}

void SearchActions::reloadKeeping(const Marks &m)
{
    form_.reloadArticleList();
    const ArticleIdentityIndex index(ws_.articles);
    // showRow runs first because it clears the selection. The marked rows are then added to it,
    // and articles that no longer exist are left out.
    const int current = m.current.valid ? index.find(m.current) : -1;
    if (current >= 0)
        showRow(current);
    std::vector<int> rows;
    for (const ArticleIdentity &id : m.marked)
        if (const int row = index.find(id); row >= 0)
            rows.push_back(row);
    selectRows(rows, true);
}

void SearchActions::ProduktauszweiSpaltenbilden1Click()
{
    produktForm_->setFieldTitles(fieldTitles());
    // The dialog is loaded from the options on each open; its values go back to the options only
    // on OK.
    produktForm_->load(ws_.options);
    if (produktForm_->exec() != QDialog::Accepted)
        return;
    produktForm_->store(ws_.options);
    const Marks keep = marks();
    applyProductsToAll(ws_);
    reloadKeeping(keep);
}

void SearchActions::showValues(const QString &title, const QStringList &lines)
{
    // The title is changed only for this modal run and restored afterwards; an empty title keeps
    // the dialog's own.
    const QString before = wertForm_->windowTitle();
    if (!title.isEmpty())
        wertForm_->setWindowTitle(title);
    wertForm_->showLines(lines);
    wertForm_->exec();
    wertForm_->setWindowTitle(before);
}

void SearchActions::GesamtsummeauseinerSpaltebilden1Click()
{
    summeForm_->setFieldTitles(fieldTitles());
    if (summeForm_->exec() != QDialog::Accepted)
        return;
    // The same message serves as window title and as the title handed to columnSum.
    const QString title = ws_.translator.message(99);
    showValues(title, columnSum(ws_.articles, summeForm_->field(), title, ws_.format).lines);
}

void SearchActions::GesamtmengeallermarkiertenArtikelberechnen1Click()
{
    ws_.prompter->inform({263, totalQuantityText(ws_, selectedRows()), ws_.translator.message(263),
                          base::Icon::Information});
}

void SearchActions::WerteAddierenClick()
{
    werteForm_->setFieldTitles(fieldTitles());
    if (werteForm_->exec() != QDialog::Accepted)
        return;
    const GroupSumRule r = werteForm_->rule();
    // The settings are stored even when "Addieren" is unchecked; in that case OK only stores them
    // and leaves the list unchanged.
    WindowStateStorage::save(werteForm_, {{QStringLiteral("KeyCombo"), r.keyField},
                                          {QStringLiteral("ValueCombo"), r.valueField},
                                          {QStringLiteral("TargetCombo"), r.targetField},
                                          {QStringLiteral("EmptyCheck"), r.skipEmptyKey},
                                          {QStringLiteral("AddierenCheck"), r.enabled}});
    if (!r.enabled)
        return;
    const Marks keep = marks();
    applyGroupSumsToAll(ws_, r);
    reloadKeeping(keep);
}

void SearchActions::WertdesBestandesanzeigen1Click()
{
    showValues({}, stockValue(ws_, ValueKind::Stock).lines);
}

void SearchActions::VerkaufswertallerWarenberechnen1Click()
{
    showValues({}, stockValue(ws_, ValueKind::Sales).lines);
}

void SearchActions::PreisedermarkiertenArtikelanpassen1Click()
{
    // The marked articles as they are now; the list may be re-read while the
    // window is open.
    const Marks keep = marks();
    if (preiseForm_->exec() != QDialog::Accepted)
        return;
    // Works on the identities taken before the dialog, not on whatever is selected when it closes.
    adjustPrices(ws_, keep.marked, preiseForm_->adjustment());
    reloadKeeping(keep);
}

void SearchActions::Chargennrerzeugen1Click()
{
    // Needs a selected article; without one nothing happens.
    const ArticleIdentity id = ArticleIdentity::of(ws_.articles, currentRow());
    if (!id.valid)
        return;
    int row = id.find(ws_.articles);
    // The row is passed by address. Whatever value it holds after the call is the row shown once
    // the list is re-read.
    createBatchNumber(ws_, id, &row);
    form_.reloadArticleList();
    showRow(row);
}

void SearchActions::MengeallerChargendesArtikelsanzeigen1Click()
{
    const int row = currentRow();
    // Without a selected row no message is shown.
    if (row < 0)
        return;
    ws_.prompter->inform({81, batchTotalText(ws_, row), ws_.translator.message(82), base::Icon::Information});
}

void SearchActions::GesamtmengenallerChargenindie5freieSpalteeintragen1Click()
{
    // Title of the column showing FreieSpalte5, computed the same way as in fieldTitles().
    const QString title = model_->columnTitle(ws_.articleSettings.spalte.inverseAt(FreieSpalte5) + 1);
    const Marks keep = marks();
    // The list is re-read only when the change was not cancelled.
    if (writeBatchTotals(ws_, title) != ListChangeResult::Cancelled)
        reloadKeeping(keep);
}

void SearchActions::Haltbarkeitsdatumberechnen1Click()
{
    const ArticleIdentity id = ArticleIdentity::of(ws_.articles, currentRow());
    if (!id.valid)
        return;
    int row = id.find(ws_.articles);
    // Same sequence as for the batch number: the row passed by address is the one shown after the
    // re-read.
    computeExpiryDate(ws_, id, &row);
    form_.reloadArticleList();
    showRow(row);
}

void SearchActions::Haltbarkeitsdatenberprfen1Click()
{
    // The stored settings are restored on each open, so a cancelled edit does not remain in the
    // dialog; they are saved only on OK.
    pruefForm_->restoreState();
    if (pruefForm_->exec() != QDialog::Accepted)
        return;
    pruefForm_->saveState();
    PruefeHaltBarkeit();
}

void SearchActions::PruefeHaltBarkeit()
{
    const ExpirySettings s = pruefForm_->settings();
    // With colour marking on, the list is coloured and re-read, and no report is shown.
    if (s.markColour) {
        const Marks keep = marks();
        markExpiryColours(ws_);
        reloadKeeping(keep);
        return;
    }
    const QString text = expiryReport(ws_, findExpiry(ws_.articles, ws_.clock.now(), s.warnDays, ws_.format));
    // Nothing is shown when the report text is empty.
    if (text.isEmpty())
        return;
    showForm_->showText(text);
    showForm_->exec();
}

void SearchActions::started()
{
    // The settings live in the dialog, so they are restored before autoCheck is read.
    pruefForm_->restoreState();
    if (pruefForm_->settings().autoCheck)
        PruefeHaltBarkeit();
}

void SearchActions::AlleBestndeauf0setzen1Click()
{
    const Marks keep = marks();
    // The list is re-read only when the reset was not cancelled.
    if (resetAllStock(ws_) != ListChangeResult::Cancelled)
        reloadKeeping(keep);
}

}  // namespace morvane::ui
