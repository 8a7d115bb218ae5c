#pragma once

#include "core/app/workspace.h"
#include "core/printing/page_drawing.h"
#include "core/printing/protocol_print.h"

#include "ui/printing/kept_controls.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPrinter;

namespace morvane::ui {

// "Protokoll drucken": the protocol lines of a period on the general
// printer; there is no preview.
class TProtokollDruckenForm final : public QDialog {
    Q_OBJECT
public:
    TProtokollDruckenForm(app::Workspace &ws, QPrinter &printer, QStringList protocol, QWidget *parent = nullptr);

    // The protocol lines as the main window shows them now.
    void load(QStringList protocol) { protocol_ = std::move(protocol); }
    printing::ProtocolPrintSettings settings() const;
    printing::PageDrawing drawing() const;
    void OKBtnClick();

protected:
    // OK prints, then closes the window.
    void accept() override;
    void hideEvent(QHideEvent *event) override;

private:
    app::Workspace &ws_;
    QPrinter &printer_;
    QStringList protocol_;

    PeriodControls period_;
};

}  // namespace morvane::ui
