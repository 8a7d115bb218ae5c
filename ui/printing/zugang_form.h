#pragma once

#include "core/app/workspace.h"
#include "core/booking/journal_print.h"
#include "core/printing/page_drawing.h"
#include "core/printing/protocol_print.h"

#include "ui/printing/kept_controls.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPrinter;

namespace morvane::ui {

// "Zugänge/Abgänge drucken...": per article the stock before, the receipts,
// the issues and the stock after over a period of the journal.
class TZugangForm final : public QDialog {
    Q_OBJECT
public:
    TZugangForm(app::Workspace &ws, QPrinter &printer, booking::JournalSource journal, QWidget *parent = nullptr);

    printing::ReceiptsIssuesPrintSettings settings() const;
    // OutputZugang for every page, the journal summed once.
    printing::PageDrawing drawing() const;
    void OKBtnClick();
    void VorschauBtnClick();

protected:
    // OK prints, then closes the window.
    void accept() override;
    void hideEvent(QHideEvent *event) override;

private:
    app::Workspace &ws_;
    QPrinter &printer_;
    booking::JournalSource journal_;

    PeriodControls period_;
    // CheckBox3 ... CheckBox9: the seven columns
    std::array<QCheckBox *, printing::ReceiptsIssuesPrintSettings::kColumns> columns_{};
};

}  // namespace morvane::ui
