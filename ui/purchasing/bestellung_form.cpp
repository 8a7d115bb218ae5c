/*
 * Shows the order journal in a read-only grid with a text filter, a date filter and a sort choice,
 * plus CSV export and undo of a single order. refresh() reads the whole journal into all_ on every
 * show and after an undo. Each filter or sort action updates filter_ and replaces the model's rows
 * with purchasing::filteredOrders over all_, so filters combine without reading the journal again.
 * The grid's column widths are applied from columnWidths on show and written back to it on hide.
 */
#include "ui/purchasing/bestellung_form.h"

#include "core/purchasing/orders.h"
#include "ui/i18n/component_translator.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

// One header title per order field name, translated once when the model is built.
OrderJournalModel::OrderJournalModel(i18n::Translator &translator, QObject *parent) : QAbstractTableModel(parent)
{
    for (const QString &name : purchasing::orderFieldNames())
        titles_ << translator.translate(name);
}

void OrderJournalModel::setOrders(std::vector<purchasing::StoredOrder> orders)
{
    beginResetModel();
    orders_ = std::move(orders);
    endResetModel();
}

int OrderJournalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(orders_.size());
}

int OrderJournalModel::columnCount(const QModelIndex &parent) const
{
    // The column count is fixed at kOrderFieldCount, whatever the rows hold.
    return parent.isValid() ? 0 : purchasing::kOrderFieldCount;
}

QVariant OrderJournalModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(orders_.size()))
        return {};
    // The column indexes record directly, so each record must hold at least kOrderFieldCount
    // values.
    return orders_[std::size_t(index.row())].record[std::size_t(index.column())];
}

QVariant OrderJournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and columns without a title fall back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.at(section);
}

TBestellungForm::TBestellungForm(app::Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws)
{
    setObjectName(QStringLiteral("BestellungForm"));
    setWindowTitle(QStringLiteral("Bestellungen"));
    // Buttons are made non-auto-default so that focusing one does not make it the dialog's default
    // button for Enter.
    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    FilterEd = new QLineEdit(this);
    FilterEd->setObjectName(QStringLiteral("FilterEd"));
    FilternBtn = button("FilternBtn", "Filtern");
    // The date range starts as the month up to today, taken from the workspace clock.
    VonDateEd = new QDateEdit(ws.clock.today().addMonths(-1), this);
    VonDateEd->setObjectName(QStringLiteral("VonDateEd"));
    BisDateEd = new QDateEdit(ws.clock.today(), this);
    BisDateEd->setObjectName(QStringLiteral("BisDateEd"));
    for (QDateEdit *d : {VonDateEd, BisDateEd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(ws.format.shortDateFormat);
    }
    DatumFilternBtn = button("DatumFilternBtn", "Datum Filtern");
    FilterEntfernenBtn = button("FilterEntfernenBtn", "Filter entfernen");
    ExportBtn = button("ExportBtn", "Bestellungen als CSV Datei exportieren...");
    UndoBtn = button("UndoBtn", "Markierte Bestellung rückgängig machen...");
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new OrderJournalModel(ws.translator, this);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected until "Ganze Zeile markieren" switches the grid to whole rows.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The grid always shows the table's order of fields.
    DBGrid1->horizontalHeader()->setSectionsMovable(false);

    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("Datei"));
    QAction *exportItem = file->addAction(QStringLiteral("Bestellungen als CSV Datei exportieren..."));
    connect(exportItem, &QAction::triggered, this, &TBestellungForm::ExportBtnClick);
    QMenu *sort = menu->addMenu(QStringLiteral("Sortieren"));
    SortArticleAction = sort->addAction(QStringLiteral("Sortieren nach Artikel"));
    SortArticleAction->setObjectName(QStringLiteral("SortierennachArtikel1"));
    UnsortedAction = sort->addAction(QStringLiteral("Unsortiert"));
    UnsortedAction->setObjectName(QStringLiteral("Unsortiert1"));
    for (QAction *a : {SortArticleAction, UnsortedAction})
        a->setCheckable(true);
    UnsortedAction->setChecked(true);
    QMenu *view = menu->addMenu(QStringLiteral("Ansicht"));
    WholeRowAction = view->addAction(QStringLiteral("Ganze Zeile markieren"));
    WholeRowAction->setObjectName(QStringLiteral("GanzeZeilemarkieren1"));
    WholeRowAction->setCheckable(true);

    auto *controls = new QGridLayout;
    controls->addWidget(new QLabel(QStringLiteral("Filter:"), this), 0, 0);
    controls->addWidget(FilterEd, 0, 1, 1, 3);
    controls->addWidget(FilternBtn, 0, 4);
    controls->addWidget(new QLabel(QStringLiteral("Datum filtern von:"), this), 1, 0);
    controls->addWidget(VonDateEd, 1, 1);
    controls->addWidget(new QLabel(QStringLiteral("bis:"), this), 1, 2);
    controls->addWidget(BisDateEd, 1, 3);
    controls->addWidget(DatumFilternBtn, 1, 4);
    controls->addWidget(FilterEntfernenBtn, 0, 5);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ExportBtn);
    bottom->addStretch();
    bottom->addWidget(UndoBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(controls);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    resize(900, 500);

    connect(FilternBtn, &QPushButton::clicked, this, &TBestellungForm::FilternBtnClick);
    connect(DatumFilternBtn, &QPushButton::clicked, this, &TBestellungForm::DatumFilternBtnClick);
    connect(FilterEntfernenBtn, &QPushButton::clicked, this, &TBestellungForm::FilterEntfernenBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TBestellungForm::ExportBtnClick);
    connect(UndoBtn, &QPushButton::clicked, this, &TBestellungForm::UndoBtnClick);
    // The two sort actions are kept mutually exclusive by hand. Each keeps the current filters and
    // only reorders the rows already read.
    connect(SortArticleAction, &QAction::triggered, this, [this] {
        filter_.sortByArticle = true;
        SortArticleAction->setChecked(true);
        UnsortedAction->setChecked(false);
        model_->setOrders(purchasing::filteredOrders(all_, filter_, ws_.format));
    });
    connect(UnsortedAction, &QAction::triggered, this, [this] {
        filter_.sortByArticle = false;
        SortArticleAction->setChecked(false);
        UnsortedAction->setChecked(true);
        model_->setOrders(purchasing::filteredOrders(all_, filter_, ws_.format));
    });
    connect(WholeRowAction, &QAction::toggled, this, [this](bool on) {
        DBGrid1->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    });
    TranslateComponents(this, ws.translator);
}

void TBestellungForm::refresh()
{
    all_ = purchasing::readOrderJournal(ws_);
    // The current filter is reapplied to the freshly read journal.
    model_->setOrders(purchasing::filteredOrders(all_, filter_, ws_.format));
}

void TBestellungForm::FilternBtnClick()
{
    // Only the text is updated; a date filter set earlier stays active.
    filter_.text = FilterEd->text();
    model_->setOrders(purchasing::filteredOrders(all_, filter_, ws_.format));
}

void TBestellungForm::DatumFilternBtnClick()
{
    // The edit's text is taken as well, so the date range and the text filter act together.
    filter_.text = FilterEd->text();
    filter_.byDate = true;
    filter_.from = VonDateEd->date();
    filter_.to = BisDateEd->date();
    model_->setOrders(purchasing::filteredOrders(all_, filter_, ws_.format));
}

void TBestellungForm::FilterEntfernenBtnClick()
{
    // Removes both the text and the date filter; the sort order is kept.
    FilterEd->clear();
    filter_.text.clear();
    filter_.byDate = false;
    model_->setOrders(purchasing::filteredOrders(all_, filter_, ws_.format));
}

void TBestellungForm::ExportBtnClick()
{
    const QString path = QFileDialog::getSaveFileName(this, ws_.translator.translate(
        QStringLiteral("Bestellungen als CSV Datei exportieren...")), QString(), QStringLiteral("CSV (*.csv);;* (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // Exports model_->orders(), which are the filtered and sorted rows as shown, not the whole
    // journal. On failure the path is appended to the workspace message.
    if (!purchasing::writeOrdersCsv(path, model_->orders(), csvSeparator, csvFieldNames))
        ws_.inform(12, base::Icon::Error, {}, QStringLiteral(" (") + path + u')');
}

void TBestellungForm::UndoBtnClick()
{
    const QModelIndex current = DBGrid1->currentIndex();
    // Does nothing without a current cell or when the row is no longer in the model.
    if (!current.isValid() || current.row() >= int(model_->orders().size()))
        return;
    // The record's values, not its row: the journal is read again below.
    const purchasing::OrderRecord record = model_->orders()[std::size_t(current.row())].record;
    int row = -1;
    // row stays -1 unless undoOrder sets it, and that value is what articlesChanged receives.
    // userName and articlesChanged are both optional callbacks.
    const purchasing::UndoResult result =
        purchasing::undoOrder(ws_, record, userName ? userName() : QString(), &row);
    // The journal is reread and listeners are told only when the undo actually happened.
    if (result == purchasing::UndoResult::Undone) {
        refresh();
        if (articlesChanged)
            articlesChanged(row);
    }
}

void TBestellungForm::showEvent(QShowEvent *event)
{
    // Rereading on every show picks up orders written while the dialog was hidden.
    refresh();
    // Stops at whichever is shorter, the stored widths or the field count, so a short or empty
    // list leaves the remaining columns at their default widths.
    for (int i = 0; i < columnWidths.size() && i < purchasing::kOrderFieldCount; ++i)
        DBGrid1->setColumnWidth(i, columnWidths.at(i));
    QDialog::showEvent(event);
}

void TBestellungForm::hideEvent(QHideEvent *event)
{
    // Cleared and refilled, so after a hide the list always holds exactly kOrderFieldCount widths.
    columnWidths.clear();
    for (int i = 0; i < purchasing::kOrderFieldCount; ++i)
        columnWidths << DBGrid1->columnWidth(i);
    QDialog::hideEvent(event);
}

}  // namespace morvane::ui
