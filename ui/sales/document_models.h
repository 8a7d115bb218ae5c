#pragma once

#include "core/articles/article.h"
#include "core/sales/document.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace morvane::ui {

// The lists of the document window read the documents the store holds; a
// refill after every change or reload is one reset.
class DocumentListModel final : public QAbstractTableModel {
public:
    explicit DocumentListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void show(const sales::DocumentFile *file, QString shortDateFormat);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    std::function<QString(const QString &)> translate;

private:
    const sales::DocumentFile *file_ = nullptr;
    QString dateFormat_;
};

class PositionModel final : public QAbstractTableModel {
public:
    explicit PositionModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    // `articleTitles`: the titles of the article columns after the six fixed ones.
    void show(const sales::Document *document, QChar separator, QStringList articleTitles);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    std::function<QString(const QString &)> translate;

private:
    const sales::Document *document_ = nullptr;
    QChar separator_ = u',';
    QStringList articleTitles_;
};

class LocalArticleModel final : public QAbstractTableModel {
public:
    explicit LocalArticleModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void show(const std::vector<sales::LocalArticle> *articles, QChar separator);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    std::function<QString(const QString &)> translate;

private:
    const std::vector<sales::LocalArticle> *articles_ = nullptr;
    QChar separator_ = u',';
};

// The chooser "Artikel auf die Rechnung setzen": one row per warehouse
// article (or local article), decoded only when a row is painted, so that
// 100,000 articles fill at once. A filter keeps a list of row numbers.
class ArticleChooserModel final : public QAbstractTableModel {
public:
    explicit ArticleChooserModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void showArticles(const articles::ArticleList *list, QString unit, QStringList titles);
    void showLocal(const std::vector<sales::LocalArticle> *list, QChar separator);
    // Keeps the rows where some text contains `text` (ASCII letters without
    // regard to case); empty: all rows.
    void filter(const QString &text);
    // The first row whose article number, name or barcode is `text`; -1 when none.
    int findExact(const QString &text) const;
    // The source row (article or local article) of a shown row.
    int sourceRow(int row) const { return row >= 0 && std::size_t(row) < rows_.size() ? rows_[std::size_t(row)] : -1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    std::function<QString(const QString &)> translate;

private:
    QString text(int source, int column) const;
    int sourceCount() const;

    const articles::ArticleList *articles_ = nullptr;
    const std::vector<sales::LocalArticle> *local_ = nullptr;
    QString unit_;
    QStringList titles_;
    QChar separator_ = u',';
    std::vector<int> rows_;
};

}  // namespace morvane::ui
