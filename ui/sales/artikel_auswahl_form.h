#pragma once

#include "core/app/workspace.h"
#include "core/sales/document.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace morvane::ui {

class ArticleChooserModel;

// "Artikel auf die Rechnung setzen": picks a warehouse article or a local
// article for a new position.
class TArtikelAuswahlForm final : public QDialog {
    Q_OBJECT
public:
    TArtikelAuswahlForm(app::Workspace &ws, QWidget *parent = nullptr);

    // The warehouse articles; on OK the flags take the check marks and the
    // answer is the chosen article's row in the workspace's list.
    std::optional<int> chooseArticle(std::array<bool, sales::kColumnFlagCount> &flags);
    // The local articles; on OK the chosen one's place in that list.
    std::optional<int> chooseLocal(const std::vector<sales::LocalArticle> &articles);

    // "Spaltenbezeichnung mit übernehmen" and the column captions, for the description.
    bool withCaptions() const;
    QStringList columnCaptions() const;

    void OkBtnClick();
    void ScanEdReturn();
    void SuchenBtnClick();
    void NeuLadenBtnClick();

    QLineEdit *ScanEd = nullptr;
    QTableView *ListView1 = nullptr;
    QListView *CheckListBox1 = nullptr;
    QCheckBox *SpaltenbezeichnungCB = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *AbbrechenBtn = nullptr;
    QPushButton *SuchenBtn = nullptr;
    QPushButton *NeuLadenBtn = nullptr;
    ArticleChooserModel *model() const { return model_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString tr_(const QString &german) const { return ws_.translator.translate(german); }
    void fillArticles();

    app::Workspace &ws_;
    ArticleChooserModel *model_ = nullptr;
    QStandardItemModel *columns_ = nullptr;
    bool local_ = false;
};

}  // namespace morvane::ui
