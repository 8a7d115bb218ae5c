#pragma once

#include "core/app/workspace.h"
#include "core/booking/journal_print.h"
#include "core/printing/page_drawing.h"

#include <QDialog>

#include <array>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QRadioButton;

namespace morvane::ui {

// "Protokoll/Buchungen drucken": what the journal printout shows, kept in
// the window state; the column order and widths travel with the article
// file, the margin is the one all table printouts share. Preview, printer
// and PDF draw with the same routine.
class TBuchungenForm final : public QDialog {
    Q_OBJECT
public:
    TBuchungenForm(app::Workspace &ws, QPrinter &printer, QWidget *parent = nullptr);

    // The records to print; the filter lists take their distinct values.
    void setSource(booking::JournalSource source);
    booking::JournalPrintSettings settings() const;

    void VorschauBtnClick();
    void DruckenBtnClick();
    void SpaltenUmsortierenBtnClick();
    void SpaltenbreitenBtnClick();
    void SchriftBtnClick();
    void DruckRandBtnClick();
    void PdfBtnClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void restoreState();
    printing::PageDrawing drawing() const;
    // The check boxes and radio buttons the window state keeps.
    QList<QAbstractButton *> switches() const;
    QList<QComboBox *> filterCombos() const;

    app::Workspace &ws_;
    QPrinter &printer_;
    booking::JournalSource source_;
    printing::Font font_;

    QLineEdit *UeberschriftEd;
    QLineEdit *VonEd;
    QLineEdit *BisEd;
    QCheckBox *DatumAnhaengenCheck;
    QCheckBox *LieferdatumCheck;
    std::array<QCheckBox *, booking::kJournalFieldCount> SpaltenChecks{};
    QRadioButton *BeideRadio;
    QRadioButton *AbgaengeRadio;
    QRadioButton *ZugaengeRadio;
    QCheckBox *NurVerkaeufeCheck;
    QCheckBox *GesamtbetragCheck;
    QCheckBox *GesamtMwstCheck;
    QCheckBox *GesamtGewinnCheck;
    QCheckBox *GesamtEkCheck;
    QCheckBox *GitterCheck;
    QComboBox *KundeCombo;
    QComboBox *ArtikelCombo;
    QComboBox *KategorieCombo;
    QComboBox *LieferantCombo;
    QComboBox *KostenstelleCombo;
};

}  // namespace morvane::ui
