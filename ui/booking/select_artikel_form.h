#pragma once

#include "core/app/workspace.h"
#include "core/booking/scan_operation.h"
#include "ui/base/settings_dialog.h"

#include <optional>

class QLineEdit;
class QTreeWidget;

namespace morvane::ui {

// "Artikel auswählen": several articles match a scan (or are on a scanned
// storage place); the user picks one, by click or by scanning its article
// number or barcode into the window's own scan field.
class TSelectArtikelForm final : public SettingsDialog {
    Q_OBJECT
public:
    TSelectArtikelForm(app::Workspace &ws, QWidget *parent = nullptr);
    // The chosen entry's position; nullopt on Cancel.
    std::optional<int> choose(const std::vector<booking::ArticleChoice> &entries);

    QTreeWidget *ListView1;
    // Its own scan field; named apart from the main window's ArtNrEd, which
    // a search by name from the main window must find.
    QLineEdit *ScanEd;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scanned();

    app::Workspace &ws_;
    std::vector<booking::ArticleChoice> entries_;
};

}  // namespace morvane::ui
