#pragma once

#include "core/booking/booking_prompts.h"
#include "core/booking/place_balances.h"

#include <QObject>

#include <functional>

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class TLagerPlatzForm;
class TMainForm;
class TReportForm;
class TStellPlaetzeForm;
class TStellPlatzBelForm;
class TStellplaetzezeigenForm;
class TVerknForm;

// The main window's functions for sets, bins and pallets: the links window,
// the possible set quantities, the place overviews and occupancy lists, the
// move to another bin, "Palette finden..." and the checks for values used
// twice. Attached to the menu items by their names.
class SetsPlacesActions final : public QObject {
    Q_OBJECT
public:
    SetsPlacesActions(TMainForm &form, const settings::Session &session);
    ~SetsPlacesActions() override;

    void Artikelverknpfen1Click();
    void MoeglicheMengen1Click();
    void LagerplatzBelegung1Click();
    void StellplatzBelegung1Click();
    void ArtikelaufanderenStellplatzbuchen1Click();
    void ZeigeLagerplatzundStellplaetze1Click();
    void Palettefinden1Click();
    void Occupancy1Click(int kind);  // 0 bins, 1 pallets, 2 pallets of the articles
    void DuplicateCheck1Click(booking::DuplicateCheck check);

    // Set by the main window: re-reading the list with its column layout.
    std::function<void()> reloadList;

    TVerknForm *VerknForm() const { return verknForm_; }
    TStellPlatzBelForm *StellPlatzBelForm() const { return stellPlatzBelForm_; }
    TLagerPlatzForm *LagerPlatzForm() const { return lagerPlatzForm_; }
    TStellPlaetzeForm *StellPlaetzeForm() const { return stellPlaetzeForm_; }
    TStellplaetzezeigenForm *StellplaetzezeigenForm() const { return zeigenForm_; }
    TReportForm *ReportForm() const { return reportForm_; }

private:
    void selectArticle(int row);
    int selectedRow() const;

    TMainForm &form_;
    app::Workspace &ws_;
    const settings::Session &session_;
    booking::PlaceJournal journal_;
    booking::PromptMemory memory_;
    TVerknForm *verknForm_ = nullptr;
    TStellPlatzBelForm *stellPlatzBelForm_ = nullptr;
    TLagerPlatzForm *lagerPlatzForm_ = nullptr;
    TStellPlaetzeForm *stellPlaetzeForm_ = nullptr;
    TStellplaetzezeigenForm *zeigenForm_ = nullptr;
    TReportForm *reportForm_ = nullptr;
};

}  // namespace morvane::ui
