#pragma once

#include "core/articles/article_editing.h"
#include "core/settings/rights.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QTableView;

namespace morvane::ui {

class ArticleTableModel;
class TMainForm;
class TAusblendenForm;
class TMwstDefaultForm;
class TNeuerArtikelForm;

// The article handlers of the main window: "Neuer Artikel", "Artikel
// bearbeiten..." (and double click), "Artikel löschen", "Artikel
// duplizieren...", the VAT items, field hiding, the preset of the first free
// column and the whole-piece mode. Attached to the window's controls by their
// names; owns the article dialog.
class ArticleActions final : public QObject {
    Q_OBJECT
public:
    ArticleActions(TMainForm &form, const settings::Session &session);
    ~ArticleActions() override;

    TNeuerArtikelForm *NeuerArtikelForm() const { return dialog_; }
    TMwstDefaultForm *MwstDefaultForm() const { return mwstDefaultForm_; }
    TAusblendenForm *AusblendenForm() const { return hidingForm_; }

    // Read from the menu check marks each time they are needed.
    articles::EditingOptions editingOptions() const;
    bool wholePieces() const;

    // The fields hidden in the article dialog (kept with the state of the
    // field-hiding window) and the preset of the first free column.
    QStringList hiddenFields;
    QString firstFreeColumnPreset;
    bool ekHiddenInDialog() const { return hiddenFields.contains(QStringLiteral("EK Preis")); }

    // Set by the main window: saving options.dat, re-applying the rights, and
    // re-reading the list with its column layout.
    std::function<void()> saveOptions;
    std::function<void()> rightsChanged;
    std::function<void()> reloadList;
    // Supplier e-mails for the drop-down list (the supplier table).
    std::function<QStringList()> supplierEmails;
    // Books the selected article as "Abgang/Zugang buchen" does; the edit
    // dialog offers its booking button only when this is set.
    std::function<void()> bookSelected;
    // The "Werte addieren" rule as its window holds it; none: off.
    std::function<articles::GroupSumRule()> groupSumRule;

    void NewArtikelBtnClick();
    // "Neuer Artikel" for a scanned unknown code: the code is the barcode, and
    // the scanner's Enter does not close the dialog.
    void NewArtikelWithBarcode(const QString &code);
    // The same with the code as the article number (the till's unknown or
    // typed codes).
    void NewArtikelWithNumber(const QString &code);
    void EditArtikelBtnClick();
    void DelBtnClick();
    void Artikelduplizieren1Click();
    void MwStStartvoreinstellen1Click();
    void MwStfralleArtikelsetzen1Click();
    void SpaltenunterArtikelbearbeitenausblenden1Click();
    void InhaltderfreienSpaltefrneueArtikelvoreinstellen1Click();
    // The selected article's pictures in the picture viewer, its link in the
    // browser.
    void ZeigeBild1Click();
    void OeffneLink1Click();
    // Applies the field hiding and the purchase-price rule to the dialog.
    void BlendeSpaltenAus();
    // The list's in-place name editing (F2 on the name), as the rights say.
    void setNameEditing(bool allowed);

private:
    void newArticleWith(int field, const QString &code);
    enum class Start { Create, Edit, Duplicate };
    // Runs the dialog from a write phase to its end, then continues with
    // "Speichern und neuer Artikel" / "Vorheriger" / "Nächster" as asked.
    void run(Start start, int row);
    int currentRow() const;
    void selectRow(int row);
    void prepareDialog();
    QAction *action(const char *caption) const;
    void reload();
    // TMwstDefaultForm on the default VAT; false when cancelled.
    bool editDefaultVat();

    TMainForm &form_;
    app::Workspace &ws_;
    const settings::Session &session_;
    QTableView *view_;
    ArticleTableModel *model_;
    TNeuerArtikelForm *dialog_;
    TMwstDefaultForm *mwstDefaultForm_;
    QString presetCode_;
    int presetField_ = 0;
    TAusblendenForm *hidingForm_;
};

}  // namespace morvane::ui
