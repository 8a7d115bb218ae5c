/*
 * Shows one address table as a modal window with three parts: a grid of the records under the
 * current search, a panel of editable combo boxes bound to the non-memo fields, and a text box for
 * one memo field. The grid's current row decides which record is shown. Typing goes into edit_,
 * and postEdits writes it back through the book before the window moves, searches, exports,
 * prints, restructures or closes. AktuallisiereDBEdit must run once the table is open, to bind the
 * fields and fill the suggestion lists, and again after the fields change. DbfError exceptions are
 * caught and shown as messages instead of ending the action.
 */
#include "ui/addresses/address_form.h"

#include "core/addresses/address_mail.h"
#include "core/addresses/address_printing.h"
#include "core/app/workspace.h"
#include "core/dbase/dbf_error.h"
#include "ui/addresses/add_field_dialog.h"
#include "ui/addresses/field_lengths_dialog.h"
#include "ui/addresses/field_order_dialog.h"
#include "ui/addresses/record_text_dialog.h"
#include "ui/addresses/search_row.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/dbase/table_model.h"
#include "ui/printing/print_output.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvane::ui {

using addresses::RestructureResult;
using dbase::FieldType;

namespace {

// "STRASSENR" -> "Strassenr:".
QString labelText(const QString &name)
{
    // Lowercases the whole name and capitalises the first character only when it lies in a to z.
    // So "ÄRA" gives "ära:", and an empty name gives ":".
    QString text = name.toLower();
    if (!text.isEmpty() && text.at(0) >= u'a' && text.at(0) <= u'z')
        text[0] = text.at(0).toUpper();
    return text + u':';
}

}  // namespace

AddressForm::AddressForm(addresses::AddressBook &book, const QString &caption, QWidget *parent)
    : QDialog(parent), book_(book)
{
    setWindowTitle(tr_(caption));
    setModal(true);
    // -1 marks an edit box with no field bound; every box stays unbound until AktuallisiereDBEdit
    // runs.
    boundFields_.fill(-1);
    // One printer serves all printouts of this window and keeps the choices made in
    // Druckereinrichten1Click.
    printer_ = std::make_unique<QPrinter>();
    buildLayout();
    resize(980, 640);
}

AddressForm::~AddressForm() = default;

void AddressForm::restoreState()
{
    const QVariantMap values = WindowStateStorage::restore(this);
    // A stored splitter state is applied only if there is one; otherwise the splitter keeps the
    // stretch factors set in buildLayout.
    if (values.contains(QStringLiteral("Splitter1")))
        Splitter1->restoreState(values.value(QStringLiteral("Splitter1")).toByteArray());
}

void AddressForm::saveState()
{
    WindowStateStorage::save(this, {{QStringLiteral("Splitter1"), Splitter1->saveState()}});
}

QString AddressForm::tr_(const QString &german) const
{
    return book_.workspace().translator.translate(german);
}

void AddressForm::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    buildMenu(bar);
    layout->setMenuBar(bar);

    auto *tools = new QHBoxLayout;
    // Each navigator entry holds a fixed object name, a German tooltip that is translated below, a
    // glyph, and the action it runs. First and Last step by 2^30 rows, which moveBy clamps to the
    // first or last row.
    const struct {
        const char *name;
        const char *hint;
        const char *text;
        std::function<void()> run;
    } navigator[] = {
        {"FirstBtn", "Erster Datensatz", "|<", [this] { moveBy(-1 << 30); }},
        {"PriorBtn", "Vorheriger Datensatz", "<", [this] { moveBy(-1); }},
        {"NextBtn", "Nächster Datensatz", ">", [this] { moveBy(1); }},
        {"LastBtn", "Letzter Datensatz", ">|", [this] { moveBy(1 << 30); }},
        {"InsertBtn", "Datensatz einfügen", "+", [this] { insertRecord(); }},
        {"DeleteBtn", "Datensatz löschen", "-", [this] { deleteRecord(); }},
        {"EditBtn", "Datensatz bearbeiten", "^", [this] { DBComboBox[0]->setFocus(); }},
        {"PostBtn", "Geänderte Datensatz speichern", "\u2713", [this] { postEdits(); }},
        {"CancelBtn", "Abbrechen, Änderungen verwerfen", "x", [this] { cancelEdits(); }},
        {"RefreshBtn", "Daten aktuallisieren", "\u21bb", [this] { reloadGrid(); }},
    };
    for (const auto &n : navigator) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(n.name));
        b->setText(QString::fromUtf8(n.text));
        b->setToolTip(tr_(QString::fromUtf8(n.hint)));
        connect(b, &QToolButton::clicked, this, n.run);
        tools->addWidget(b);
    }
    tools->addSpacing(12);
    // The search row gets the translation function, so its captions are translated like the rest
    // of the window.
    const SearchRow search = addSearchRow(this, tools, [this](const QString &german) { return tr_(german); });
    SuchEd = search.SuchEd;
    Filterbtn = search.Filterbtn;
    AllezeigenBtn = search.AllezeigenBtn;
    layout->addLayout(tools);
    connect(SuchEd, &QLineEdit::returnPressed, this, &AddressForm::FilterbtnClick);
    connect(Filterbtn, &QPushButton::clicked, this, &AddressForm::FilterbtnClick);
    connect(AllezeigenBtn, &QPushButton::clicked, this, &AddressForm::AllezeigenBtnClick);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    DBGrid1 = new QTableView(Splitter1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new dbase::TableModel(&book_.table(), this);
    model_->setEditable(true);
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // A header click saves any pending edit first, because sorting and reloading re-read the rows.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        postEdits();
        // A column that cannot be an index simply stays unsorted.
        book_.sortByField(section);
        reloadGrid();
    });
    // The connection is made again after each model reset. UniqueConnection stops a second
    // connection to the same selection model, so rowChanged runs once per change.
    connect(model_, &dbase::TableModel::modelReset, this, [this] {
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AddressForm::rowChanged,
                Qt::UniqueConnection);
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AddressForm::rowChanged,
            Qt::UniqueConnection);
    // Queued: the grid's editor is still closing when the refusal comes.
    connect(model_, &dbase::TableModel::editFailed, this, &AddressForm::informError, Qt::QueuedConnection);
    // Cells edited in the grid refresh the panel only while the panel holds no typed change, so
    // unsaved text there is not overwritten.
    connect(model_, &dbase::TableModel::dataChanged, this, [this] {
        if (!edit_.isModified())
            showCurrent();
    });

    auto *panel = new QWidget(Splitter1);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 4, 0, 4);
    for (int i = 0; i < kEditCount; ++i) {
        // Column by column, four per column.
        const int column = i / 4;
        const int row = i % 4;
        Label[i] = new QLabel(panel);
        // Shows the name of a field of the user's table, in the language the table was made in.
        Label[i]->setProperty("tag", 99);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        DBComboBox[i] = new QComboBox(panel);
        DBComboBox[i]->setObjectName(QStringLiteral("DBComboBox%1").arg(i + 1));
        DBComboBox[i]->setEditable(true);
        DBComboBox[i]->setInsertPolicy(QComboBox::NoInsert);
        DBComboBox[i]->setMinimumWidth(110);
        // Each field takes two grid rows, with the label above its box. Index 5, for example, sits
        // in column 1, rows 2 and 3.
        grid->addWidget(Label[i], row * 2, column);
        grid->addWidget(DBComboBox[i], row * 2 + 1, column);
        // Only the user's typing or choosing changes a field: refilling the
        // lists or showing a record changes the text, too, and is no edit.
        const auto typed = [this, i](const QString &text) {
            if (boundFields_[i] >= 0)
                edit_.typed(boundFields_[i], text);
        };
        connect(DBComboBox[i]->lineEdit(), &QLineEdit::textEdited, this, typed);
        connect(DBComboBox[i], &QComboBox::textActivated, this, typed);
    }
    // The e-mail label opens a new message.
    Label[11]->setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
    Label[11]->setCursor(Qt::PointingHandCursor);
    // The event filter turns a mouse release on this label into EmailLabelClick.
    Label[11]->installEventFilter(this);

    DBMemo1 = new QPlainTextEdit(Splitter1);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // showRecord sets showing_ while it fills the memo, so loading a record is not taken as
        // typing.
        if (!showing_ && memoField_ >= 0)
            edit_.typed(memoField_, DBMemo1->toPlainText());
    });
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setStretchFactor(2, 1);
    layout->addWidget(Splitter1, 1);
}

void AddressForm::buildMenu(QMenuBar *bar)
{
    const auto item = [this](QMenu *menu, const char *caption, void (AddressForm::*slot)()) {
        QAction *a = menu->addAction(tr_(QString::fromUtf8(caption)));
        a->setObjectName(menuItemName(QString::fromUtf8(caption)));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = bar->addMenu(tr_(QStringLiteral("Datei")));
    item(file, "Exportieren als CSV Datei...", &AddressForm::Exportieren1Click);
    item(file, "Importieren aus CSV Datei...", &AddressForm::Importieren1Click);
    item(file, "Drucker einrichten...", &AddressForm::Druckereinrichten1Click);
    item(file, "Datensatz drucken", &AddressForm::Datensatzdrucken1Click);
    item(file, "Alle Datensätze drucken", &AddressForm::AlleDatensaetzedrucken1Click);
    QMenu *fields = bar->addMenu(tr_(QStringLiteral("Felder")));
    item(fields, "Feld hinzufügen...", &AddressForm::Feldhinzufuegen1Click);
    item(fields, "Letztes Feld löschen...", &AddressForm::LetztesFeldloeschen1Click);
    item(fields, "Feldlängen bearbeiten...", &AddressForm::Feldlaengenbearbeiten1Click);
    item(fields, "Felder umsortieren...", &AddressForm::Felderumsortieren1Click);
    QMenu *functions = bar->addMenu(tr_(QStringLiteral("Funktionen")));
    item(functions, "Anzahl der Einträge in den einzelnen Spalten zählen...", &AddressForm::Anzahlzaehlen1Click);
    item(functions, "Vorgabewerte für Eingabefelder aktualisieren", &AddressForm::AktuallisiereDBEdit);
    KeineVorgabewertefrdieFelder1 = functions->addAction(tr_(QStringLiteral("Keine Vorgabewerte für die Felder")));
    KeineVorgabewertefrdieFelder1->setObjectName(menuItemName(QStringLiteral("Keine Vorgabewerte für die Felder")));
    KeineVorgabewertefrdieFelder1->setCheckable(true);
}

void AddressForm::AktuallisiereDBEdit()
{
    dbase::Table &t = book_.table();
    // The old binding is kept so that the end of this method can tell whether the shown record
    // must be read afresh.
    const std::array<int, kEditCount> boundBefore = boundFields_;
    const int memoBefore = memoField_;
    boundFields_.fill(-1);
    memoField_ = -1;
    int next = 0;
    if (t.isOpen()) {
        // With the fields A, NOTIZ (memo) and B, boxes 0 and 1 bind to fields 0 and 2, and the
        // memo binds to field 1. Non-memo fields beyond the first kEditCount get no box.
        for (int f = 0; f < t.fieldCount(); ++f) {
            if (t.field(f).type == FieldType::Memo)
                memoField_ = f;  // the last memo field wins
            else if (next < kEditCount)
                boundFields_[next++] = f;
        }
    }
    for (int i = 0; i < kEditCount; ++i) {
        const bool bound = boundFields_[i] >= 0;
        DBComboBox[i]->setVisible(bound);
        Label[i]->setVisible(bound);
        if (bound)
            Label[i]->setText(labelText(t.field(boundFields_[i]).name));
        // clear() also empties an editable box's text, which is why the text is restored or shown
        // again at the end.
        DBComboBox[i]->clear();
    }
    DBMemo1->setVisible(memoField_ >= 0);

    // The suggestion lists: every distinct value of the field, once.
    if (t.isOpen() && !KeineVorgabewertefrdieFelder1->isChecked()) {
        std::array<QStringList, kEditCount> values;
        std::array<QSet<QString>, kEditCount> seen;
        // A read error stops the scan but keeps the values gathered so far, so the lists can be
        // partial.
        try {
            // Walks the whole table, moving its record pointer; values keep the order in which
            // they were first seen.
            for (t.first(); !t.eof(); t.next()) {
                for (int i = 0; i < next; ++i) {
                    const QString v = t.fieldText(boundFields_[i]);
                    if (!seen[i].contains(v)) {
                        seen[i].insert(v);
                        values[i] << v;
                    }
                }
            }
        } catch (const dbase::DbfError &) {
        }
        for (int i = 0; i < next; ++i)
            DBComboBox[i]->addItems(values[i]);
    }
    // The lists changed under the controls; they go on showing the record
    // and what the user typed into it. Other fields need the record afresh.
    if (boundFields_ == boundBefore && memoField_ == memoBefore) {
        for (int i = 0; i < next; ++i)
            DBComboBox[i]->setEditText(edit_.text(boundFields_[i]));
    } else {
        showCurrent();
    }
    reloadGrid();
}

void AddressForm::reloadGrid()
{
    // Keeps the edited record current if the reloaded grid still holds it. Otherwise it moves to
    // the first row, or shows nothing when the grid is empty.
    const std::optional<std::uint32_t> keep = edit_.record();
    model_->reload();
    if (keep && model_->rowOf(*keep) >= 0)
        selectRecord(*keep);
    else if (model_->rowCount() > 0)
        selectRecord(model_->recordNumberAt(0));
    else
        showRecord(std::nullopt);
}

void AddressForm::selectRecord(std::uint32_t recordNumber)
{
    // A record not in the grid, for example one hidden by the filter, is ignored. The current
    // column is kept, or 0 is used when there is none.
    const int row = model_->rowOf(recordNumber);
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row, std::max(0, DBGrid1->currentIndex().column()));
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
    // The record is re-read only when it differs from the edited one, so selecting the edited
    // record again leaves the boxes as they are.
    if (edit_.record() != recordNumber)
        showRecord(recordNumber);
}

void AddressForm::rowChanged()
{
    const QModelIndex index = DBGrid1->currentIndex();
    // 0 stands for no current row here. The early return skips row changes that only echo the
    // record already being edited.
    const std::uint32_t record = index.isValid() ? model_->recordNumberAt(index.row()) : 0;
    if (record && edit_.record() == record)
        return;
    // Moving on keeps what was typed, as a data-aware form does. Saving
    // re-reads the grid, so the row moved to is found again by its record.
    postEdits();
    // postEdits may have reloaded the grid, so the record is looked up again. If the filter now
    // hides it, the panel is emptied.
    if (record && model_->rowOf(record) >= 0)
        selectRecord(record);
    else
        showRecord(std::nullopt);
}

void AddressForm::showRecord(std::optional<std::uint32_t> recordNumber)
{
    dbase::Table &t = book_.table();
    bool onRecord = false;
    QString damage;
    try {
        // A failed positioning, or an exception during it, leaves onRecord false, and every box is
        // then shown empty.
        onRecord = recordNumber && t.isOpen() && t.go(*recordNumber);
    } catch (const dbase::DbfError &e) {
        damage = e.text();
    }
    // A damaged field reads as empty with the reason beside it; the others
    // of the record, and every other record, still work.
    auto text = [&](int f) {
        if (!onRecord || f < 0)
            return QString();
        try {
            return t.fieldText(f);
        } catch (const dbase::DbfError &e) {
            damage = e.text();
            return QString();
        }
    };
    // shown maps each bound field number to the text now displayed, and this map is handed to
    // edit_ together with the record.
    QMap<int, QString> shown;
    for (int i = 0; i < kEditCount; ++i) {
        const QString value = text(boundFields_[i]);
        if (boundFields_[i] >= 0)
            shown.insert(boundFields_[i], value);
        DBComboBox[i]->setEditText(value);
    }
    const QString memo = text(memoField_);
    if (memoField_ >= 0)
        shown.insert(memoField_, memo);
    showing_ = true;
    DBMemo1->setPlainText(memo);
    showing_ = false;
    // The last read error, if any, becomes the memo's placeholder, which is visible only while the
    // memo is empty.
    DBMemo1->setPlaceholderText(damage);
    edit_.show(recordNumber, shown);
}

// Runs the action and turns a DbfError into an error message. It returns false in that case so
// that callers can skip what follows.
bool AddressForm::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const dbase::DbfError &e) {
        informError(e.text());
        return false;
    }
}

void AddressForm::informError(const QString &text)
{
    book_.workspace().prompter->inform({0, text, {}, base::Icon::Error});
}

QStringList AddressForm::editTexts() const
{
    QStringList out;
    for (QComboBox *c : DBComboBox)
        out << c->currentText();
    return out;
}

bool AddressForm::postEdits(bool quiet)
{
    // Completion may have finished a word after its last keystroke.
    for (int i = 0; i < kEditCount; ++i)
        if (boundFields_[i] >= 0 && edit_.wasTyped(boundFields_[i]))
            edit_.typed(boundFields_[i], DBComboBox[i]->currentText());
    // When nothing was typed there is nothing to write, and this counts as success.
    if (!edit_.isModified())
        return true;
    std::uint32_t saved = 0;
    const auto result = book_.saveEdit(edit_, &saved);
    if (result != addresses::RecordResult::Saved) {
        // In quiet mode no message is given and the panel is only redisplayed; done uses this mode
        // while the window closes.
        if (quiet)
            showCurrent();
        else
            informError(result == addresses::RecordResult::NoRecord
                            ? tr_(QString::fromUtf8("Der Datensatz wurde inzwischen gelöscht."))
                            : book_.lastError());
        return false;
    }
    // The saved record stays the one the controls edit, also when the
    // filter hides it now: typing on must change it, not append another.
    edit_.show(saved, {});
    // selectRecord would not show the record, because edit_ already names saved. So showRecord
    // reads the stored values back explicitly, after the reload has put the record into the grid.
    model_->reload();
    selectRecord(saved);
    showRecord(saved);
    return true;
}

void AddressForm::insertRecord()
{
    // A pending edit that cannot be saved stops the insert.
    if (!postEdits())
        return;
    // No row stays current, so that clicking the row left counts as moving on.
    DBGrid1->selectionModel()->clearCurrentIndex();
    DBGrid1->clearSelection();
    // The boxes are emptied and edit_ holds no record, so the next save appends a new record
    // rather than changing one.
    showRecord(std::nullopt);
    if (boundFields_[0] >= 0)
        DBComboBox[0]->setFocus();
}

void AddressForm::deleteRecord()
{
    const std::optional<std::uint32_t> current = edit_.record();
    // Without a record, Delete only discards what was typed.
    if (!current)
        return cancelEdits();
    if (book_.workspace().prompter->ask({0, tr_(QStringLiteral("Datensatz löschen?")), {}, base::Icon::Question},
                                        base::Buttons::OkCancel)
        != base::Answer::Ok)
        return;
    // The row is taken before deleting so that the selection lands on the row that followed.
    // Deleting row 2 of 5 selects the new row 2; deleting row 4, the last one, selects min(4, 3) =
    // 3.
    const int row = model_->rowOf(*current);
    const auto result = book_.deleteRecord(*current);
    // Only an I/O error is reported. Any other result still empties the panel and reloads the
    // grid.
    if (result == addresses::RecordResult::IoError) {
        informError(book_.lastError());
        return;
    }
    showRecord(std::nullopt);
    model_->reload();
    if (model_->rowCount() > 0)
        selectRecord(model_->recordNumberAt(std::min(row, model_->rowCount() - 1)));
}

void AddressForm::cancelEdits()
{
    edit_.revert();
    // With no record, as after an insert, cancelling returns to the first row.
    if (!edit_.record() && model_->rowCount() > 0) {
        selectRecord(model_->recordNumberAt(0));
        return;
    }
    showCurrent();
}

void AddressForm::moveBy(int step)
{
    postEdits();
    if (model_->rowCount() == 0)
        return;
    // With no edited record, row 0 is the starting point. For example, a step of -1 from row 0
    // stays at 0, and a step of 1 << 30 from any row reaches the last row.
    const int row = edit_.record() ? model_->rowOf(*edit_.record()) : 0;
    const int to = std::clamp(row + step, 0, model_->rowCount() - 1);
    selectRecord(model_->recordNumberAt(to));
}

void AddressForm::FilterbtnClick()
{
    postEdits();
    // The pending edit is saved before the search changes which rows the grid holds.
    book_.setSearchText(SuchEd->text());
    reloadGrid();
}

void AddressForm::AllezeigenBtnClick()
{
    postEdits();
    SuchEd->clear();
    book_.clearSearch();
    reloadGrid();
}

void AddressForm::EmailLabelClick()
{
    std::optional<addresses::AddressMail> composed;
    if (!guarded([&] {
            // The table is put on the edited record so that compose reads that record together
            // with the boxes' current, possibly unsaved texts.
            if (edit_.record())
                book_.table().go(*edit_.record());
            composed = addresses::AddressMailer::compose(book_.table(), editTexts());
        }))
        return;
    const addresses::AddressMail &mail = *composed;
    switch (addresses::AddressMailer::send(mail, *launcher)) {
    case addresses::MailResult::Started:
        break;
    case addresses::MailResult::Invalid:
        book_.workspace().prompter->inform(
            {0, tr_(QStringLiteral("Die E-Mail-Adresse oder der Name enthält Zeilenumbrüche oder Steuerzeichen.")), {},
             base::Icon::Error});
        break;
    case addresses::MailResult::LaunchFailed:
        book_.workspace().prompter->inform(
            {0, tr_(QStringLiteral("Das E-Mail-Programm (xdg-email) konnte nicht gestartet werden.")), {},
             base::Icon::Error});
        break;
    }
}

bool AddressForm::eventFilter(QObject *watched, QEvent *event)
{
    // A release on the e-mail label is consumed here; every other event goes on to QDialog.
    if (watched == Label[11] && event->type() == QEvent::MouseButtonRelease) {
        EmailLabelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AddressForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid is reloaded on showing only when no row is current yet and rows exist, so a
    // reopened window keeps its place.
    if (DBGrid1->currentIndex().isValid() || model_->rowCount() == 0)
        return;
    reloadGrid();
}

void AddressForm::done(int result)
{
    // A pending edit is kept; if it cannot be, closing still goes on.
    postEdits(true);
    // The window state is saved however the dialog ends, accepted or rejected, because done
    // handles both.
    saveState();
    QDialog::done(result);
}

void AddressForm::restructured(RestructureResult)
{
    // The panel is emptied before the boxes are rebound, because field numbers may have changed.
    // The result itself is not used here.
    showRecord(std::nullopt);
    AktuallisiereDBEdit();
}

void AddressForm::exportCsv(const QString &path)
{
    postEdits();
    guarded([&] {
        addresses::exportAddressCsv(book_.workspace(), book_.table(), path, currentCsvOptions());
        // After the export, the table is put back on the edited record.
        if (edit_.record())
            book_.table().go(*edit_.record());
    });
}

void AddressForm::importCsv(const QString &path)
{
    postEdits();
    guarded([&] { addresses::importAddressCsv(book_.workspace(), book_.table(), path, currentCsvOptions()); });
    // Rebinding and refilling the lists runs whether or not the import succeeded.
    AktuallisiereDBEdit();
}

void AddressForm::Exportieren1Click()
{
    const QString path = QFileDialog::getSaveFileName(this, {}, {}, tr_(QStringLiteral("CSV Dateien (*.csv)")));
    if (path.isEmpty())
        return;
    // A name without a .csv ending, in any letter case, gets one: "liste" becomes "liste.csv", and
    // "A.CSV" stays as it is.
    exportCsv(path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".csv"));
}

void AddressForm::Importieren1Click()
{
    const QString path = QFileDialog::getOpenFileName(this, {}, {}, tr_(QStringLiteral("CSV Dateien (*.csv)")));
    if (!path.isEmpty())
        importCsv(path);
}

void AddressForm::Druckereinrichten1Click()
{
    // The printer and its page for the printouts of this window.
    QPrintDialog dialog(printer_.get(), this);
    // Printing to a file is not offered, and the chosen settings stay on printer_ for later
    // printouts.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.exec();
}

void AddressForm::Datensatzdrucken1Click()
{
    postEdits();
    QStringList lines;
    if (!guarded([&] {
            if (edit_.record())
                book_.table().go(*edit_.record());
            lines = addresses::AddressPrinting::recordLines(book_.table());
        }))
        return;
    RecordTextDialog dialog(book_.workspace().translator, this);
    dialog.printer = printer_.get();
    dialog.font = currentFont();
    dialog.setLines(tr_(QStringLiteral("Datensatz drucken")), lines, true);
    WindowStateStorage::execKept(dialog);
}

void AddressForm::AlleDatensaetzedrucken1Click()
{
    postEdits();
    app::Workspace &ws = book_.workspace();
    // Only a Yes answer goes on; No and Cancel both stop the printout.
    if (ws.ask(193, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(194)) != base::Answer::Yes)
        return;
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const printing::Font font = currentFont();
    guarded([&] {
        printOn(*printer_, ws.translator.message(202), [this, &font](printing::Canvas &canvas, int, bool) {
            return addresses::AddressPrinting::printAll(canvas, book_.table(), font);
        }, ws.translator, this);
    });
    // The grid is reloaded after printing, whether or not printing succeeded.
    reloadGrid();
}

void AddressForm::Feldhinzufuegen1Click()
{
    postEdits();
    AddFieldDialog dialog(book_.workspace().translator, this);
    if (WindowStateStorage::execKept(dialog) != QDialog::Accepted)
        return;
    // The book restructures the table, and restructured then rebinds the boxes to the new field
    // list.
    restructured(book_.AddnewField(dialog.name(), dialog.length()));
}

void AddressForm::LetztesFeldloeschen1Click()
{
    postEdits();
    restructured(book_.removeLastField());
}

void AddressForm::Feldlaengenbearbeiten1Click()
{
    postEdits();
    FieldLengthsDialog dialog(book_.table().header().fields, book_.workspace().translator, this);
    if (WindowStateStorage::execKept(dialog) != QDialog::Accepted)
        return;
    restructured(book_.changeLengths(dialog.lengths()));
}

void AddressForm::Felderumsortieren1Click()
{
    postEdits();
    QStringList names;
    // The dialog receives the field names in their current table order.
    for (int i = 0; i < book_.table().fieldCount(); ++i)
        names << book_.table().field(i).name;
    FieldOrderDialog dialog(names, book_.workspace().translator, this);
    if (WindowStateStorage::execKept(dialog) != QDialog::Accepted)
        return;
    restructured(book_.reorder(dialog.formerPositions()));
}

void AddressForm::Anzahlzaehlen1Click()
{
    postEdits();
    QStringList lines;
    const bool counted = guarded([&] { lines = addresses::AddressPrinting::countLines(book_.table()); });
    // The grid is reloaded even when counting failed, and the result dialog is shown only after a
    // successful count.
    reloadGrid();
    if (!counted)
        return;
    RecordTextDialog dialog(book_.workspace().translator, this);
    dialog.setLines(tr_(QStringLiteral("Anzahl der Einträge")), lines, false);
    WindowStateStorage::execKept(dialog);
}

}  // namespace morvane::ui
