/*
 * Builds the inventory print dialog: a heading field, a date option, one check box per print
 * column and two further options, placed beside a column of print buttons. settings() reads the
 * widgets into an InventoryPrintSettings. drawing() combines those settings with copies of the
 * rows, user name, today's date, print settings and number format into one page-drawing callable,
 * which print, preview and PDF export all use. The widget state is restored from KeptControls at
 * the end of construction and saved again each time the dialog is hidden.
 */
#include "ui/booking/inventur_drucken_form.h"

#include "ui/app/printer_slots.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/kept_controls.h"
#include "ui/printing/print_dialog_frame.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_preview_form.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

using Settings = booking::InventoryPrintSettings;

// Captions in column order: index c labels the box named CheckBox(c+1) and feeds
// settings().columns[c], so reordering entries changes which column each box controls.
constexpr std::array<const char *, Settings::kColumns> kColumnCaptions = {
    "Artikel",    "Artikel Nr.",    "Barcode",   "Soll Bestand", "Ist Bestand", "EK Preis", "Summe",
    "Lagerplatz", "Mindestbestand", "Differenz", "Freie Spalte 1", "Hersteller", "Kategorie"};

// Creates a check box owned by parent with its object name and initial state; the caption is
// decoded as UTF-8 because several captions contain umlauts.
QCheckBox *check(QWidget *parent, const char *caption, const QString &name, bool on)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

}  // namespace

// Only references to the workspace, printer and rows are stored, so all three must outlive the
// dialog; the rows are copied only when drawing() runs.
TInventurDruckenForm::TInventurDruckenForm(app::Workspace &ws, QPrinter &printer,
                                           const std::vector<booking::InventoryRow> &rows, QString userName,
                                           QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer), rows_(rows), userName_(std::move(userName))
{
    setObjectName(QStringLiteral("TInventurDruckenForm"));
    setWindowTitle(QStringLiteral("Inventur drucken"));
    // Default settings give the first widget values; kept().restore() at the end of the
    // constructor then applies whatever state was kept.
    const Settings defaults;
    Edit1 = new QLineEdit(defaults.heading, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    AddDateCheck = check(this, "Aktuelles Datum an Überschrift anhängen", QStringLiteral("AddDateCheck"),
                         defaults.addDate);
    GridLinesCheck = check(this, "Gitternetzlinien drucken", QStringLiteral("GridLinesCheck"), defaults.gridLines);
    UserCheck = check(this, "Benutzer der die Inventur erstellt hat mit ausdrucken", QStringLiteral("UserCheck"),
                      defaults.withUser);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Überschrift:"), Edit1);
    top->addRow(AddDateCheck);
    auto *columns = new QGroupBox(this);
    auto *grid = new QGridLayout(columns);
    for (int c = 0; c < Settings::kColumns; ++c) {
        columnBoxes[std::size_t(c)] = check(columns, kColumnCaptions[std::size_t(c)],
                                            QStringLiteral("CheckBox%1").arg(c + 1), defaults.columns[std::size_t(c)]);
        // Seven rows per grid column, filled top to bottom: c = 9 lands in row 2, column 1.
        grid->addWidget(columnBoxes[std::size_t(c)], c % 7, c / 7);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(columns);
    left->addWidget(GridLinesCheck);
    left->addWidget(UserCheck);
    // Each preview, PDF or print button calls drawing() again, so the output always follows the
    // current widget state.
    layOutPrintDialog(this, left,
                      {{"Druckvorschau", "VorschauBtn", [this] { VorschauBtnClick(); }},
                       {"Als PDF speichern...", "PdfBtn", [this] { PdfBtnClick(); }},
                       {"Drucker einrichten", "DruckereinrichtenBtn", [this] { DruckereinrichtenClick(); }},
                       {"Schriftart für den Druck...", "FontForPrintingBtn", [this] { FontForPrintingBtnClick(); }},
                       {"Spaltenbreite...", "SpaltenBreiteBtn", [this] { SpaltenBreiteBtnClick(); }},
                       {"Druckrand einstellen...", "DruckRandBtn", [this] { DruckRandBtnClick(); }}},
                      "PrintBtn", [this] { PrintBtnClick(); });
    // Runs after all widgets exist, so the captions built above are there to be translated.
    TranslateComponents(this, ws_.translator);

    // Restoring last lets kept values win over the defaults set above.
    kept().restore(this);
}

// Takes a snapshot of the widgets; columns[c] is filled from columnBoxes[c], index for index.
Settings TInventurDruckenForm::settings() const
{
    Settings s;
    s.heading = Edit1->text();
    s.addDate = AddDateCheck->isChecked();
    s.gridLines = GridLinesCheck->isChecked();
    s.withUser = UserCheck->isChecked();
    for (int c = 0; c < Settings::kColumns; ++c)
        s.columns[std::size_t(c)] = columnBoxes[std::size_t(c)]->isChecked();
    return s;
}

// Everything is captured by value, so a preview goes on drawing with the state of this moment even
// if the dialog changes; only the translator is captured by reference and must outlive the
// callable.
printing::PageDrawing TInventurDruckenForm::drawing() const
{
    const Settings s = settings();
    // A copy of the rows, so every page of a preview shows the same count.
    const std::vector<booking::InventoryRow> rows = rows_;
    const QString user = userName_;
    const QDate today = ws_.clock.today();
    // Read from PrintSettingsStore on every call instead of being cached in the dialog.
    const printing::PrintSettings print = PrintSettingsStore::load();
    const base::FormatSettings format = ws_.format;
    i18n::Translator &tr = ws_.translator;
    return [=, &tr](printing::Canvas &canvas, int page, bool printing) {
        return booking::printInventory(canvas, s, rows, user, today, print, tr, format, page, printing);
    };
}

void TInventurDruckenForm::PrintBtnClick()
{
    printOn(printer_, Edit1->text(), drawing(), ws_.translator, this);
}

void TInventurDruckenForm::VorschauBtnClick()
{
    // The preview takes the paper of the current printer, so a printer chosen through "Drucker
    // einrichten" also changes the preview page.
    TPrintPreviewForm preview(paperOf(printer_), drawing(), ws_.translator, this);
    preview.exec();
}

void TInventurDruckenForm::PdfBtnClick()
{
    savePdfAs(this, ws_.translator, Edit1->text(), paperOf(printer_), drawing());
}

void TInventurDruckenForm::DruckereinrichtenClick()
{
    // Only an accepted dialog writes printer_ to the General printer slot; a cancel leaves the
    // stored slot as it was.
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted)
        PrinterSlots::save(PrinterSlots::General, printer_);
}

void TInventurDruckenForm::FontForPrintingBtnClick()
{
    FontForPrinting(this);
}

void TInventurDruckenForm::SpaltenBreiteBtnClick()
{
    TSpaltenBreiteForm(ws_.translator, this).edit();
}

void TInventurDruckenForm::DruckRandBtnClick()
{
    editMargin(this, ws_.translator);
}

KeptControls TInventurDruckenForm::kept() const
{
    // Edit1 is the one kept text field; the three option boxes and then every column box, in grid
    // order, are kept as switches.
    KeptControls kept{{Edit1}, {AddDateCheck, GridLinesCheck, UserCheck}, {}};
    for (QCheckBox *c : columnBoxes)
        kept.switches << c;
    return kept;
}

void TInventurDruckenForm::hideEvent(QHideEvent *event)
{
    // Hiding covers OK, cancel and closing the window alike, so the next dialog restores the same
    // choices.
    kept().save(this);
    QDialog::hideEvent(event);
}

}  // namespace morvane::ui
