/*
 * Builds and runs the "Individuell drucken" dialog, which prints the article list with chosen
 * columns and filters, and provides chooseRowsToPrint, which picks the rows for it. The
 * constructor creates the widgets, lays them out around the shared button frame and restores the
 * kept control values. prepare() must run before the dialog is used, because it sets the chosen
 * rows and fills both combo boxes. settings() reads the controls into one ArticleListSettings, and
 * drawing() turns a snapshot of that into the callable that the print, preview and PDF buttons all
 * pass on. hideEvent stores the controls again, this time including the category choice.
 */
#include "ui/printing/individuell_drucken_form.h"

#include "core/articles/shared_access.h"
#include "core/printing/article_list_job.h"
#include "ui/app/printer_slots.h"
#include "ui/app/window_state.h"
#include "ui/articles/sort_spalte_form.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/kept_controls.h"
#include "ui/printing/print_dialog_frame.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_preview_form.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// Captions of CheckBox1 ... CheckBox41; box 17 is the sum line, every other
// box a print column.
constexpr std::array<const char *, TIndividuellDruckenForm::kColumnBoxes> kBoxCaptions = {
    "Artikel", "Artikel Nr.", "Barcode", "Menge", "Chargennr.", "Mindestbestand", "Hersteller", "EK Preis",
    "VK Preis", "Haltbarkeit", "Lieferanten EMail", "Lieferanten Artikelnr.", "Bestellmenge", "Haltbarkeitsdatum",
    "Kategorie", "Bestandswert", "Summe der Bestandswerte", "Gewicht", "Lagerplatz", "Freie Spalte 1",
    "Freie Spalte 2", "Freie Spalte 3", "Freie Spalte 4", "Freie Spalte 5", "Bild", "MwSt. Satz", "Barcode 2",
    "Bestellte Menge", "Gesamt-VK", "Bestellhinweis", "Verpackungshinweis", "Kunde eintragen",
    "Kundennr. beim Lieferanten", "Lieferzeit in Tagen (Lieferant)", "Preiseinheit", "Seriennummern",
    "Hintergrundfarbe", "Letzter Benutzer", "Datum letzte Buchung", "Erstellungsdatum", "Link auf Internetseite"};
// Zero-based index of the sum-line box (CheckBox17), which is the only box that is not a print
// column.
constexpr int kSumBox = 16;

// Skips the sum box when numbering print columns. Boxes 0 to 15 keep their index, and later boxes
// shift down by one, so box 17 ("Gewicht") is print column 16.
int printColumnOfBox(int box)
{
    return box < kSumBox ? box : box - 1;
}

// Creates a named check box. The object name is what KeptControls and TranslateComponents find it
// by, so it must stay stable.
QCheckBox *check(QWidget *parent, const char *caption, const char *name, bool on = false)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    return c;
}

// Creates a named line edit that starts with the given text.
QLineEdit *edit(QWidget *parent, const char *name, const QString &text = {})
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

}  // namespace

// The widgets must be created and named before layOutPrintDialog, TranslateComponents and
// kept.restore run, because all three work on the finished child widgets.
TIndividuellDruckenForm::TIndividuellDruckenForm(app::Workspace &ws, QPrinter &printer, QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer)
{
    setObjectName(QStringLiteral("IndividuellDruckenForm"));
    setWindowTitle(QStringLiteral("Individuell drucken"));
    const printing::ArticleListSettings defaults;
    Edit1 = edit(this, "Edit1", defaults.heading);
    AddDateCheck = check(this, "Aktuelles Datum an Überschrift anhängen", "AddDateCheck", true);
    FilterCheck = check(this, "Druckfilter:", "FilterCheck");
    ArtNrVonEd = edit(this, "ArtNrVonEd");
    ArtNrBisEd = edit(this, "ArtNrBisEd");
    FilterBarcode = check(this, "Barcode statt Artikelnummer filtern", "FilterBarcode");
    FilterKatDruckCheck = check(this, "Nur Artikel der folgenden Kategorie drucken:", "FilterKatDruckCheck");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FilterLagerDruckCheck = check(this, "Nur Artikel des folgenden Lagerplatzes drucken:", "FilterLagerDruckCheck");
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    PrintSelectedCheck = check(this, "Nur markierte Zeilen drucken", "PrintSelectedCheck");
    GridLinesCheck = check(this, "Gitternetzlinien drucken", "GridLinesCheck");
    ShowBestandOfDayCheck = check(this, "Bestand dieses Tages ausgeben (Buchungen werden zurückverfolgt):",
                                  "ShowBestandOfDayCheck");
    // Starts at today's date in the workspace format, and settings() parses it back with the same
    // format.
    DateEdit1 = edit(this, "DateEdit1", ws_.format.formatDate(ws_.clock.today()));
    TraceLieferDatumCheck = check(this, "Lieferdatum und nicht Buchungsdatum zurückverfolgen", "TraceLieferDatumCheck");
    // Hidden as delivered, like the booking functions.
    for (QWidget *w : std::initializer_list<QWidget *>{ShowBestandOfDayCheck, DateEdit1, TraceLieferDatumCheck})
        w->setVisible(false);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Überschrift:"), Edit1);
    top->addRow(AddDateCheck);
    top->addRow(FilterCheck);
    top->addRow(QStringLiteral("Artikelnummer von:"), ArtNrVonEd);
    top->addRow(QStringLiteral("Artikelnummer bis:"), ArtNrBisEd);
    top->addRow(FilterBarcode);
    top->addRow(FilterKatDruckCheck, ComboBox1);
    top->addRow(FilterLagerDruckCheck, ComboBox2);
    top->addRow(PrintSelectedCheck);
    top->addRow(GridLinesCheck);
    top->addRow(ShowBestandOfDayCheck, DateEdit1);
    top->addRow(TraceLieferDatumCheck);

    auto *columns = new QGroupBox(this);
    auto *grid = new QGridLayout(columns);
    // Each box starts checked when its print column is on by default. The sum box starts
    // unchecked.
    const auto on = printing::ArticleListSettings::defaultColumns();
    for (int box = 0; box < kColumnBoxes; ++box) {
        const QByteArray name = "CheckBox" + QByteArray::number(box + 1);
        const bool checked = box != kSumBox && on[std::size_t(printColumnOfBox(box))];
        columnBoxes_[std::size_t(box)] = check(columns, kBoxCaptions[std::size_t(box)], name.constData(), checked);
        // Fills three grid columns of 14 rows each. For example, box 30 goes to row 2 of the third
        // column.
        grid->addWidget(columnBoxes_[std::size_t(box)], box % 14, box / 14);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(columns);
    layOutPrintDialog(this, left,
                      {{"Druckvorschau", "VorschauBtn", [this] { VorschauBtnClick(); }},
                       {"Als PDF speichern...", "PdfBtn", [this] { PdfBtnClick(); }},
                       {"Größe der Bilder...", "PicSizeBtn", [this] { PicSizeBtnClick(); }},
                       {"Barcode Einstellungen...", "BarcodeSettingsBtn", [this] { BarcodeSettingsBtnClick(); }},
                       {"Spalten umsortieren...", "SortColumnsBtn", [this] { SortColumnsBtnClick(); }},
                       {"Drucker einrichten", "DruckereinrichtenBtn", [this] { DruckereinrichtenClick(); }},
                       {"Schriftart für den Druck...", "FontForPrintingBtn", [this] { FontForPrintingBtnClick(); }},
                       {"Spaltenbreite...", "SpaltenBreiteBtn", [this] { SpaltenBreiteBtnClick(); }},
                       {"Druckrand einstellen...", "DruckRandBtn", [this] { DruckRandBtnClick(); }}},
                      "PintBtn", [this] { PintBtnClick(); });
    // Translation runs before restore, so the restored values are applied to the finished,
    // translated controls.
    TranslateComponents(this, ws_.translator);

    // The combo boxes are left out here because they are still empty. The category is only
    // remembered as text, and prepare() selects it once the list is filled.
    KeptControls kept{{Edit1, ArtNrVonEd, ArtNrBisEd},
                      {AddDateCheck, FilterCheck, FilterBarcode, FilterKatDruckCheck, PrintSelectedCheck,
                       GridLinesCheck, TraceLieferDatumCheck},
                      {}};
    for (QCheckBox *c : columnBoxes_)
        kept.switches << c;
    kept.restore(this);
    // The category list is only filled when the window is prepared.
    keptCategory_ = WindowStateStorage::restore(this).value(QStringLiteral("ComboBox1")).toString();
}

// Must be called before each showing. It remembers the chosen rows and refills both filter lists
// from the current articles.
void TIndividuellDruckenForm::prepare(std::vector<bool> chosenRows)
{
    chosen_ = printing::ChosenArticles(ws_.articles, chosenRows);
    const printing::PrintFilterLists lists = printing::printFilterLists(ws_.articles);
    // Chosen again by position, as the lists are refilled from the list.
    // A list shown for the first time takes the kept text, else its first entry.
    for (auto [combo, items] : {std::pair{ComboBox1, &lists.categories}, std::pair{ComboBox2, &lists.places}}) {
        const int at = combo->currentIndex();
        combo->clear();
        combo->addItems(*items);
        // For example, if entry 3 was selected and the refilled list has only 2 entries, the old
        // index is dropped. The category box then tries the kept text, and either box falls back
        // to entry 0, or to no selection if the list is empty.
        int chosen = at >= 0 && at < combo->count() ? at : -1;
        if (chosen < 0 && combo == ComboBox1)
            chosen = combo->findText(keptCategory_);
        combo->setCurrentIndex(chosen < 0 && combo->count() > 0 ? 0 : chosen);
    }
}

printing::ArticleListSettings TIndividuellDruckenForm::settings() const
{
    printing::ArticleListSettings s;
    s.heading = Edit1->text();
    s.addDate = AddDateCheck->isChecked();
    s.numberFilter = FilterCheck->isChecked();
    s.numberFrom = ArtNrVonEd->text();
    s.numberTo = ArtNrBisEd->text();
    s.filterByBarcode = FilterBarcode->isChecked();
    s.categoryFilter = FilterKatDruckCheck->isChecked();
    s.category = ComboBox1->currentText();
    s.placeFilter = FilterLagerDruckCheck->isChecked();
    s.place = ComboBox2->currentText();
    // setprintselected_ forces a marked-only run even when the box is unchecked. hideEvent clears
    // it, so it lasts for one showing only.
    s.markedOnly = PrintSelectedCheck->isChecked() || setprintselected_;
    s.gridLines = GridLinesCheck->isChecked();
    s.stockOfDay = ShowBestandOfDayCheck->isChecked();
    // A date that is empty or cannot be parsed falls back to today instead of failing.
    s.day = ws_.format.parseDate(DateEdit1->text().trimmed()).value_or(ws_.clock.today());
    s.traceDeliveryDate = TraceLieferDatumCheck->isChecked();
    for (int box = 0; box < kColumnBoxes; ++box) {
        // The sum box feeds stockValueSum, and every other box feeds its print column through
        // printColumnOfBox.
        if (box == kSumBox)
            s.stockValueSum = columnBoxes_[std::size_t(box)]->isChecked();
        else
            s.columns[std::size_t(printColumnOfBox(box))] = columnBoxes_[std::size_t(box)]->isChecked();
    }
    return s;
}

printing::PageDrawing TIndividuellDruckenForm::drawing() const
{
    const printing::ArticleListSettings s = settings();
    // The rows, the column order and the traced stock are taken now, so
    // every page of a preview shows the same printout.
    auto input = std::make_shared<printing::ArticleListInput>(printing::articleListInput(ws_, s, chosen_.rowsIn(ws_.articles)));
    auto rows = std::make_shared<articles::ArticleList>(ws_.articles);
    input->articles = rows.get();
    // The print settings are loaded once here, so changes saved while a preview is open do not
    // affect that preview.
    const printing::PrintSettings print = PrintSettingsStore::load();
    i18n::Translator &tr = ws_.translator;
    const base::FormatSettings format = ws_.format;
    // `rows` is named so the copy of the list lives as long as the drawing.
    return [=, rows = rows, &tr](printing::Canvas &canvas, int page, bool printing) {
        return printing::printArticleList(canvas, s, *input, print, tr, format, page, printing);
    };
}

void TIndividuellDruckenForm::PintBtnClick()
{
    // Prints on the dialog's own printer, passing the heading text along with the drawing.
    printOn(printer_, Edit1->text(), drawing(), ws_.translator, this);
}

void TIndividuellDruckenForm::VorschauBtnClick()
{
    // The preview uses the paper of the same printer that a real print would use, so its pages
    // match the printout.
    TPrintPreviewForm preview(paperOf(printer_), drawing(), ws_.translator, this);
    preview.exec();
}

void TIndividuellDruckenForm::PdfBtnClick()
{
    savePdfAs(this, ws_.translator, Edit1->text(), paperOf(printer_), drawing());
}

void TIndividuellDruckenForm::PicSizeBtnClick()
{
    TPicSizeForm(ws_.translator, this).edit();
}

void TIndividuellDruckenForm::BarcodeSettingsBtnClick()
{
    TBarcodeSettingsForm(ws_.translator, this).edit();
}

void TIndividuellDruckenForm::SpaltenBreiteBtnClick()
{
    TSpaltenBreiteForm(ws_.translator, this).edit();
}

void TIndividuellDruckenForm::DruckRandBtnClick()
{
    editMargin(this, ws_.translator);
}

void TIndividuellDruckenForm::FontForPrintingBtnClick()
{
    FontForPrinting(this);
}

void TIndividuellDruckenForm::DruckereinrichtenClick()
{
    // The printer is changed directly by the dialog. It is saved to the General slot only on OK,
    // but a cancelled dialog can still leave the in-memory printer modified.
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted)
        PrinterSlots::save(PrinterSlots::General, printer_);
}

void TIndividuellDruckenForm::SortColumnsBtnClick()
{
    // Called with empty settings and rows, only for the column titles.
    const auto titles = printing::articleListInput(ws_, {}, {}).titles;
    const articles::ColumnMap order = ws_.articleSettings.spaltedruck;
    QStringList shown;
    // Lists the titles in the current print order: position p holds field order.at(p), which is
    // mapped to its print column's title.
    for (int p = 0; p < articles::kFieldCount; ++p)
        shown << titles[std::size_t(printing::printColumnOf(order.at(p)))];
    // Asked first; the write phase only takes the answer over and saves it.
    TSortSpalteForm dialog(shown, order, this);
    dialog.setWindowTitle(ws_.translator.translate(QStringLiteral("Spalten umsortieren")));
    // Cancelling leaves the stored order untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const articles::ColumnMap chosen = dialog.result();
    // The lambda returns true, which tells the write phase to keep the change.
    articles::SharedAccess::inWritePhase(ws_, [&] {
        ws_.articleSettings.spaltedruck = chosen;
        return true;
    });
}

void TIndividuellDruckenForm::hideEvent(QHideEvent *event)
{
    // Unlike in the constructor, ComboBox1 is saved here, because by now it holds the filled
    // category list.
    KeptControls kept{{Edit1, ArtNrVonEd, ArtNrBisEd},
                      {AddDateCheck, FilterCheck, FilterBarcode, FilterKatDruckCheck, PrintSelectedCheck,
                       GridLinesCheck, TraceLieferDatumCheck},
                      {ComboBox1}};
    for (QCheckBox *c : columnBoxes_)
        kept.switches << c;
    kept.save(this);
    setprintselected_ = false;
    QDialog::hideEvent(event);
}

// Shows every article as a checkable line. It returns one flag per article in list order, or
// nullopt if the user cancels.
std::optional<std::vector<bool>> chooseRowsToPrint(app::Workspace &ws, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ArtikelAuswahlForm"));
    dialog.setWindowTitle(ws.translator.translate(QStringLiteral("Artikel auswählen und drucken...")));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("CheckListBox1"));
    QFont fixed(QStringLiteral("Courier New"), 8);
    fixed.setStyleHint(QFont::TypeWriter);
    list->setFont(fixed);
    const QVariantMap kept = WindowStateStorage::restore(&dialog);
    // The stored choice decides the line layout now, while the check box only changes it for the
    // next opening, as its caption says.
    const bool numberFirst = kept.value(QStringLiteral("ShowArtSecondCheck"), false).toBool();
    auto *second = new QCheckBox(QString::fromUtf8("Artikelbezeichnung beim nächten Mal erst als 2. Spalte anzeigen"),
                                 &dialog);
    second->setObjectName(QStringLiteral("ShowArtSecondCheck"));
    second->setChecked(numberFirst);
    for (const QString &line : printing::pickListLines(ws.articles, numberFirst)) {
        auto *item = new QListWidgetItem(line, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(second);
    layout->addWidget(buttons);
    TranslateComponents(&dialog, ws.translator);
    dialog.resize(800, 500);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The check box state is saved even when the dialog is cancelled.
    WindowStateStorage::save(&dialog, {{QStringLiteral("ShowArtSecondCheck"), second->isChecked()}});
    if (!ok)
        return std::nullopt;
    // The result is sized by the article count, not the list. Extra list lines are ignored, and
    // articles without a line stay false.
    std::vector<bool> rows(ws.articles.size());
    for (int r = 0; r < list->count() && std::size_t(r) < rows.size(); ++r)
        rows[std::size_t(r)] = list->item(r)->checkState() == Qt::Checked;
    return rows;
}

}  // namespace morvane::ui
