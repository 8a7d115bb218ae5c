#pragma once

#include "core/app/workspace.h"
#include "core/booking/place_balances.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace morvane::ui {

class ArticleTableModel;
class StringTableModel;

// The two overviews of places: a search field, the places above, what lies
// on the chosen one below, OK. A click on an article below selects it in the
// main list.
class PlaceOverviewForm : public QDialog {
    Q_OBJECT
public:
    PlaceOverviewForm(app::Workspace &ws, const char *objectName, const QString &caption, const QString &placeTitle,
                      QWidget *parent);

    // Enter in the search field: the first place equal to the text, else the
    // first containing it; the field is emptied when one was found.
    void SuchEdReturn();
    // The article row of the main list to select.
    std::function<void(int row)> selectArticle;

    QLineEdit *SuchEd = nullptr;
    QTableView *ListView1 = nullptr;  // places
    QTableView *ListView2 = nullptr;  // articles
    QPushButton *OKBtn = nullptr;

protected:
    void setPlaces(const QStringList &places);
    virtual void showPlace(const QString &place) = 0;
    virtual int articleRowAt(int row) const = 0;

    app::Workspace &ws_;
    StringTableModel *places_ = nullptr;
    QStringList placeNames_;
};

// "Stellplatz Belegung": the bins of the journal and the articles on each.
class TStellPlatzBelForm final : public PlaceOverviewForm {
    Q_OBJECT
public:
    TStellPlatzBelForm(app::Workspace &ws, QWidget *parent = nullptr);
    void fill(const booking::PlaceSummary &summary);
    QCheckBox *Menge0Check = nullptr;  // "Menge 0 nicht anzeigen"

protected:
    void showPlace(const QString &place) override;
    int articleRowAt(int row) const override;

private:
    const booking::PlaceSummary *summary_ = nullptr;
    StringTableModel *articles_ = nullptr;
};

// "Lagerplatz Belegung": the storage locations of the article list and the
// articles on each, with the columns of the list.
class TLagerPlatzForm final : public PlaceOverviewForm {
    Q_OBJECT
public:
    TLagerPlatzForm(app::Workspace &ws, ArticleTableModel &articles, QWidget *parent = nullptr);
    void fill();

protected:
    void showPlace(const QString &place) override;
    int articleRowAt(int row) const override;

private:
    QSortFilterProxyModel *rows_ = nullptr;
};

}  // namespace morvane::ui
