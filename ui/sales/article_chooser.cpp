/*
 * Combines the article drop-down with a search row. fill builds the display strings and the
 * identities from the same list, so that index i of each refers to the same article. chosenRow
 * resolves the chosen identity against the list passed at call time, so it returns the right row
 * even after the list is re-read. Both search buttons search the stored display strings and move
 * the drop-down's current index.
 */
#include "ui/sales/article_chooser.h"

#include "core/i18n/translator.h"
#include "core/sales/delivery_rows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

#include <tuple>

namespace morvane::ui {

ArticleChooser::ArticleChooser(i18n::Translator &translator, QWidget *parent)
    : QObject(parent), ArtikelCombo(new QComboBox(parent)), SuchEd(new QLineEdit(parent)),
      comboRow(new QHBoxLayout), searchRow(new QHBoxLayout)
{
    auto t = [&translator](const char *text) { return translator.translate(QString::fromUtf8(text)); };
    ArtikelCombo->setObjectName(QStringLiteral("ArtikelCombo"));
    // A plain list model and no width taken from the entries: with 100,000
    // articles an item per entry and a look at every text would make the
    // window slow to open.
    ArtikelCombo->setModel(new QStringListModel(ArtikelCombo));
    // The width comes from a fixed minimum of 30 characters rather than from the entries.
    ArtikelCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ArtikelCombo->setMinimumContentsLength(30);
    SuchEd->setObjectName(QStringLiteral("SuchEd"));
    comboRow->addWidget(new QLabel(t("Artikel:"), parent));
    comboRow->addWidget(ArtikelCombo, 1);
    searchRow->addWidget(new QLabel(t("Artikel suchen:"), parent));
    searchRow->addWidget(SuchEd, 1);
    // Each tuple holds a caption, an object name and a slot. Auto-default is off so that Return
    // inside a dialog does not click these buttons.
    for (const auto &[caption, name, slot] : {std::tuple{"Suche Artikel", "SucheBtn", &ArticleChooser::searchClick},
                                              std::tuple{"Weitersuchen", "WeiterBtn", &ArticleChooser::searchNextClick}}) {
        auto *b = new QPushButton(t(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        searchRow->addWidget(b);
    }
}

void ArticleChooser::fill(const articles::ArticleList &list, int selectedRow)
{
    entries_ = sales::articleChoices(list);
    identities_ = articles::identitiesOf(list);
    // The model was set in the constructor as a QStringListModel, which makes this cast hold.
    static_cast<QStringListModel *>(ArtikelCombo->model())->setStringList(entries_);
    // A row out of range falls back to 0; with an empty list no entry is current, so chosenRow
    // then returns -1.
    ArtikelCombo->setCurrentIndex(selectedRow >= 0 && selectedRow < entries_.size() ? selectedRow : 0);
}

int ArticleChooser::chosenRow(const articles::ArticleList &list) const
{
    const int i = ArtikelCombo->currentIndex();
    // -1 when nothing is chosen; otherwise the row that find reports in the current list.
    return i >= 0 && std::size_t(i) < identities_.size() ? identities_[std::size_t(i)].find(list) : -1;
}

void ArticleChooser::searchClick()
{
    // A start of -1 searches from the beginning, while searchNextClick starts from the current
    // entry; when nothing is found, the selection stays as it is.
    if (const int i = sales::findArticleChoice(entries_, SuchEd->text(), -1); i >= 0)
        ArtikelCombo->setCurrentIndex(i);
}

void ArticleChooser::searchNextClick()
{
    if (const int i = sales::findArticleChoice(entries_, SuchEd->text(), ArtikelCombo->currentIndex()); i >= 0)
        ArtikelCombo->setCurrentIndex(i);
}

}  // namespace morvane::ui
