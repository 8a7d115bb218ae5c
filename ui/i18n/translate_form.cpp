/*
 * The dictionary editor window. A DictionaryModel shows the workspace dictionary in a grid; each
 * edit marks the translator dirty and restarts a one-second single-shot timer, so saving happens
 * after the typing stops, and done() flushes a pending save before the window closes. Row deletion
 * asks first and saves at once, and the search walks the cells from the current one onward, asking
 * after each hit whether to go on. showEvent reloads the model because the same window is reused
 * while the dictionary grows.
 */
#include "ui/i18n/translate_form.h"

#include "ui/i18n/dictionary_model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

TTranslateForm::TTranslateForm(app::Workspace &ws, QWidget *parent)
    : QDialog(parent), ws_(ws), model_(new DictionaryModel(ws.dictionary, this)), StringGrid1(new QTableView(this)),
      SuchEdit(new QLineEdit(this)), FixiertCheck(new QCheckBox(QStringLiteral("Erste Spalte ist fixiert"), this))
{
    setObjectName(QStringLiteral("TranslateForm"));
    setWindowTitle(QStringLiteral("Übersetzen"));
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(model_);
    // Rows are sized from the font so the header texts fit when the German column is fixed.
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    SuchEdit->setObjectName(QStringLiteral("SuchEdit"));
    // Tag 99 makes TranslateComponents leave the search text alone.
    SuchEdit->setProperty("tag", 99);
    FixiertCheck->setObjectName(QStringLiteral("FixiertCheck"));
    FixiertCheck->setChecked(true);

    saveTimer_.setSingleShot(true);
    // Restarting a single-shot timer on every edit means only the last edit of a burst triggers
    // the save, one second later.
    saveTimer_.setInterval(1000);
    connect(&saveTimer_, &QTimer::timeout, this, &TTranslateForm::save);
    connect(model_, &DictionaryModel::edited, this, [this] {
        // The translator is marked dirty before saving, which lets saveDictionaryIfChanged see
        // that there is something to write.
        ws_.translator.markDirty();
        saveTimer_.start();
    });
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    // Fixed, the German texts move into the row header: it does not scroll
    // sideways with the languages, and it cannot be edited.
    StringGrid1->verticalHeader()->setMaximumWidth(320);
    auto fix = [this](bool fixed) {
        model_->setFirstColumnFixed(fixed);
        // Column 0 is hidden while the model shows the German texts as row headers, so they are
        // not displayed twice.
        StringGrid1->setColumnHidden(0, fixed);
    };
    connect(FixiertCheck, &QCheckBox::toggled, this, fix);
    // The lambda is called once by hand because setChecked(true) ran before the connection and
    // sent no toggled signal.
    fix(FixiertCheck->isChecked());

    auto *remove = new QPushButton(QStringLiteral("Zeile löschen"), this);
    remove->setObjectName(QStringLiteral("ZeileLoeschenBtn"));
    auto *search = new QPushButton(QStringLiteral("Suchen"), this);
    search->setObjectName(QStringLiteral("SuchenBtn"));
    auto *back = new QPushButton(QStringLiteral("Zurück..."), this);
    back->setObjectName(QStringLiteral("ZurueckBtn"));
    connect(remove, &QPushButton::clicked, this, &TTranslateForm::ZeileLoeschenClick);
    connect(search, &QPushButton::clicked, this, &TTranslateForm::SuchenClick);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    // A widget shortcut fires only while the grid has focus, so Delete in the search field still
    // deletes characters.
    auto *del = new QShortcut(QKeySequence::Delete, StringGrid1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &TTranslateForm::ZeileLoeschenClick);

    auto *row = new QHBoxLayout;
    row->addWidget(remove);
    row->addWidget(SuchEdit, 1);
    row->addWidget(search);
    row->addWidget(FixiertCheck);
    row->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(row);
    resize(1000, 640);
}

void TTranslateForm::showEvent(QShowEvent *event)
{
    model_->reload();
    QDialog::showEvent(event);
}

void TTranslateForm::save()
{
    // Stopping the timer first keeps a manual save from being followed by a second one from the
    // timer.
    saveTimer_.stop();
    ws_.saveDictionaryIfChanged();
}

void TTranslateForm::done(int result)
{
    // Only a pending save is flushed; if nothing was edited since the last save, closing writes
    // nothing.
    if (saveTimer_.isActive())
        save();
    QDialog::done(result);
}

void TTranslateForm::ZeileLoeschenClick()
{
    const int row = StringGrid1->currentIndex().row();
    // A missing current cell gives row -1 and returns without asking.
    if (row < 0 || row >= ws_.dictionary.size())
        return;
    const base::Message question{223, ws_.dictionary.entry(row).texts[0], ws_.translator.message(223),
                                 base::Icon::Question};
    // Only Yes deletes; No and Cancel both leave the entry.
    if (ws_.prompter->ask(question, base::Buttons::YesNoCancel) != base::Answer::Yes)
        return;
    model_->removeEntry(row);
    ws_.translator.markDirty();
    // Deletion is saved at once instead of through the timer.
    save();
    // The cursor stays on the same row number, or moves to the new last row; e.g. deleting row 4
    // of 5 leaves row 4 of 4 current, deleting the last of 5 selects row 3.
    StringGrid1->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
}

void TTranslateForm::SuchenClick()
{
    const QString needle = SuchEdit->text();
    if (needle.isEmpty())
        return;
    const QModelIndex start = StringGrid1->currentIndex();
    // The search starts one cell after the current one, so repeating it from a hit moves on
    // instead of finding the same cell again.
    int r0 = start.isValid() ? start.row() : 0;
    int c0 = start.isValid() ? start.column() + 1 : 0;
    for (int r = r0; r < model_->rowCount(); ++r) {
        // Only the starting row begins at c0; later rows start at column 0. Reaching the last cell
        // ends the search without a message and without wrapping.
        for (int c = (r == r0 ? c0 : 0); c < model_->columnCount(); ++c) {
            // The hidden column 0 is searched too, since the model still serves it.
            if (!model_->index(r, c).data().toString().contains(needle, Qt::CaseInsensitive))
                continue;
            StringGrid1->setCurrentIndex(model_->index(r, c));
            StringGrid1->scrollTo(model_->index(r, c));
            const base::Message again{222, ws_.translator.message(222), ws_.translator.message(221),
                                      base::Icon::Question};
            // Every hit stops and asks; any answer but Yes ends the search with the hit selected.
            if (ws_.prompter->ask(again, base::Buttons::YesNo) != base::Answer::Yes)
                return;
        }
    }
}

}  // namespace morvane::ui
