/*
 * Shows the booking journal table in a grid through a TableModel wrapped in a proxy that
 * translates field names into column titles. The window owns the dbase::Table. reopen opens it and
 * reapplies the current filter and order. reload refreshes the model and then reapplies hidden
 * columns, column order and widths from the stored journal column settings. Hiding the window
 * closes the table again. widths_ keeps each field's width while the program runs. The arranging_
 * flag marks header changes the code makes itself, so header signals fired during reloads or
 * rearranging are not taken as the user's own edits. Undo, label printing, export and the printout
 * all read the same table, either at the marked row or in a full walk.
 */
#include "ui/booking/buchung_form.h"

#include "core/articles/shared_access.h"
#include "core/dbase/dbf_error.h"
#include "ui/app/window_state.h"
#include "ui/booking/buch_spalten_ausblenden_form.h"
#include "ui/booking/kommando_form.h"
#include "ui/booking/buchungen_form.h"
#include "ui/dbase/table_model.h"
#include "ui/i18n/component_translator.h"

#include <QActionGroup>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

using booking::JournalOrder;

// Column titles are the stored field names passed through the dictionary.
class JournalHeaderModel final : public QIdentityProxyModel {
public:
    // Both references point at objects the journal window owns or reaches through its workspace,
    // so they live as long as the window.
    JournalHeaderModel(dbase::Table &table, i18n::Translator &translator, QObject *parent)
        : QIdentityProxyModel(parent), table_(table), translator_(translator)
    {
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers, other roles, a closed table and sections past the field count all fall
        // back to the source model's header.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !table_.isOpen()
            || section >= table_.fieldCount())
            return QIdentityProxyModel::headerData(section, orientation, role);
        return translator_.translate(table_.field(section).name);
    }

private:
    dbase::Table &table_;
    i18n::Translator &translator_;
};

// Also used by the print settings window, so its buttons get object names the same way.
QPushButton *namedButton(QWidget *parent, const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

namespace {

QAction *menuItem(QMenu *menu, const char *caption, const char *name)
{
    QAction *a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

}  // namespace

// The models must exist before buildLayout, which sets the proxy on the grid. Translation and
// state restore come after the widgets exist, because both work on the named children.
TBuchungForm::TBuchungForm(app::Workspace &ws, QPrinter &printer, QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer)
{
    setObjectName(QStringLiteral("BuchungForm"));
    setWindowTitle(QStringLiteral("Buchungen"));
    model_ = new dbase::TableModel(&table_, this);
    titles_ = new JournalHeaderModel(table_, ws_.translator, this);
    titles_->setSourceModel(model_);
    kommando_ = new TKommandoForm(ws_, this);
    buildLayout();
    TranslateComponents(this, ws_.translator);
    WindowStateStorage::restore(this);
    // The stored check mark of "Sortieren" is the order the grid opens in.
    order_ = NachArtikel1->isChecked()        ? JournalOrder::ByArticle
             : NachKostenstelle1->isChecked() ? JournalOrder::ByCostCentre
                                              : JournalOrder::Unsorted;
    // Applied explicitly because the toggled handler only runs when the check state changes, and a
    // restored state equal to the default sends no signal.
    DBGrid1->setSelectionBehavior(GanzeZeile1->isChecked() ? QAbstractItemView::SelectRows
                                                           : QAbstractItemView::SelectItems);
    // Made after this window was translated and restored: each does its own.
    print_ = new TBuchungenForm(ws_, printer_, this);
    // Created with no titles; SpaltenAusblenden1Click loads the current field names each time
    // before it shows the dialog.
    columns_ = new TBuchSpaltenAusblendenForm({}, ws_.articleSettings.buchspaltevis, ws_.translator, this);
}

TBuchungForm::~TBuchungForm()
{
    // The grid must let go of the table before the table goes.
    DBGrid1->setModel(nullptr);
}

// The action handlers made here use DBGrid1, which is only created further down. They are reached
// only through later user actions or the state restore, both after this method returns.
void TBuchungForm::buildLayout()
{
    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Datei"));
    connect(menuItem(file, "Buchungen als CSV Datei exportieren...", "ExportCSV1"), &QAction::triggered, this,
            &TBuchungForm::ExportBtnClick);
    connect(menuItem(file, "Als CSV Datei exportieren und Artikel zusammenfassen...", "ExportSummarised1"),
            &QAction::triggered, this, &TBuchungForm::SummarisedExportClick);
    connect(menuItem(file, "Neue Buchungen an ein Kommandozeilenprogramm übergeben...", "Kommandozeilenprogramm1"),
            &QAction::triggered, this, &TBuchungForm::Kommandozeilenprogramm1Click);
    // onCustomers is set by the main window and may be empty, so it is checked before the call.
    connect(menuItem(file, "Kundenverwaltung...", "Kundenverwaltung1"), &QAction::triggered, this, [this] {
        if (onCustomers)
            onCustomers();
    });

    QMenu *sort = menuBar->addMenu(QStringLiteral("Sortieren"));
    // A QActionGroup is exclusive by default, so checking one sort entry unchecks the other two.
    auto *group = new QActionGroup(this);
    Unsortiert1 = menuItem(sort, "Unsortiert", "Unsortiert1");
    NachArtikel1 = menuItem(sort, "Sortieren nach Artikel", "SortierennachArtikel1");
    NachKostenstelle1 = menuItem(sort, "Sortiert nach Kostenstelle", "SortiertnachKostenstelle1");
    for (QAction *a : {Unsortiert1, NachArtikel1, NachKostenstelle1}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    Unsortiert1->setChecked(true);
    // triggered fires only on user activation, not on setChecked, so the setChecked in sortBy does
    // not call sortBy again.
    connect(Unsortiert1, &QAction::triggered, this, [this] { sortBy(JournalOrder::Unsorted); });
    connect(NachArtikel1, &QAction::triggered, this, [this] { sortBy(JournalOrder::ByArticle); });
    connect(NachKostenstelle1, &QAction::triggered, this, [this] { sortBy(JournalOrder::ByCostCentre); });

    QMenu *columns = menuBar->addMenu(QStringLiteral("Spalten"));
    connect(menuItem(columns, "Spalten ausblenden...", "SpaltenAusblenden1"), &QAction::triggered, this,
            &TBuchungForm::SpaltenAusblenden1Click);
    connect(menuItem(columns, "Spalten Voreinstellung wiederherstellen...", "SpaltenVoreinstellung1"),
            &QAction::triggered, this, &TBuchungForm::SpaltenVoreinstellung1Click);
    GanzeZeile1 = menuItem(columns, "Ganze Zeile markieren", "GanzeZeilemarkieren1");
    GanzeZeile1->setCheckable(true);
    connect(GanzeZeile1, &QAction::toggled, this, [this](bool on) {
        DBGrid1->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    });

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(titles_);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    QHeaderView *header = DBGrid1->horizontalHeader();
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionMoved, this, &TBuchungForm::columnMoved);
    // Only resizes made by the user are recorded. Resizes during reload or applyColumns are
    // skipped through arranging_, and a size of 0 is never stored, so it cannot replace a
    // remembered width.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!arranging_ && size > 0)
            widths_[logical] = size;
    });

    FilterEd = new QLineEdit(this);
    FilterEd->setObjectName(QStringLiteral("FilterEd"));
    FilterEd->setProperty("tag", 99);
    // Both date fields start at the workspace clock's today and are shown in the short date format
    // set below.
    DateEd1 = new QDateEdit(ws_.clock.today(), this);
    DateEd1->setObjectName(QStringLiteral("DateEd1"));
    DateEd2 = new QDateEdit(ws_.clock.today(), this);
    DateEd2->setObjectName(QStringLiteral("DateEd2"));
    for (QDateEdit *d : {DateEd1, DateEd2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(ws_.format.shortDateFormat);
    }
    QPushButton *filterBtn = namedButton(this, "Filtern", "FilterBtn");
    QPushButton *dateBtn = namedButton(this, "Datum Filtern", "DatumFilternBtn");
    QPushButton *noFilterBtn = namedButton(this, "Filter entfernen", "FilterEntfernenBtn");
    QPushButton *undoBtn = namedButton(this, "Markierte Buchung rückgängig machen...", "RueckgaengigBtn");
    QPushButton *printBtn = namedButton(this, "Buchungen drucken...", "DruckenBtn");
    QPushButton *labelBtn = namedButton(this, "Barcode mit Menge drucken...", "BarcodeMitMengeBtn");
    connect(labelBtn, &QPushButton::clicked, this, &TBuchungForm::BarcodeMitMengeBtnClick);
    QPushButton *exportBtn = namedButton(this, "Buchungen als CSV Datei exportieren...", "ExportBtn");
    connect(filterBtn, &QPushButton::clicked, this, &TBuchungForm::FilterBtnClick);
    // Pressing Enter in the filter field runs the same text filter as the Filtern button.
    connect(FilterEd, &QLineEdit::returnPressed, this, &TBuchungForm::FilterBtnClick);
    connect(dateBtn, &QPushButton::clicked, this, &TBuchungForm::DateFilterBtnClick);
    connect(noFilterBtn, &QPushButton::clicked, this, &TBuchungForm::NoFilterBtnClick);
    connect(undoBtn, &QPushButton::clicked, this, &TBuchungForm::UndoBtnClick);
    connect(printBtn, &QPushButton::clicked, this, &TBuchungForm::PrintBtnClick);
    connect(exportBtn, &QPushButton::clicked, this, &TBuchungForm::ExportBtnClick);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(FilterEd, 1);
    filterRow->addWidget(filterBtn);
    filterRow->addSpacing(12);
    filterRow->addWidget(DateEd1);
    filterRow->addWidget(new QLabel(QStringLiteral("-"), this));
    filterRow->addWidget(DateEd2);
    filterRow->addWidget(dateBtn);
    filterRow->addWidget(noFilterBtn);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(undoBtn);
    buttonRow->addWidget(labelBtn);
    buttonRow->addStretch();
    buttonRow->addWidget(printBtn);
    buttonRow->addWidget(exportBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(filterRow);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttonRow);
    resize(1000, 600);
}

// Widths are taken from the header first, while it still shows the old table's columns. A DbfError
// raised by the full open closes the table and turns the result into Unreadable, carrying the file
// path and the error text. Editing follows writable. The filter and order are applied only to an
// open table. reload runs in every case, so a journal that stayed closed shows as an empty grid.
booking::JournalRead TBuchungForm::reopen(bool writable)
{
    rememberWidths();
    // Checked as it is before it is brought to the full layout: a journal
    // that lost records is shown to nobody as a shorter one.
    booking::JournalRead read = booking::openJournalToRead(ws_, table_);
    // The full open is attempted only when the read check passed; otherwise the table stays as the
    // check left it.
    try {
        if (read.ok())
            booking::openJournal(ws_, table_);
    } catch (const dbase::DbfError &e) {
        table_.close();
        read = {booking::JournalRead::Status::Unreadable, table_.filePath(), e.text()};
    }
    if (!read.ok())
        booking::informUnreadable(ws_, read);
    // The model's editability and the grid's edit triggers are switched together, so the grid
    // never offers an edit the model would refuse.
    model_->setEditable(writable);
    DBGrid1->setEditTriggers(writable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // sortBy reloads the model itself; the reload below then covers the closed-table case and
    // reapplies the columns.
    if (table_.isOpen()) {
        applyFilter();
        sortBy(order_);
    }
    reload();
    return read;
}

// The filter is kept in filter_ so that reopen can apply it again to a newly opened table. Filters
// marked filterstrs or filterkunde leave the text field as it is; any other filter puts its str1
// into the field.
void TBuchungForm::setFilter(const booking::JournalFilter &filter)
{
    filter_ = filter;
    if (!filter.filterstrs && !filter.filterkunde)
        FilterEd->setText(filter.str1);
    applyFilter();
    reload();
}

void TBuchungForm::clearFilter()
{
    FilterEd->clear();
    setFilter({});
}

// Does nothing on a closed table; filter_ is still kept for the next reopen.
void TBuchungForm::applyFilter()
{
    if (table_.isOpen())
        filter_.applyTo(table_);
}

// order_ and the menu check mark are updated even when the table is closed, so reopen later sorts
// by the order shown. A DbfError from sorting is reported through the prompter, and the grid is
// still reloaded.
void TBuchungForm::sortBy(JournalOrder order)
{
    // Picks the menu action that matches the order; any order other than the two named ones checks
    // Unsortiert.
    order_ = order;
    (order == JournalOrder::ByArticle ? NachArtikel1
     : order == JournalOrder::ByCostCentre ? NachKostenstelle1
                                          : Unsortiert1)
        ->setChecked(true);
    if (!table_.isOpen())
        return;
    try {
        booking::sortJournal(table_, order);
    } catch (const dbase::DbfError &e) {
        ws_.prompter->inform({0, e.text(), {}, base::Icon::Error});
    }
    reload();
}

// Widths are saved before the model reset. The reset runs with arranging_ set, so the header
// signals it causes are ignored, and applyColumns then restores visibility, order and widths.
void TBuchungForm::reload()
{
    rememberWidths();
    arranging_ = true;
    model_->reload();
    arranging_ = false;
    applyColumns();
}

void TBuchungForm::rememberWidths()
{
    // DBGrid1 is null before buildLayout. During arranging_, sizes are in flux and would overwrite
    // good values.
    if (!DBGrid1 || arranging_)
        return;
    QHeaderView *header = DBGrid1->horizontalHeader();
    // Hidden sections and sections of width 0 are skipped, so a hidden column keeps the width it
    // had when it was last visible.
    for (int f = 0; f < header->count(); ++f)
        if (!header->isSectionHidden(f) && header->sectionSize(f) > 0)
            widths_[f] = header->sectionSize(f);
}

// visibleJournalFields gives the field indices to show, in display order. Every other section is
// hidden, and each listed field is moved to visual position k and given its remembered width. For
// example, a list of {3, 0} puts field 3 first and field 0 second. arranging_ stays set
// throughout, so the moves and resizes here are not recorded as user changes.
void TBuchungForm::applyColumns()
{
    QHeaderView *header = DBGrid1->horizontalHeader();
    const int n = model_->columnCount();
    const std::vector<int> visible = booking::visibleJournalFields(ws_.articleSettings, n);
    arranging_ = true;
    for (int f = 0; f < n; ++f)
        header->setSectionHidden(f, std::find(visible.begin(), visible.end(), f) == visible.end());
    for (int k = 0; k < int(visible.size()); ++k) {
        const int f = visible[std::size_t(k)];
        // visualIndex is read again for each field because earlier moves in this loop shift the
        // positions of other sections.
        if (header->visualIndex(f) != k)
            header->moveSection(header->visualIndex(f), k);
        if (const auto it = widths_.constFind(f); it != widths_.constEnd())
            header->resizeSection(f, *it);
    }
    arranging_ = false;
}

void TBuchungForm::columnMoved(int logical, int, int newVisual)
{
    if (arranging_)
        return;
    QHeaderView *header = DBGrid1->horizontalHeader();
    int to = 0;
    // Counts the visible sections left of the drop point, which gives the target place among
    // visible fields only. For example, after a drag the order A, B (hidden), D, C with D at
    // visual 2 gives to = 1, so D becomes the second visible field.
    for (int v = 0; v < newVisual; ++v) {
        const int f = header->logicalIndex(v);
        if (f != logical && !header->isSectionHidden(f))
            ++to;
    }
    // The stored order is updated from the visible-field position. The queued applyColumns runs
    // after the header has finished handling the drag, not inside its own sectionMoved signal.
    booking::moveJournalField(ws_, model_->columnCount(), logical, to);
    // The grid follows the stored order, also when the change was refused.
    QMetaObject::invokeMethod(this, [this] { applyColumns(); }, Qt::QueuedConnection);
}

void TBuchungForm::FilterBtnClick()
{
    booking::JournalFilter f = booking::JournalFilter::forText(FilterEd->text());
    setFilter(f);
}

void TBuchungForm::DateFilterBtnClick()
{
    // Takes the current text of the filter field together with both dates in one filter.
    setFilter(booking::JournalFilter::forTextAndDates(FilterEd->text(), DateEd1->date(), DateEd2->date()));
}

void TBuchungForm::NoFilterBtnClick()
{
    clearFilter();
}

// Moves the table's cursor to the marked record, so any later read of the current record sees this
// one.
bool TBuchungForm::markedRecord(booking::JournalRecord &record)
{
    const QModelIndex current = DBGrid1->currentIndex();
    // Record number 0 stands for "no record": it covers both no current index and a row the model
    // cannot map.
    const std::uint32_t number = current.isValid() ? model_->recordNumberAt(current.row()) : 0;
    if (number == 0)
        return false;
    try {
        if (!table_.go(number))
            return false;
        // Cleared first, so fields past the table's field count stay empty instead of keeping
        // earlier values.
        record = {};
        for (int i = 0; i < std::min(table_.fieldCount(), booking::kJournalFieldCount); ++i)
            record[std::size_t(i)] = table_.fieldText(i);
        return true;
    } catch (const dbase::DbfError &) {
        return false;
    }
}

// The callable holds this window, so it is valid only while the window exists. It checks for an
// open table on every call. The walk goes from first to eof in the table's current filter and
// order, and moves the table's cursor as it goes.
booking::JournalSource TBuchungForm::journalSource()
{
    return [this](const std::function<bool(const booking::JournalRecord &)> &visit) {
        if (!table_.isOpen())
            return;
        try {
            const int n = std::min(table_.fieldCount(), booking::kJournalFieldCount);
            booking::JournalRecord r;
            // One record buffer is reused for every row; fields at n or beyond are never written.
            for (table_.first(); !table_.eof(); table_.next()) {
                for (int i = 0; i < n; ++i)
                    r[std::size_t(i)] = table_.fieldText(i);
                // The visitor returns false to stop the walk early.
                if (!visit(r))
                    return;
            }
        } catch (const dbase::DbfError &e) {
            // Read errors are reported here and end the walk instead of reaching the caller.
            ws_.prompter->inform({0, e.text(), {}, base::Icon::Error});
        }
    };
}

// Nothing happens unless a record is marked and the main window has wired onPrintLabel.
void TBuchungForm::BarcodeMitMengeBtnClick()
{
    booking::JournalRecord record;
    if (markedRecord(record) && onPrintLabel)
        onPrintLabel(record);
}

void TBuchungForm::UndoBtnClick()
{
    booking::JournalRecord record;
    if (!markedRecord(record))
        return;
    // Only an explicit Yes goes on; No and Cancel both leave the journal untouched.
    if (ws_.ask(163, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(162))
        != base::Answer::Yes)
        return;
    if (onUndo)
        onUndo(record);
    // Reloaded after the undo handler, so the grid shows whatever it changed in the journal.
    reload();
}

bool TBuchungForm::exportTo(const QString &path, bool summarised)
{
    // A long export can be stopped; the file is then not written at all.
    QProgressDialog progress(ws_.translator.translate(QStringLiteral("Export")), ws_.translator.translate(QStringLiteral("Abbrechen")),
                             0, std::max(1, model_->rowCount()), this);
    // The maximum is at least 1, so an empty grid still gives the dialog a real range. The dialog
    // appears only if the export runs longer than 500 ms.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Progress is capped at the maximum; for example, with 250 rows a count of 300 shows as 250.
    // Returning false when the user cancels stops the export. Only the Written result counts as
    // success.
    const auto result = booking::exportJournalCsv(ws_, table_, path, csvFormat, summarised, [&](qint64 done) {
        progress.setValue(int(std::min<qint64>(done, progress.maximum())));
        return !progress.wasCanceled();
    });
    return result == booking::JournalExport::Written;
}

bool TBuchungForm::chooseExportFile(QString &path)
{
    // An empty path means the user cancelled the file dialog.
    path = QFileDialog::getSaveFileName(this, QString(), QString(),
                                        ws_.translator.translate(QStringLiteral("CSV Dateien")) + QStringLiteral(" (*.csv)"));
    return !path.isEmpty();
}

void TBuchungForm::ExportBtnClick()
{
    // The path lives only inside the if. exportTo's result is not used here.
    if (QString path; chooseExportFile(path))
        exportTo(path, false);
}

void TBuchungForm::SummarisedExportClick()
{
    if (QString path; chooseExportFile(path))
        exportTo(path, true);
}

void TBuchungForm::PrintBtnClick()
{
    // A new source is handed over each time because the print form drops its source when it is
    // hidden.
    print_->setSource(journalSource());
    print_->exec();
}

void TBuchungForm::SpaltenAusblenden1Click()
{
    QStringList names;
    for (int f = 0; f < table_.fieldCount(); ++f)
        names << ws_.translator.translate(table_.field(f).name);
    columns_->load(names, ws_.articleSettings.buchspaltevis);
    columns_->exec();
    // The dialog's flags are passed on however it was closed, and the grid is rearranged from the
    // stored settings afterwards.
    booking::showJournalColumns(ws_, columns_->flags());
    applyColumns();
}

void TBuchungForm::SpaltenVoreinstellung1Click()
{
    // The stored default layout replaces the current one, and the grid follows it at once.
    booking::restoreJournalColumns(ws_);
    applyColumns();
}

void TBuchungForm::Kommandozeilenprogramm1Click()
{
    kommando_->exec();
}

booking::ExternalCommand TBuchungForm::externalCommand() const
{
    return kommando_->command();
}

void TBuchungForm::hideEvent(QHideEvent *event)
{
    // The window state is saved before the table is released, and both happen on every hide.
    WindowStateStorage::save(this);
    releaseTable();
    QDialog::hideEvent(event);
}

void TBuchungForm::releaseTable()
{
    // A closed window keeps no handle on the journal: a restore of the
    // journal backup takes the whole table and would find it "in use".
    rememberWidths();
    // Widths were taken just before, while the header still had the table's columns.
    table_.close();
    // The emptied model shrinks the header; arranging_ keeps those resizes out of widths_.
    arranging_ = true;
    model_->reload();
    arranging_ = false;
}

}  // namespace morvane::ui
