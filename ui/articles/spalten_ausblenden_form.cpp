/*
 * Edits the width of every list column, where a width of 0 hides that column. The grid has
 * kListColumnCount rows from construction: one read-only title and one editable width text per
 * row. load() fills it from the model's titles and settings.listColumnWidth(). The two side
 * buttons overwrite the selected row's width. applyTo() parses each row, maps the list column to
 * its stored field through settings.spalte, and writes the clamped width into
 * settings.fieldWidths.
 */
#include "ui/articles/spalten_ausblenden_form.h"

#include "ui/articles/article_table_model.h"
#include "ui/base/grid_dialog_layout.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace morvane::ui {

using articles::kListColumnCount;

TSpaltenAusblendenForm::TSpaltenAusblendenForm(const ArticleTableModel &model,
                                               const articles::ArticleFileSettings &settings, QWidget *parent)
    : TSpaltenAusblendenForm(parent)
{
    load(model, settings);
}

void TSpaltenAusblendenForm::load(const ArticleTableModel &model, const articles::ArticleFileSettings &settings)
{
    // setItem replaces whatever item a cell held before, so load() can be called again for each
    // showing without leaving old values behind.
    for (int c = 0; c < kListColumnCount; ++c) {
        auto *title = new QTableWidgetItem(model.columnTitle(c));
        // Clearing the editable flag keeps the title column fixed; only the width column accepts
        // typing.
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(c, 0, title);
        StringGrid1->setItem(c, 1, new QTableWidgetItem(QString::number(settings.listColumnWidth(c))));
    }
}

TSpaltenAusblendenForm::TSpaltenAusblendenForm(QWidget *parent)
    : QDialog(parent), StringGrid1(new QTableWidget(kListColumnCount, 2, this))
{
    setObjectName(QStringLiteral("SpaltenAusblendenForm"));
    setWindowTitle(QStringLiteral("Spalten ausblenden"));
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Spalte"), QStringLiteral("Breite")});
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto *hide = new QPushButton(QStringLiteral("Ausblenden"), this);
    hide->setObjectName(QStringLiteral("AusblendenBtn"));
    auto *show = new QPushButton(QStringLiteral("Einblenden"), this);
    show->setObjectName(QStringLiteral("EinblendenBtn"));
    connect(hide, &QPushButton::clicked, this, [this] { setSelectedWidth(0); });
    connect(show, &QPushButton::clicked, this, [this] { setSelectedWidth(50); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layOutGridWithSideButtons(this, StringGrid1, {hide, show}, buttons);
    resize(460, 560);
}

void TSpaltenAusblendenForm::setSelectedWidth(int width)
{
    // With no current row, currentRow() is -1 and neither button changes anything.
    const int row = StringGrid1->currentRow();
    if (row >= 0)
        StringGrid1->item(row, 1)->setText(QString::number(width));
}

void TSpaltenAusblendenForm::applyTo(articles::ArticleFileSettings &settings) const
{
    for (int c = 0; c < kListColumnCount; ++c) {
        bool ok = false;
        // The text is trimmed before parsing, so " 40 " counts as 40. An entry such as "40px" or
        // an empty cell fails to parse and leaves that column's stored width as it was.
        const int width = StringGrid1->item(c, 1)->text().trimmed().toInt(&ok);
        if (!ok)
            continue;
        // List column 0 always maps to field 0. List column c > 0 shows field spalte[c - 1], which
        // is stored at index spalte[c - 1] + 1. For example, c = 3 with spalte[2] = 7 writes
        // fieldWidths[8].
        const std::size_t field = c == 0 ? 0 : std::size_t(settings.spalte.at(c - 1) + 1);
        // A negative entry becomes 0, which hides the column; a larger entry stops at
        // ArticleFile::kMaxColumnWidth.
        settings.fieldWidths[field] = std::clamp(width, 0, articles::ArticleFile::kMaxColumnWidth);
    }
}

}  // namespace morvane::ui
