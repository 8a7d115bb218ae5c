/*
 * Builds three result dialogs: an occupancy table, a storage location with its bin bookings, and a
 * plain text report. Each window is built once in its constructor and then given data through its
 * fill method, which replaces whatever it showed before. The shared okButton helper ends each
 * layout with a right-aligned OK button that accepts the dialog. The occupancy table is drawn
 * through a StringTableModel, with each row's entries spread into pairs of key and quantity
 * columns.
 */
#include "ui/booking/stell_plaetze_form.h"

#include "ui/booking/string_table_model.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// The button sits on its own row, pushed right by the stretch, and the dialog is its parent.
QPushButton *okButton(QDialog *dialog, QVBoxLayout *layout)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    return ok;
}

}  // namespace

TStellPlaetzeForm::TStellPlaetzeForm(app::Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws)
{
    setObjectName(QStringLiteral("StellPlaetzeForm"));
    setWindowTitle(ws.translator.translate(QStringLiteral("Stellplätze/Paletten")));
    auto *layout = new QVBoxLayout(this);
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->setDefaultSectionSize(100);
    model_ = new StringTableModel(this);
    ListView1->setModel(model_);
    layout->addWidget(ListView1);
    OKBtn = okButton(this, layout);
    resize(700, 480);
}

void TStellPlaetzeForm::fill(const booking::Occupancy &table, int firstTitle, int entryTitle, int selectRow)
{
    i18n::Translator &t = ws_.translator;
    // The number of column pairs is the largest entry count of any row, so every row fits.
    // Example: rows with 1, 3 and 2 entries give 3 pairs and 7 columns, and the shorter rows show
    // blanks in their missing cells.
    std::size_t pairs = 0;
    for (const booking::OccupancyRow &row : table)
        pairs = std::max(pairs, row.entries.size());
    // All titles are numbered translator messages, so the same table can serve bins, pallets and
    // articles with different headings.
    QStringList titles{t.message(firstTitle)};
    for (std::size_t i = 0; i < pairs; ++i)
        titles << t.message(entryTitle) << t.message(3);
    std::vector<QStringList> rows;
    rows.reserve(table.size());
    for (const booking::OccupancyRow &row : table) {
        QStringList cells{row.key};
        for (const booking::OccupancyEntry &e : row.entries)
            cells << e.key << e.quantity.toString(ws_.format.decimalSeparator);
        rows.push_back(std::move(cells));
    }
    model_->setRows(titles, std::move(rows));
    // A selectRow outside the new row range, including the default -1, selects nothing and does
    // not scroll.
    if (selectRow >= 0 && selectRow < model_->rowCount()) {
        ListView1->selectRow(selectRow);
        ListView1->scrollTo(model_->index(selectRow, 0), QAbstractItemView::PositionAtCenter);
    }
}

// The workspace is not kept: this window needs it only to translate its captions while it is
// built.
TStellplaetzezeigenForm::TStellplaetzezeigenForm(app::Workspace &ws, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StellplaetzezeigenForm"));
    i18n::Translator &t = ws.translator;
    setWindowTitle(t.translate(QStringLiteral("Zeige Lagerplatz und Stellplätze...")));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    LagerplatzEd = new QLineEdit(this);
    LagerplatzEd->setObjectName(QStringLiteral("LagerplatzEd"));
    LagerplatzEd->setReadOnly(true);
    StellplaetzeMemo = new QPlainTextEdit(this);
    StellplaetzeMemo->setObjectName(QStringLiteral("StellplaetzeMemo"));
    StellplaetzeMemo->setReadOnly(true);
    form->addRow(t.translate(QStringLiteral("Lagerplatz:")), LagerplatzEd);
    form->addRow(t.translate(QStringLiteral("Stellplätze:")), StellplaetzeMemo);
    layout->addLayout(form);
    OKBtn = okButton(this, layout);
}

void TStellplaetzezeigenForm::fill(const QString &location, const QStringList &bookings)
{
    LagerplatzEd->setText(location);
    // Each booking becomes one line of the read-only memo; an empty list leaves the memo empty.
    StellplaetzeMemo->setPlainText(bookings.join(u'\n'));
}

TReportForm::TReportForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportForm"));
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
    // The report's OK button is not kept in a member, unlike in the other two windows.
    okButton(this, layout);
    resize(560, 420);
}

void TReportForm::fill(const QString &title, const QStringList &lines)
{
    // The title is set on each fill, so one window can show different reports one after another.
    setWindowTitle(title);
    Memo1->setPlainText(lines.join(u'\n'));
}

}  // namespace morvane::ui
