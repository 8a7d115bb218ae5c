/*
 * Edits the table of set links, each record pairing an article number with a linked article
 * number, through two line edits above a grid over the same records. The grid's current row drives
 * the edits: showCurrent copies that row into them and clears dirty_, and typing sets dirty_
 * unless loading_ marks the change as made by the code. Pending edits are stored through
 * booking::changeSetLink when the row changes, and on post, OK, insert and CSV import; the core
 * functions report failure as text, which is shown in a message box. exec reopens the table every
 * time the window is shown.
 */
#include "ui/booking/verkn_form.h"

#include "core/booking/set_links.h"
#include "core/dbase/dbf_error.h"
#include "ui/dbase/table_model.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace morvane::ui {

TVerknForm::TVerknForm(app::Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws)
{
    setObjectName(QStringLiteral("VerknForm"));
    i18n::Translator &t = ws.translator;
    setWindowTitle(t.translate(QStringLiteral("Artikel verknüpfen")));
    auto *layout = new QVBoxLayout(this);
    auto *explain1 = new QLabel(t.translate(QStringLiteral(
        "Wird ein Abgang für den Artikel mit der Artikelnummer gebucht,  dann wird gleichzeitig ein Abgang für die "
        "verknüpften Artikel gebucht.")), this);
    explain1->setObjectName(QStringLiteral("Label1"));
    explain1->setWordWrap(true);
    auto *explain2 = new QLabel(t.translate(QStringLiteral(
        "Modus: 0 oder leer= Bei Zugang und Abgang buchen 1= Nur Abgänge buchen 2 = Nur Zugänge buchen")), this);
    explain2->setObjectName(QStringLiteral("Label2"));
    explain2->setWordWrap(true);
    layout->addWidget(explain1);
    layout->addWidget(explain2);

    auto *fields = new QGridLayout;
    // Each field is a caption, a line edit limited to 45 characters, and a label that shows the
    // name of the article number typed.
    auto field = [&](int row, const char *caption, const char *edit, const char *label, QLineEdit *&e, QLabel *&l) {
        fields->addWidget(new QLabel(t.translate(QString::fromUtf8(caption)), this), row, 0);
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(edit));
        e->setMaxLength(45);
        l = new QLabel(this);
        l->setObjectName(QLatin1String(label));
        fields->addWidget(e, row, 1);
        fields->addWidget(l, row, 2);
        // Text written while loading_ is true does not mark the record as changed; names refresh
        // only while the window is visible, and exec refreshes them before showing it.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!loading_)
                dirty_ = true;
            if (isVisible())
                updateNames();
        });
    };
    field(0, "Art.no", "DBEdit1", "NameLabel1", DBEdit1, NameLabel1);
    field(1, "Linkto.no.", "DBEdit2", "NameLabel2", DBEdit2, NameLabel2);
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);

    DBNavigator1 = new QToolBar(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto nav = [&](const char *caption, const char *name, auto slot) {
        // Translated with the rest of the window.
        QAction *a = DBNavigator1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    nav("|<", "NavFirst", [this] { move(0); });
    // Prior and next may leave the row range, which move clamps: with no current row, row() is -1,
    // so prior asks for -2 and lands on row 0.
    nav("<", "NavPrior", [this] { move(DBGrid1->currentIndex().row() - 1); });
    nav(">", "NavNext", [this] { move(DBGrid1->currentIndex().row() + 1); });
    nav(">|", "NavLast", [this] { move(model_->rowCount() - 1); });
    // A pending change is stored first; if that fails nothing is inserted and the typed values
    // stay.
    nav("+", "NavInsert", [this] {
        if (dirty_ && !post())
            return;
        std::uint32_t record = 0;
        // The new record's number comes back through the pointer, so after the reload the grid can
        // select it by number.
        const QString error = booking::insertSetLink(table_, &record);
        if (!error.isEmpty())
            return informError(error);
        model_->reload();
        selectRecord(record);
        DBEdit1->setFocus();
    });
    nav("-", "NavDelete", [this] {
        // Record number 0 stands for no current row, so delete without a selection does nothing.
        const std::uint32_t record = currentRecord();
        if (!record)
            return;
        const QString error = booking::deleteSetLink(table_, record);
        if (!error.isEmpty())
            return informError(error);
        // The deleted record's typed values are dropped rather than stored.
        dirty_ = false;
        model_->reload();
        showCurrent();
    });
    nav("^", "NavEdit", [this] { DBEdit1->setFocus(); });
    nav("OK", "NavPost", [this] { post(); });
    // Cancel refills the edits from the current row, discarding what was typed.
    nav("X", "NavCancel", [this] { showCurrent(); });
    nav("Aktualisieren", "NavRefresh", [this] {
        // The record is taken by number before the reload, because its row may differ afterwards.
        const std::uint32_t record = currentRecord();
        model_->reload();
        selectRecord(record);
    });
    layout->addWidget(DBNavigator1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns keep the order of the table's fields.
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    model_ = new dbase::TableModel(&table_, this);
    model_->setEditable(true);
    DBGrid1->setModel(model_);
    // Queued: the message box opens from the event loop after the model's edit code has returned,
    // not inside it.
    connect(model_, &dbase::TableModel::editFailed, this, &TVerknForm::informError, Qt::QueuedConnection);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // Row changes made by selectRecord while loading_ is set neither store nor refill.
                if (loading_)
                    return;
                // The typed values belong to the row being left, so they are stored under that
                // row's record number before the edits are refilled from the new row.
                if (dirty_ && before.isValid()) {
                    // Leaving a record stores what was typed into it.
                    const std::uint32_t record = model_->recordNumberAt(before.row());
                    const QString error = booking::changeSetLink(table_, record, DBEdit1->text(), DBEdit2->text());
                    // dirty_ is cleared even when storing fails; the message is shown and
                    // showCurrent then puts the new row's values into the edits.
                    dirty_ = false;
                    if (!error.isEmpty())
                        informError(error);
                }
                Q_UNUSED(now);
                showCurrent();
            });
    layout->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    CSVImportBtn = new QPushButton(t.translate(QStringLiteral("CSV Import...")), this);
    CSVImportBtn->setObjectName(QStringLiteral("CSVImportBtn"));
    // As the default button, CSV import is what Enter triggers; OK is kept from becoming the
    // default when it gets focus.
    CSVImportBtn->setDefault(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setAutoDefault(false);
    buttons->addWidget(CSVImportBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(CSVImportBtn, &QPushButton::clicked, this, &TVerknForm::CSVImportBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TVerknForm::OKBtnClick);
    resize(640, 480);
}

TVerknForm::~TVerknForm() = default;

void TVerknForm::reopen()
{
    try {
        // A DbfError from opening leaves the table as it is; the reload and move below still run.
        booking::openSetLinks(ws_, table_);
    } catch (const dbase::DbfError &) {
        // Without a table the window shows no records, and no set books
        // anything: the same error would greet every booking otherwise.
    }
    model_->reload();
    // Starts on the first record, or with empty, disabled edits when there is none.
    move(0);
}

int TVerknForm::exec()
{
    // Each exec reopens the table and reloads the grid, and the names are refreshed because the
    // textChanged handler skips that while the window is hidden.
    reopen();
    updateNames();
    return QDialog::exec();
}

std::uint32_t TVerknForm::currentRecord() const
{
    const QModelIndex index = DBGrid1->currentIndex();
    // Returns 0 when no row is current; every caller treats 0 as no record.
    return index.isValid() ? model_->recordNumberAt(index.row()) : 0;
}

void TVerknForm::move(int to)
{
    // With no rows there is nothing to select, and showCurrent clears and disables both edits.
    if (model_->rowCount() == 0) {
        showCurrent();
        return;
    }
    // Example: with 5 rows, 7 becomes 4 and -1 becomes 0.
    to = std::clamp(to, 0, model_->rowCount() - 1);
    DBGrid1->setCurrentIndex(model_->index(to, 0));
    showCurrent();
}

void TVerknForm::selectRecord(std::uint32_t record)
{
    const int row = model_->rowOf(record);
    // loading_ keeps the currentRowChanged handler from storing or refilling; a record not found
    // (row -1) leaves the current row unchanged, and showCurrent fills from that row.
    loading_ = true;
    if (row >= 0)
        DBGrid1->setCurrentIndex(model_->index(row, 0));
    loading_ = false;
    showCurrent();
}

void TVerknForm::showCurrent()
{
    // loading_ keeps the setText calls below from marking the record as changed.
    loading_ = true;
    const QModelIndex index = DBGrid1->currentIndex();
    DBEdit1->setText(index.isValid() ? model_->index(index.row(), booking::LArtNo).data().toString() : QString());
    DBEdit2->setText(index.isValid() ? model_->index(index.row(), booking::LLinkTo).data().toString() : QString());
    DBEdit1->setEnabled(index.isValid());
    DBEdit2->setEnabled(index.isValid());
    // The edits now match the record, so a change flagged earlier is discarded here.
    dirty_ = false;
    loading_ = false;
    updateNames();
}

void TVerknForm::updateNames()
{
    NameLabel1->setText(booking::linkedArticleName(ws_.articles, DBEdit1->text()));
    NameLabel2->setText(booking::linkedArticleName(ws_.articles, DBEdit2->text()));
}

void TVerknForm::informError(const QString &text)
{
    QMessageBox::critical(this, windowTitle(), text);
}

bool TVerknForm::post()
{
    // Nothing to store, because nothing was typed or no record is current, counts as success.
    const std::uint32_t record = currentRecord();
    if (!dirty_ || !record)
        return true;
    const QString error = booking::changeSetLink(table_, record, DBEdit1->text(), DBEdit2->text());
    if (!error.isEmpty()) {
        informError(error);
        return false;
    }
    dirty_ = false;
    // Reloaded and reselected by number, so the grid shows the stored values on the same record.
    model_->reload();
    selectRecord(record);
    return true;
}

void TVerknForm::OKBtnClick()
{
    // What could not be stored is said, and the window stays open with it.
    if (post())
        accept();
}

void TVerknForm::CSVImportBtnClick()
{
    // When chooseCsvFile is set, it supplies the path instead of the file dialog; an empty path,
    // as from a cancelled dialog, ends the import.
    const QString path = chooseCsvFile ? chooseCsvFile()
                                       : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                      ws_.translator.translate(QStringLiteral("CSV-Dateien"))
                                                                          + QStringLiteral(" (*.csv)"));
    if (path.isEmpty())
        return;
    // A pending edit is stored first; if that fails, nothing is imported.
    if (dirty_ && !post())
        return;
    // The separator and first-line skipping come from the public members csvSeparator and
    // csvSkipFirstLine.
    const booking::SetCsvImport out = booking::importSetLinksCsvFile(ws_, path, csvSeparator, csvSkipFirstLine);
    // The grid is reloaded and moved to its last row whether or not the import reported an error,
    // and only then is the error shown.
    model_->reload();
    move(model_->rowCount() - 1);
    if (!out.error.isEmpty())
        informError(out.error);
}

}  // namespace morvane::ui
