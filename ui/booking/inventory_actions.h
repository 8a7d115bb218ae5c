#pragma once

#include <QObject>

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class TImportBookingsForm;
class TInventurForm;
class TMainForm;

// The main window's count and import functions: the inventory window, the
// booking import from a CSV file and the removal of empty articles.
// Attached to the menu items by their names.
class InventoryActions final : public QObject {
    Q_OBJECT
public:
    InventoryActions(TMainForm &form, const settings::Session &session);

    void Inventur1Click(bool onePlace);
    void BuchungenImportieren1Click();
    void ArtikelOhneBestandLoeschen1Click();

    TImportBookingsForm *ImportBookingsForm() const { return importForm_; }

private:
    TMainForm &form_;
    const settings::Session &session_;
    TImportBookingsForm *importForm_;
    TInventurForm *inventur_;
};

}  // namespace morvane::ui
