#pragma once

#include "core/articles/article_identity.h"

#include <QObject>
#include <QStringList>

#include <vector>

class QComboBox;
class QHBoxLayout;
class QLineEdit;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// The article drop-down "Artikel:" with "Artikel suchen:", "Suche Artikel"
// and "Weitersuchen", as the delivery note and the delivery-note capture
// windows have it. Each entry keeps its article's identity, so the list
// may be re-read while the window is open.
class ArticleChooser final : public QObject {
    Q_OBJECT
public:
    ArticleChooser(i18n::Translator &translator, QWidget *parent);

    // One entry per article in list order; the selected row preselected,
    // else the first entry.
    void fill(const articles::ArticleList &list, int selectedRow);
    // The chosen article's row in the list now; -1 when there is none.
    int chosenRow(const articles::ArticleList &list) const;
    void searchClick();
    void searchNextClick();

    QComboBox *ArtikelCombo;
    QLineEdit *SuchEd;
    QHBoxLayout *comboRow;   // "Artikel:" and the drop-down
    QHBoxLayout *searchRow;  // "Artikel suchen:" and its buttons

private:
    QStringList entries_;
    std::vector<articles::ArticleIdentity> identities_;
};

}  // namespace morvane::ui
