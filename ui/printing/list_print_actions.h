#pragma once

#include <QObject>

#include <vector>

namespace morvane::ui {

class TMainForm;
class TIndividuellDruckenForm;
class TProtokollDruckenForm;
class TZugangForm;

// The printouts of the "Datei" menu and the main window's "Drucken..."
// button: the article list, chosen articles, the protocol and the
// receipts/issues summary.
class ListPrintActions final : public QObject {
    Q_OBJECT
public:
    explicit ListPrintActions(TMainForm &form);

    TIndividuellDruckenForm *IndividuellDruckenForm() const { return individuell_; }

    void IndividuellDruckenBtnClick();
    void Artikelauswhlenunddrucken1Click();
    void PrintBookClick();
    void ZugaengeAbgaengeClick();
    // Prints exactly the given rows of the article list (the chosen
    // articles, or the rows a search found); the list's selection stays.
    void printRows(const std::vector<bool> &rows);

private:
    TMainForm &form_;
    TIndividuellDruckenForm *individuell_;
    TProtokollDruckenForm *protokoll_;
    TZugangForm *zugang_;
};

}  // namespace morvane::ui
