#pragma once

#include "core/printing/label_layout.h"

#include <QDialog>

class QListView;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

class ArticleTickModel;

// "Verschiedene Barcodes drucken...": every article of the list, one line
// each (name, number, barcode), to tick the ones that get labels. The
// articles are taken when the window opens, so a list read again meanwhile
// cannot change what was ticked.
class TVerschiedeneBarcodesForm : public QDialog {
    Q_OBJECT
public:
    explicit TVerschiedeneBarcodesForm(i18n::Translator &translator, QWidget *parent = nullptr);
    ~TVerschiedeneBarcodesForm() override;

    // Shows the window; the ticked articles in list order, empty on Cancel.
    printing::LabelJob choose(const articles::ArticleList &list);
    void setArticles(const articles::ArticleList &list);
    void setTicked(int row, bool ticked);
    printing::LabelJob tickedJob() const;
    void AlleMarkierenBtnClick();

private:
    ArticleTickModel *model_;
    QListView *CheckListBox1;
};

}  // namespace morvane::ui
