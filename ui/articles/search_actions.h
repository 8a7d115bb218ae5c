#pragma once

#include "core/articles/article_identity.h"
#include "core/articles/article_search.h"
#include "core/articles/list_calculations.h"

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QTableView;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

class ArticleTableModel;
class TMainForm;
class TSearchForm;
class TSuchErgebnisseForm;
class TProduktBerechnenForm;
class TSummeForm;
class TWerteAddierenForm;
class TWertdesBestandesForm;
class TPreiseAnpassenForm;
class THaltBarPruefForm;
class THaltBarShowForm;

// The main window's search ("Suche", "Weitersuchen"), the calculations of the
// menu "Berechnungen", the batch and expiry functions and "Alle Bestände auf
// 0 setzen". Attached to the menu items by their captions; owns the windows.
class SearchActions final : public QObject {
    Q_OBJECT
public:
    explicit SearchActions(TMainForm &form);
    ~SearchActions() override;

    TSearchForm *SearchForm() const { return searchForm_; }
    TSuchErgebnisseForm *SuchErgebnisseForm() const { return resultsForm_; }
    TProduktBerechnenForm *ProduktBerechnenForm() const { return produktForm_; }
    TSummeForm *SummeForm() const { return summeForm_; }
    TWerteAddierenForm *WerteAddierenForm() const { return werteForm_; }
    TWertdesBestandesForm *WertdesBestandesForm() const { return wertForm_; }
    TPreiseAnpassenForm *PreiseAnpassenForm() const { return preiseForm_; }
    THaltBarPruefForm *HaltBarPruefForm() const { return pruefForm_; }
    THaltBarShowForm *HaltBarShowForm() const { return showForm_; }

    // The "Werte addieren" rule as its window holds it, for booking and the
    // article dialog.
    articles::GroupSumRule groupSumRule() const;

    // While the cash register is open, a click on a search result hands it
    // the first line of the article number.
    std::function<void(const QString &number)> tillInput;
    // A double click adds it to the open cash register at once; true when
    // the till took it.
    std::function<bool(const QString &number)> tillAdd;

    // The scan field in search mode: with "Suchergebnisfenster anzeigen, nicht
    // nur zum 1. Treffer springen" every hit is listed, otherwise the next hit
    // after the selected row is selected.
    void scanSearch(const QString &text);

    void Scuhe1Click();
    void SucheundzeigeAlles();
    void Weitersuchen1Click();
    void ProduktauszweiSpaltenbilden1Click();
    void GesamtsummeauseinerSpaltebilden1Click();
    void GesamtmengeallermarkiertenArtikelberechnen1Click();
    void WerteAddierenClick();
    void WertdesBestandesanzeigen1Click();
    void VerkaufswertallerWarenberechnen1Click();
    void PreisedermarkiertenArtikelanpassen1Click();
    void Chargennrerzeugen1Click();
    void MengeallerChargendesArtikelsanzeigen1Click();
    void GesamtmengenallerChargenindie5freieSpalteeintragen1Click();
    void Haltbarkeitsdatumberechnen1Click();
    void Haltbarkeitsdatenberprfen1Click();
    void PruefeHaltBarkeit();
    void AlleBestndeauf0setzen1Click();
    // At the end of the first show: the expiry check when it is set to run
    // at start.
    void started();

private:
    QAction *action(const QString &caption) const;
    int currentRow() const;
    std::vector<int> selectedRows() const;
    void selectRows(const std::vector<int> &rows, bool add = false);
    // Selects a row, puts it 50 pixels below the top and focuses the list.
    void showRow(int row);
    QStringList fieldTitles() const;
    QStringList displayTitles() const;
    void showResults(const std::vector<int> &hits);
    // The marked rows and the current one, to be found again after a change
    // re-read the list.
    struct Marks {
        std::vector<articles::ArticleIdentity> marked;
        articles::ArticleIdentity current;
    };
    Marks marks() const;
    void reloadKeeping(const Marks &marks);
    void showValues(const QString &title, const QStringList &lines);
    bool showResultsWindow() const;

    TMainForm &form_;
    app::Workspace &ws_;
    QTableView *view_;
    ArticleTableModel *model_;
    articles::SearchQuery lastQuery_;
    articles::ScanSearch scan_;

    TSearchForm *searchForm_;
    TSuchErgebnisseForm *resultsForm_;
    TProduktBerechnenForm *produktForm_;
    TSummeForm *summeForm_;
    TWerteAddierenForm *werteForm_;
    TWertdesBestandesForm *wertForm_;
    TPreiseAnpassenForm *preiseForm_;
    THaltBarPruefForm *pruefForm_;
    THaltBarShowForm *showForm_;
};

}  // namespace morvane::ui
