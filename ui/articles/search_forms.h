#pragma once

#include "core/articles/article_identity.h"
#include "core/articles/article_search.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// "Suchen": the text, the column (entry 0 "Alle Spalten", then the list's
// columns as shown) and whether the field must begin with the text.
class TSearchForm final : public QDialog {
    Q_OBJECT
public:
    TSearchForm(i18n::Translator &translator, QWidget *parent = nullptr);

    // Fills the column choice with message 226 and `columnTitles` (list
    // columns in display order, the name first), keeping the previous
    // choice when it still exists.
    void setColumns(const QStringList &columnTitles);
    articles::SearchQuery query() const;

    QLineEdit *Edit1;
    QComboBox *SpaltenCombo;
    QCheckBox *FieldhastostartCheck;

private:
    i18n::Translator &translator_;
};

// The rows a search found, copied when it ran: the list may be re-read while
// the window is open, so a click finds its article by identity.
class SearchResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Hit {
        articles::Article article;
        articles::ArticleIdentity identity;
        int row = 0;
    };
    void setResults(QStringList titles, std::vector<int> fieldOfColumn, std::vector<Hit> hits);
    const std::vector<Hit> &hits() const { return hits_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList titles_;
    std::vector<int> fieldOfColumn_;  // -1 for the name
    std::vector<Hit> hits_;
};

// "Suchergebnisse".
class TSuchErgebnisseForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSuchErgebnisseForm(QWidget *parent = nullptr);

    SearchResultsModel *model() const { return model_; }

    // A click on a result: the article to show in the list.
    std::function<void(const SearchResultsModel::Hit &)> resultClicked;
    // A double click on a result; the window closes when this returns true.
    std::function<bool(const SearchResultsModel::Hit &)> resultDoubleClicked;
    // "Drucken..." and "CSV Export...": every result.
    std::function<void(const std::vector<SearchResultsModel::Hit> &)> printResults;
    std::function<void(const std::vector<SearchResultsModel::Hit> &)> exportResults;

    QTableView *ResultView;
    QPushButton *DruckenBtn, *CSVExportBtn, *AbbrechenBtn;

private:
    SearchResultsModel *model_;
};

}  // namespace morvane::ui
