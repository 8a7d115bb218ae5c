/*
 * Provides the search dialog, the table model of search hits and the results window. TSearchForm
 * turns its text, column choice and prefix check box into a SearchQuery. SearchResultsModel holds
 * a snapshot of hits with titles and a column-to-field map set in one reset. TSuchErgebnisseForm
 * shows that model and passes clicks and its two buttons to callbacks set by its owner; any
 * callback left unset makes its action do nothing.
 */
#include "ui/articles/search_forms.h"

#include "core/i18n/translator.h"
#include "ui/i18n/component_translator.h"
#include "ui/base/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

TSearchForm::TSearchForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent), translator_(translator)
{
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Suchen"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The search text is data: the translator leaves it alone.
    Edit1->setProperty("tag", 99);
    SpaltenCombo = new QComboBox(this);
    SpaltenCombo->setObjectName(QStringLiteral("SpaltenCombo"));
    // The column titles in the combo box are data too and are not translated.
    SpaltenCombo->setProperty("tag", 99);
    FieldhastostartCheck = new QCheckBox(QStringLiteral("Feld muss mit dem Suchbegriff beginnen"), this);
    FieldhastostartCheck->setObjectName(QStringLiteral("FieldhastostartCheck"));
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Suchtext:"), this), Edit1);
    form->addRow(new QLabel(QStringLiteral("Suchen in dieser Spalte:"), this), SpaltenCombo);
    form->addRow(FieldhastostartCheck);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    // Runs after every child has been created, so all of them are covered.
    TranslateComponents(this, translator);
}

void TSearchForm::setColumns(const QStringList &columnTitles)
{
    const int previous = SpaltenCombo->currentIndex();
    SpaltenCombo->clear();
    // Entry 0 always stands for all columns; the column titles follow from entry 1.
    SpaltenCombo->addItem(translator_.message(226));
    SpaltenCombo->addItems(columnTitles);
    // The previous index is kept only while it is still in range; the title at that index may
    // differ. With 5 titles the count is 6, so a previous 3 stays 3, while a previous 7 falls back
    // to 0.
    SpaltenCombo->setCurrentIndex(previous > 0 && previous < SpaltenCombo->count() ? previous : 0);
}

articles::SearchQuery TSearchForm::query() const
{
    const int entry = SpaltenCombo->currentIndex();
    // Entry 0, or -1 on an empty combo box, searches all columns; entry n searches display column
    // n-1.
    return {Edit1->text(), entry <= 0 ? articles::SearchQuery::kAllColumns : entry - 1,
            FieldhastostartCheck->isChecked()};
}

void SearchResultsModel::setResults(QStringList titles, std::vector<int> fieldOfColumn, std::vector<Hit> hits)
{
    // The titles, the column map and the hits are replaced in one reset, so views never combine
    // parts of two result sets.
    beginResetModel();
    titles_ = std::move(titles);
    fieldOfColumn_ = std::move(fieldOfColumn);
    hits_ = std::move(hits);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(hits_.size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    // The list's columns and the row the hit had in the list.
    return parent.isValid() ? 0 : int(fieldOfColumn_.size()) + 1;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Only display text is supplied; rows beyond the hits give nothing.
    if (role != Qt::DisplayRole || !index.isValid() || std::size_t(index.row()) >= hits_.size())
        return {};
    const Hit &hit = hits_[std::size_t(index.row())];
    const std::size_t column = std::size_t(index.column());
    if (column == fieldOfColumn_.size())
        return hit.row;
    if (column > fieldOfColumn_.size())
        return {};
    const int field = fieldOfColumn_[column];
    // A field of -1 shows the article name instead of a field.
    return field < 0 ? hit.article.name : hit.article.field(field);
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // A section without a title gives an empty header.
    return titles_.value(section);
}

TSuchErgebnisseForm::TSuchErgebnisseForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SuchErgebnisseForm"));
    setWindowTitle(QStringLiteral("Suchergebnisse"));
    model_ = new SearchResultsModel;
    // Parented to the dialog, which then owns and deletes the model.
    model_->setParent(this);
    ResultView = new QTableView(this);
    ResultView->setObjectName(QStringLiteral("ResultView"));
    ResultView->setModel(model_);
    ResultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultView->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultView->verticalHeader()->hide();
    auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        // Not auto-default, so pressing Return in the dialog does not trigger these buttons.
        b->setAutoDefault(false);
        return b;
    };
    DruckenBtn = button("Drucken...", "DruckenBtn");
    CSVExportBtn = button("CSV Export...", "CSVExportBtn");
    AbbrechenBtn = button("Abbrechen", "AbbrechenBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DruckenBtn);
    buttons->addWidget(CSVExportBtn);
    buttons->addStretch();
    buttons->addWidget(AbbrechenBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ResultView);
    layout->addLayout(buttons);
    resize(700, 350);

    connect(ResultView, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && resultClicked)
            resultClicked(model_->hits()[std::size_t(index.row())]);
    });
    connect(ResultView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The window closes only when the callback reports that the hit was taken.
        if (index.isValid() && resultDoubleClicked && resultDoubleClicked(model_->hits()[std::size_t(index.row())]))
            close();
    });
    connect(DruckenBtn, &QPushButton::clicked, this, [this] {
        if (printResults)
            printResults(model_->hits());
    });
    connect(CSVExportBtn, &QPushButton::clicked, this, [this] {
        if (exportResults)
            exportResults(model_->hits());
    });
    // Abbrechen only rejects the dialog; it sends nothing to the owner.
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace morvane::ui
