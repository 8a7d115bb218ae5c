#pragma once

#include "ui/sales/collecting_window.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QPrinter;

namespace morvane::ui {

class ArticleChooser;
class TLieferDruckForm;
class TPrintPackliistForm;
class TRechnungsForm;

// "Lieferschein drucken": collects scanned or chosen articles, prints them
// with the next delivery-note number, books them or hands them to the
// document window.
class TLieferscheinDruckenForm final : public CollectingWindow {
    Q_OBJECT

public:
    TLieferscheinDruckenForm(TMainForm &main, TRechnungsForm *documents, TLieferDruckForm &printForm);

    // Fills the article drop-down from the main list, the selected article
    // preselected (each time the menu item opens the window).
    void fillArticles(int selectedRow);
    void addClick();
    void printClick() override;
    void handOverClick();

    QComboBox *ArtikelCombo = nullptr;
    QLineEdit *SuchEd = nullptr;

private:
    TRechnungsForm *documents_;
    TLieferDruckForm &printForm_;
    ArticleChooser *chooser_ = nullptr;
};

// "Wareneingang...": collects articles, prints a goods receipt list and
// books the rows as receipts.
class TWareneingangForm final : public CollectingWindow {
    Q_OBJECT
public:
    TWareneingangForm(TMainForm &main, TLieferDruckForm &printForm);
    void printClick() override;

private:
    TLieferDruckForm &printForm_;
};

// "Packliste drucken...": collects articles with their storage location
// and a storage place asked for each, and prints a packing list.
class TPacklisteForm final : public CollectingWindow {
    Q_OBJECT
public:
    TPacklisteForm(TMainForm &main, TPrintPackliistForm &printForm);
    void printClick() override;
    // "Artikel suchen...": the matching articles in the result list.
    void searchClick();
    // A double click on a result: a row for that article.
    void resultChosen(int result);

    QLineEdit *SuchEd = nullptr;
    QTreeWidget *ResultList = nullptr;
    QCheckBox *StellplatzCheck = nullptr;

private:
    TPrintPackliistForm &printForm_;
    std::vector<articles::ArticleIdentity> results_;
};

// The menu items "Lieferschein drucken..." (F3, also the main window's
// button), "Wareneingang erfassen...", "Packliste drucken..." and
// "Lieferscheine erfassen...".
void installDeliveryNoteWindow(TMainForm &form, TRechnungsForm *documents);

}  // namespace morvane::ui
