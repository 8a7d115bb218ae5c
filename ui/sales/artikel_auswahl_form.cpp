/*
 * A modal dialog that picks an article for an invoice, in one of two modes. chooseArticle shows
 * the workspace's article list with a check list of columns: the flags are read in before the
 * dialog runs and written back on accept. chooseLocal shows a vector from the caller and hides the
 * column controls. local_ records the mode so that reloading acts on the right data. Both return
 * the model's source row for the table's current row, or nullopt on cancel; Return in the scan
 * field accepts on an exact match.
 */
#include "ui/sales/artikel_auswahl_form.h"

#include "core/articles/column_titles.h"
#include "core/articles/shared_access.h"
#include "ui/sales/document_models.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

TArtikelAuswahlForm::TArtikelAuswahlForm(app::Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws)
{
    setObjectName(QStringLiteral("ArtikelAuswahlForm"));
    setWindowTitle(tr_(QStringLiteral("Artikel auf die Rechnung setzen")));
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        tr_(QStringLiteral("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:")), this));
    auto *scanRow = new QHBoxLayout;
    ScanEd = new QLineEdit(this);
    ScanEd->setObjectName(QStringLiteral("ScanEd"));
    SuchenBtn = new QPushButton(tr_(QStringLiteral("Artikel suchen...")), this);
    SuchenBtn->setObjectName(QStringLiteral("SuchenBtn"));
    // Auto-default is off on every button, so Return in ScanEd fires returnPressed and does not
    // click a default button.
    SuchenBtn->setAutoDefault(false);
    NeuLadenBtn = new QPushButton(tr_(QStringLiteral("Liste neu laden")), this);
    NeuLadenBtn->setObjectName(QStringLiteral("NeuLadenBtn"));
    NeuLadenBtn->setAutoDefault(false);
    scanRow->addWidget(ScanEd, 1);
    scanRow->addWidget(SuchenBtn);
    scanRow->addWidget(NeuLadenBtn);
    layout->addLayout(scanRow);

    model_ = new ArticleChooserModel(this);
    // The model translates its texts through the dialog's tr_.
    model_->translate = [this](const QString &t) { return tr_(t); };
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(20);
    ListView1->horizontalHeader()->setDefaultSectionSize(100);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ListView1, 1);

    layout->addWidget(new QLabel(
        tr_(QStringLiteral("Diese Spalten sollen mit in die Bezeichnung des Artikels übernommen werden:")), this));
    // Rebuilt on every chooseArticle call; its rows match columnCaptions one for one.
    columns_ = new QStandardItemModel(this);
    CheckListBox1 = new QListView(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setModel(columns_);
    CheckListBox1->setMaximumHeight(110);
    layout->addWidget(CheckListBox1);
    SpaltenbezeichnungCB = new QCheckBox(tr_(QStringLiteral("Spaltenbezeichnung mit übernehmen")), this);
    SpaltenbezeichnungCB->setObjectName(QStringLiteral("SpaltenbezeichnungCB"));
    layout->addWidget(SpaltenbezeichnungCB);

    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(tr_(QStringLiteral("OK, Artikel auf die Rechnung")), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setAutoDefault(false);
    AbbrechenBtn = new QPushButton(tr_(QStringLiteral("Abbrechen")), this);
    AbbrechenBtn->setObjectName(QStringLiteral("AbbrechenBtn"));
    AbbrechenBtn->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(AbbrechenBtn);
    layout->addLayout(buttons);

    connect(OkBtn, &QPushButton::clicked, this, &TArtikelAuswahlForm::OkBtnClick);
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SuchenBtn, &QPushButton::clicked, this, &TArtikelAuswahlForm::SuchenBtnClick);
    connect(NeuLadenBtn, &QPushButton::clicked, this, &TArtikelAuswahlForm::NeuLadenBtnClick);
    connect(ScanEd, &QLineEdit::returnPressed, this, &TArtikelAuswahlForm::ScanEdReturn);
    // Both a double-click and activation go through OkBtnClick's check that a row is selected.
    connect(ListView1, &QTableView::doubleClicked, this, &TArtikelAuswahlForm::OkBtnClick);
    connect(ListView1, &QTableView::activated, this, &TArtikelAuswahlForm::OkBtnClick);
}

void TArtikelAuswahlForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the scan field so that a scanner's input lands there at once.
    ScanEd->setFocus();
}

QStringList TArtikelAuswahlForm::columnCaptions() const
{
    QStringList captions;
    const auto &titles = articles::listColumnTitles();
    // Starts at k = 1, skipping the first title, so check row k stands for title k + 1 and for
    // flags[k].
    for (std::size_t k = 1; k < titles.size(); ++k)
        captions.append(tr_(titles[k]));
    return captions;
}

bool TArtikelAuswahlForm::withCaptions() const
{
    return SpaltenbezeichnungCB->isChecked();
}

void TArtikelAuswahlForm::fillArticles()
{
    const auto &titles = articles::listColumnTitles();
    QStringList shown;
    for (const QString &t : titles)
        shown.append(tr_(t));
    // Unlike columnCaptions, all titles are shown here, the first one included; message 130 is
    // handed to the model along with them.
    model_->showArticles(&ws_.articles, ws_.translator.message(130), shown);
}

std::optional<int> TArtikelAuswahlForm::chooseArticle(std::array<bool, sales::kColumnFlagCount> &flags)
{
    // Marks article mode so that "Liste neu laden" re-reads the workspace list.
    local_ = false;
    columns_->clear();
    const QStringList captions = columnCaptions();
    for (int k = 0; k < captions.size(); ++k) {
        auto *item = new QStandardItem(captions[k]);
        item->setCheckable(true);
        // Rows beyond kColumnFlagCount start unchecked, and their state is never written back.
        item->setCheckState(k < sales::kColumnFlagCount && flags[std::size_t(k)] ? Qt::Checked : Qt::Unchecked);
        columns_->appendRow(item);
    }
    CheckListBox1->setVisible(true);
    SpaltenbezeichnungCB->setVisible(true);
    ScanEd->clear();
    fillArticles();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Flags are written back only on accept; on cancel they stay as passed in.
    for (int k = 0; k < columns_->rowCount() && k < sales::kColumnFlagCount; ++k)
        flags[std::size_t(k)] = columns_->item(k)->checkState() == Qt::Checked;
    // The model maps the table's current row to the source row, because a filter may hide or
    // reorder rows.
    return model_->sourceRow(ListView1->currentIndex().row());
}

std::optional<int> TArtikelAuswahlForm::chooseLocal(const std::vector<sales::LocalArticle> &articles)
{
    local_ = true;
    CheckListBox1->setVisible(false);
    SpaltenbezeichnungCB->setVisible(false);
    ScanEd->clear();
    // Local mode shows numbers with the workspace's decimal separator.
    model_->showLocal(&articles, ws_.format.decimalSeparator);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return model_->sourceRow(ListView1->currentIndex().row());
}

void TArtikelAuswahlForm::OkBtnClick()
{
    // Needs a current index and a selection; otherwise message 129 is shown and the dialog stays
    // open.
    if (!ListView1->currentIndex().isValid() || !ListView1->selectionModel()->hasSelection()) {
        ws_.inform(129, base::Icon::Error);
        return;
    }
    accept();
}

void TArtikelAuswahlForm::ScanEdReturn()
{
    // Needs an exact match of the scan text; on -1, message 129 is shown and the dialog stays
    // open.
    const int row = model_->findExact(ScanEd->text());
    if (row < 0) {
        ws_.inform(129, base::Icon::Error);
        return;
    }
    // The row is made both selected and current, because chooseArticle and chooseLocal read the
    // current index after accept.
    ListView1->selectRow(row);
    ListView1->setCurrentIndex(model_->index(row, 0));
    accept();
}

void TArtikelAuswahlForm::SuchenBtnClick()
{
    model_->filter(ScanEd->text());
}

void TArtikelAuswahlForm::NeuLadenBtnClick()
{
    // In local mode the caller's vector is the data, so reloading only clears the filter.
    if (local_) {
        model_->filter({});
        return;
    }
    // The shared-access check runs first, then the list is rebuilt from ws_.articles.
    articles::SharedAccess::IstDBAktuell(ws_);
    fillArticles();
}

}  // namespace morvane::ui
