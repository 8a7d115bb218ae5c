/*
 * Prints or previews, per article, the stock before, the receipts, the issues and the stock after
 * over a period of the journal. The shared period controls gain seven column check boxes, in the
 * same order as ReceiptsIssuesPrintSettings::columns. settings() reads all the controls. drawing()
 * sums the journal once into entries that every page of a print or preview reads. The constructor
 * restores and hideEvent saves the same set of kept controls, with the "Menge alt" box left out of
 * both.
 */
#include "ui/printing/zugang_form.h"

#include "ui/base/settings_dialog.h"
#include "core/booking/receipts_issues.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_preview_form.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvane::ui {

TZugangForm::TZugangForm(app::Workspace &ws, QPrinter &printer, booking::JournalSource journal, QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer), journal_(std::move(journal)),
      period_(this, printing::ReceiptsIssuesPrintSettings().heading)
{
    setObjectName(QStringLiteral("ZugangForm"));
    setWindowTitle(QStringLiteral("Zugänge/Abgänge drucken..."));
    // Captions are listed in column order and indexed by k up to columns_.size(), so the list must
    // hold at least kColumns entries.
    const char *captions[] = {"Artikel", "Barcode", "Artikel Nr.", "Menge alt", "Zugänge", "Abgänge", "Menge neu"};
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        columns_[k] = new QCheckBox(QString::fromUtf8(captions[k]), this);
        // k runs 0..6, giving the names CheckBox3 through CheckBox9.
        columns_[k]->setObjectName(QStringLiteral("CheckBox%1").arg(k + 3));
        columns_[k]->setChecked(true);
        period_.form->addRow(columns_[k]);
    }
    QDialogButtonBox *buttons = okCancelButtons(this);
    QPushButton *preview = buttons->addButton(QStringLiteral("Druckvorschau"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("VorschauBtn"));
    connect(preview, &QPushButton::clicked, this, &TZugangForm::VorschauBtnClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period_.form);
    layout->addWidget(buttons);
    TranslateComponents(this, ws_.translator);
    KeptControls kept = period_.kept();
    // "Menge alt" starts checked on every run.
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (k != printing::ReceiptsIssuesPrintSettings::Before)
            kept.switches << columns_[k];
    // Restoring happens only once every column switch has been added, so the boxes come back
    // together with the period fields.
    kept.restore(this);
}

printing::ReceiptsIssuesPrintSettings TZugangForm::settings() const
{
    printing::ReceiptsIssuesPrintSettings s;
    s.heading = period_.Edit1->text();
    s.from = period_.from(ws_.format);
    s.to = period_.to(ws_.format);
    s.appendPeriod = period_.CheckBox1->isChecked();
    for (std::size_t k = 0; k < columns_.size(); ++k)
        s.columns[k] = columns_[k]->isChecked();
    return s;
}

printing::PageDrawing TZugangForm::drawing() const
{
    const printing::ReceiptsIssuesPrintSettings s = settings();
    // The journal is summed here, once per drawing() call, over from..to. The shared_ptr lets
    // every copy of the callback read the same entries without copying the vector.
    const auto entries = std::make_shared<const std::vector<booking::ReceiptsIssuesEntry>>(
        booking::receiptsIssues(journal_, s.from, s.to, ws_.format));
    const printing::PrintSettings print = PrintSettingsStore::load();
    const base::FormatSettings format = ws_.format;
    i18n::Translator &tr = ws_.translator;
    return [=, &tr](printing::Canvas &canvas, int page, bool printing) {
        return printing::printReceiptsIssues(canvas, s, *entries, print, tr, format, page, printing);
    };
}

void TZugangForm::OKBtnClick()
{
    printOn(printer_, period_.Edit1->text(), drawing(), ws_.translator, this);
}

void TZugangForm::VorschauBtnClick()
{
    // The preview uses the printer's paper and a fresh drawing, so it shows the controls as they
    // are at the moment of the click.
    TPrintPreviewForm preview(paperOf(printer_), drawing(), ws_.translator, this);
    preview.exec();
}

void TZugangForm::accept()
{
    OKBtnClick();
    QDialog::accept();
}

void TZugangForm::hideEvent(QHideEvent *event)
{
    KeptControls kept = period_.kept();
    // The same set of switches as in the constructor, so save and restore cover the same controls.
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (k != printing::ReceiptsIssuesPrintSettings::Before)
            kept.switches << columns_[k];
    kept.save(this);
    QDialog::hideEvent(event);
}

}  // namespace morvane::ui
