#pragma once

#include "core/articles/column_map.h"

#include <QDialog>

class QListWidget;

namespace morvane::ui {

class ArticleTableModel;

// "Spalten umsortieren...": the titles of list columns 1..39 in display
// order; "Nach oben" and "Nach unten" move the selected one.
class TSortSpalteForm final : public QDialog {
    Q_OBJECT
public:
    // Empty until load() fills it; the main window keeps one and fills it
    // each time it is shown.
    explicit TSortSpalteForm(QWidget *parent);
    TSortSpalteForm(const ArticleTableModel &model, const articles::ColumnMap &spalte, QWidget *parent = nullptr);
    // Any order of titles: `titles` in the order `order` shows them.
    TSortSpalteForm(const QStringList &titles, const articles::ColumnMap &order, QWidget *parent = nullptr);
    void load(const ArticleTableModel &model, const articles::ColumnMap &spalte);
    void load(const QStringList &titles, const articles::ColumnMap &order);
    articles::ColumnMap result() const { return spalte_; }

private:
    void move(int step);

    articles::ColumnMap spalte_;
    QListWidget *ListBox1;
};

}  // namespace morvane::ui
