/*
 * Prints a list of protocol lines under a heading and a period taken from the shared period
 * controls, with no preview. The constructor restores the kept values of those controls.
 * settings() reads the controls back. drawing() packs those settings, the stored print settings
 * and a copy of the lines into a page-drawing callback, and accept() passes that callback to
 * printOn before the dialog closes. Hiding the dialog saves the controls and empties the held
 * lines, so load() has to supply them again before the next print.
 */
#include "ui/printing/protokoll_drucken_form.h"

#include "ui/base/settings_dialog.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

TProtokollDruckenForm::TProtokollDruckenForm(app::Workspace &ws, QPrinter &printer, QStringList protocol,
                                             QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer), protocol_(std::move(protocol)),
      period_(this, printing::ProtocolPrintSettings().heading)
{
    setObjectName(QStringLiteral("ProtokollDruckenForm"));
    setWindowTitle(QStringLiteral("Protokoll drucken"));
    QDialogButtonBox *buttons = okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period_.form);
    layout->addWidget(buttons);
    TranslateComponents(this, ws_.translator);
    period_.kept().restore(this);
}

printing::ProtocolPrintSettings TProtokollDruckenForm::settings() const
{
    printing::ProtocolPrintSettings s;
    s.heading = period_.Edit1->text();
    s.from = period_.from(ws_.format);
    s.to = period_.to(ws_.format);
    s.appendPeriod = period_.CheckBox1->isChecked();
    return s;
}

printing::PageDrawing TProtokollDruckenForm::drawing() const
{
    const printing::ProtocolPrintSettings s = settings();
    const printing::PrintSettings print = PrintSettingsStore::load();
    const QStringList lines = protocol_;
    const base::FormatSettings format = ws_.format;
    i18n::Translator &tr = ws_.translator;
    // Everything except the translator is captured by value. The callback therefore keeps working
    // after hideEvent clears protocol_; only the translator has to outlive it.
    return [=, &tr](printing::Canvas &canvas, int page, bool printing) {
        return printing::printProtocol(canvas, s, lines, print, tr, format, page, printing);
    };
}

void TProtokollDruckenForm::OKBtnClick()
{
    // The heading text is also passed on its own, next to the callback, as the print job's title
    // argument.
    printOn(printer_, period_.Edit1->text(), drawing(), ws_.translator, this);
}

void TProtokollDruckenForm::accept()
{
    OKBtnClick();
    QDialog::accept();
}

void TProtokollDruckenForm::hideEvent(QHideEvent *event)
{
    period_.kept().save(this);
    protocol_.clear();
    QDialog::hideEvent(event);
}

}  // namespace morvane::ui
