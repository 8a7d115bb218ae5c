/*
 * Provides a two-list overview dialog: a search field and a list of places on top, and below it
 * the articles stored at the selected place. A click on an article reports its workspace article
 * index through selectArticle. PlaceOverviewForm builds the shared layout and search, and each
 * subclass supplies showPlace() and articleRowAt(). TStellPlatzBelForm shows the bins of a
 * PlaceSummary as text rows; TLagerPlatzForm filters the caller's article table model down to the
 * rows on one storage location. Only a selection in the place list counts as a choice, and with
 * none the article list stays empty.
 */
#include "ui/booking/place_overview_form.h"

#include "core/articles/article_numbers.h"
#include "ui/articles/article_table_model.h"
#include "ui/booking/string_table_model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace morvane::ui {

namespace {

// A read-only list that selects single whole rows, has no row numbers and stretches its last
// column to the view width.
QTableView *listView(QWidget *parent, const char *name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

}  // namespace

PlaceOverviewForm::PlaceOverviewForm(app::Workspace &ws, const char *objectName, const QString &caption,
                                     const QString &placeTitle, QWidget *parent)
    : QDialog(parent), ws_(ws)
{
    setObjectName(QLatin1String(objectName));
    i18n::Translator &t = ws.translator;
    setWindowTitle(t.translate(caption));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(t.translate(QStringLiteral("Suchen: Eingabe für Barcode Scanner oder Hand Eingabe:")), this));
    SuchEd = new QLineEdit(this);
    SuchEd->setObjectName(QStringLiteral("SuchEd"));
    auto *search = new QHBoxLayout;
    search->addWidget(SuchEd, 1);
    search->addWidget(new QLabel(t.translate(QStringLiteral("Eingabe mit [Enter]")) + u' '
                                     + t.translate(QStringLiteral("abschließen.")),
                                 this));
    layout->addLayout(search);
    connect(SuchEd, &QLineEdit::returnPressed, this, &PlaceOverviewForm::SuchEdReturn);

    ListView1 = listView(this, "ListView1");
    places_ = new StringTableModel(this);
    // Starts with the translated header and no rows; setPlaces later keeps this header.
    places_->setRows({t.translate(placeTitle)}, {});
    ListView1->setModel(places_);
    // Chosen means selected: the list sets a current row of its own when it
    // takes the focus.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
        // placeNames_.value gives an empty string for a row outside the list.
        showPlace(rows.isEmpty() ? QString() : placeNames_.value(rows.first().row()));
    });
    layout->addWidget(ListView1, 1);
    ListView2 = listView(this, "ListView2");
    // A click, not a selection, drives selectArticle; a row that maps to no article (-1) is
    // ignored, and so is an unset callback.
    connect(ListView2, &QTableView::clicked, this, [this](const QModelIndex &i) {
        const int row = articleRowAt(i.row());
        if (row >= 0 && selectArticle)
            selectArticle(row);
    });
    layout->addWidget(ListView2, 2);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter belongs to the search field, not to OK.
    OKBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    resize(640, 520);
}

void PlaceOverviewForm::setPlaces(const QStringList &places)
{
    // placeNames_ is indexed by list row, so it must keep the same order as the rows built below.
    placeNames_ = places;
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(places.size()));
    for (const QString &p : places)
        rows.push_back({p});
    // Reuses the current header text, so the translated title survives each refill.
    places_->setRows({places_->headerData(0, Qt::Horizontal).toString()}, std::move(rows));
    SuchEd->clear();
    // The search field takes the keys; a focused list would choose its
    // first place by itself.
    SuchEd->setFocus();
}

void PlaceOverviewForm::SuchEdReturn()
{
    // searchEntry gives a row index into the names, or -1; when nothing matches, the typed text
    // stays in the field to be corrected.
    const int row = booking::searchEntry(placeNames_, SuchEd->text());
    if (row < 0)
        return;
    // In single-selection mode setCurrentIndex also selects the row, which fires selectionChanged
    // and so calls showPlace.
    ListView1->setCurrentIndex(places_->index(row, 0));
    SuchEd->clear();
}

// ------------------------------------------------------------------ bins

TStellPlatzBelForm::TStellPlatzBelForm(app::Workspace &ws, QWidget *parent)
    : PlaceOverviewForm(ws, "StellPlatzBelForm", QStringLiteral("Stellplatz Belegung"), QStringLiteral("Stellplatz"),
                        parent)
{
    Menge0Check = new QCheckBox(ws.translator.translate(QStringLiteral("Menge 0 nicht anzeigen")), this);
    Menge0Check->setObjectName(QStringLiteral("Menge0Check"));
    // Index 3 places the check box between ListView1 and ListView2, after the label, the search
    // row and the place list.
    static_cast<QVBoxLayout *>(layout())->insertWidget(3, Menge0Check);
    // Toggling redraws the selected place only; with nothing selected the list stays empty.
    connect(Menge0Check, &QCheckBox::toggled, this, [this] {
        const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            showPlace(placeNames_.value(rows.first().row()));
    });
    articles_ = new StringTableModel(this);
    ListView2->setModel(articles_);
    // Shows the column headers before any summary has been given.
    showPlace(QString());
}

void TStellPlatzBelForm::fill(const booking::PlaceSummary &summary)
{
    // Only a pointer is kept, so the summary must outlive the form or be replaced by another
    // fill().
    summary_ = &summary;
    setPlaces(summary.binNames);
    showPlace(QString());
    // No place is chosen after a refill.
    ListView1->clearSelection();
}

void TStellPlatzBelForm::showPlace(const QString &place)
{
    i18n::Translator &t = ws_.translator;
    std::vector<QStringList> rows;
    // The place is ignored unless a row is selected; Menge0Check's state is passed on to
    // binContents.
    if (summary_ && !ListView1->selectionModel()->selectedRows().isEmpty())
        for (const booking::BinArticle &a : booking::binContents(*summary_, place, Menge0Check->isChecked()))
            rows.push_back({a.article, a.barcode, a.artNo, a.quantity});
    articles_->setRows({t.translate(QStringLiteral("Artikelbezeichnung")), t.translate(QStringLiteral("Barcode")),
                        t.translate(QStringLiteral("Artikel Nr.")), t.translate(QStringLiteral("Menge"))},
                       std::move(rows));
}

// Looks for a workspace article whose name, barcode and article number (compared with checkartnr)
// match the displayed row. The first match wins, so of two articles equal in all three the lower
// index is returned; -1 when none matches.
int TStellPlatzBelForm::articleRowAt(int row) const
{
    if (row < 0 || row >= articles_->rowCount())
        return -1;
    const QStringList &r = articles_->row(row);
    for (std::size_t i = 0; i < ws_.articles.size(); ++i) {
        const articles::Article &a = ws_.articles[i];
        if (a.name == r[0] && a.view(articles::Barcode) == r[1] && articles::checkartnr(a.field(articles::ArtikelNr), r[2]))
            return int(i);
    }
    return -1;
}

// ------------------------------------------------------------- locations

namespace {

// The rows of the article list on one storage location.
class RowsOnLocation final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setRows(const std::vector<int> &rows)
    {
        // Keeps the source rows in a set for lookup; invalidateFilter then runs filterAcceptsRow
        // again over every row.
        rows_ = std::set<int>(rows.begin(), rows.end());
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override { return rows_.count(row) > 0; }

private:
    std::set<int> rows_;
};

}  // namespace

TLagerPlatzForm::TLagerPlatzForm(app::Workspace &ws, ArticleTableModel &articles, QWidget *parent)
    : PlaceOverviewForm(ws, "LagerPlatzForm", QStringLiteral("Lagerplatz Belegung"), QStringLiteral("Lagerplatz"),
                        parent)
{
    // The proxy sits on the caller's model, which must outlive this form.
    rows_ = new RowsOnLocation(this);
    rows_->setSourceModel(&articles);
    ListView2->setModel(rows_);
}

void TLagerPlatzForm::fill()
{
    setPlaces(booking::storageLocations(ws_.articles));
    // An empty set hides every article until a place is selected.
    static_cast<RowsOnLocation *>(rows_)->setRows({});
}

void TLagerPlatzForm::showPlace(const QString &place)
{
    const bool chosen = !ListView1->selectionModel()->selectedRows().isEmpty();
    // rowsOnLocation gives indices into ws_.articles, which filterAcceptsRow compares with the
    // article model's row numbers.
    static_cast<RowsOnLocation *>(rows_)->setRows(chosen ? booking::rowsOnLocation(ws_.articles, place)
                                                         : std::vector<int>());
}

int TLagerPlatzForm::articleRowAt(int row) const
{
    // Maps a proxy row back to its source row, returned as the article index; a row outside the
    // proxy gives an invalid index, whose row() is -1.
    return rows_->mapToSource(rows_->index(row, 0)).row();
}

}  // namespace morvane::ui
