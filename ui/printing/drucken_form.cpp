/*
 * The label printing dialog: it edits a printing::LabelSettings through its widgets and keeps the
 * fields without a widget (fonts, sub-form data, printer) in hidden_. settings() builds a value
 * from hidden_ plus the widgets, setSettings writes one back, and every sub-dialog edits a copy
 * through that pair. Previews, PDFs and prints get a drawing closure made from the current job and
 * settings. A LabelPrinterScope around every use of the shared printer makes it the label printer
 * and restores the general one afterward. DruckeBarCode is the entry point for a print run.
 */
#include "ui/printing/drucken_form.h"

#include "core/app/workspace.h"
#include "core/printing/label_settings_file.h"
#include "ui/app/printer_slots.h"
#include "ui/barcode/ean_widget.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/label_settings_storage.h"
#include "ui/printing/label_sub_forms.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_preview_form.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

using printing::LabelSettings;

namespace {

// The label printer for as long as it lives: the general printer's setup is
// kept in slot "printer0", the label slot is loaded, and on the way out the
// label setup goes back to its slot and the general one returns, also when
// the run failed or was left early.
class LabelPrinterScope {
public:
    // The general setup has to be saved before the label slot is loaded into the same QPrinter, or
    // it would be lost.
    explicit LabelPrinterScope(QPrinter &printer) : printer_(printer)
    {
        PrinterSlots::save(PrinterSlots::General, printer_);
        PrinterSlots::load(PrinterSlots::Labels, printer_);
    }
    // The destructor runs on every exit from the scope, including an exception or an early return,
    // so the general printer always comes back.
    ~LabelPrinterScope()
    {
        // Saving first keeps anything changed while the label printer was active, e.g. in the page
        // setup dialog.
        PrinterSlots::save(PrinterSlots::Labels, printer_);
        PrinterSlots::load(PrinterSlots::General, printer_);
    }
    // Copying is disabled so the save and restore happen exactly once per scope.
    LabelPrinterScope(const LabelPrinterScope &) = delete;
    LabelPrinterScope &operator=(const LabelPrinterScope &) = delete;

private:
    QPrinter &printer_;
};

// Creates a named spin box limited to a range of the label settings; the object name is what the
// translator and the settings code can identify it by.
QSpinBox *count(QWidget *parent, const char *name, printing::LabelRange range)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setRange(int(range.low), int(range.high));
    return e;
}

QCheckBox *check(QWidget *parent, const char *caption, const char *name)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton *button(QWidget *parent, const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, Enter in an editor triggers the dialog's default button and not one
    // of these side buttons.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Every widget is created in the member list, so all members exist before the body starts
// connecting them.
TDruckenForm::TDruckenForm(app::Workspace &ws, QPrinter &printer, QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer), report_(std::make_shared<printing::LabelRunReport>()),
      Anzahl(count(this, "Anzahl", printing::kCountRange)),
      randed(labelLength(this, "randed", printing::kMarginRange)),
      randyed(labelLength(this, "randyed", printing::kMarginRange)),
      abstandx(labelLength(this, "abstandx", printing::kGapRange)),
      abstandy(labelLength(this, "abstandy", printing::kGapRange)),
      problatt(count(this, "problatt", printing::kGridRange)),
      problattnebeneinander(count(this, "problattnebeneinander", printing::kGridRange)),
      breited(labelLength(this, "breited", printing::kSizeRange)),
      hoched(labelLength(this, "hoched", printing::kSizeRange)),
      DPIEd(labelLength(this, "DPIEd", printing::kDpiRange)),
      RandinmmEd(labelLength(this, "RandinmmEd", printing::kMarginRange)),
      BarcodeEd(new QLineEdit(this)),
      BarCodeType(new QComboBox(this)),
      sprungEd(count(this, "sprungEd", printing::kSkipRange)),
      Edit1(new QLineEdit(this)),
      zRandLEd(labelLength(this, "zRandLEd", printing::kOffsetRange)),
      zRandOEd(labelLength(this, "zRandOEd", printing::kOffsetRange)),
      BarcodezentriertCheck(check(this, "Barcode zentriert um Artikelbezeichnung", "BarcodezentriertCheck")),
      AutoSizeCheck(check(this, "Schriftgröße für Barcode automatisch festlegen", "AutoSizeCheck")),
      FillCaptionwithDescCheck(check(this, "Die Überschrift automatisch mit der Artikelbezeichnung füllen",
                                     "FillCaptionwithDescCheck")),
      StartStopCheck(check(this, "Start und Stop Linien anzeigen", "StartStopCheck")),
      AllowOnlySaveWidths(check(this, "Nur Sichere Breiten zulassen", "AllowOnlySaveWidths")),
      TextUmbrechenCheck(check(this, "Texte in nächste Zeile umbrechen, wenn diese nicht auf das Etikett passen",
                               "TextUmbrechenCheck")),
      CutTextCheck(check(this, "Texte abschneiden, wenn diese nicht auf das Etikett passen", "CutTextCheck")),
      Ean1(new barcode::TEan(this)),
      ZusatzTexteForm(new TZusatzTexteForm(ws.translator, this)),
      ZusatzTexte2Form(new TZusatzTexte2Form(ws.translator, this)),
      ZusatzBilderForm(new TZusatzBilderForm(ws.translator, this)),
      ZusatzBarcodeForm(new TZusatzBarcodeForm(ws.translator, this))
{
    setObjectName(QStringLiteral("DruckenForm"));
    setWindowTitle(QStringLiteral("Barcode drucken"));
    // The default shows messages in an information box titled like this window; it can be replaced
    // before the form is used.
    showMessage = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
    BarcodeEd->setObjectName(QStringLiteral("BarcodeEd"));
    // Tag 99 keeps TranslateComponents from translating the barcode text and the heading, which
    // are user data.
    BarcodeEd->setProperty("tag", 99);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setProperty("tag", 99);
    BarCodeType->setObjectName(QStringLiteral("BarCodeType"));
    // The combo box items are German captions and get translated later with the rest of the
    // window.
    fillLabelTypeList(BarCodeType);
    Ean1->setObjectName(QStringLiteral("Ean1"));
    Ean1->setMinimumSize(200, 100);
    // The preview shows no quiet zone and puts the caption below the bars.
    Ean1->ean().QuietZone.Visible = false;
    Ean1->ean().CaptionBottom.Visible = true;

    auto *menu = new QMenuBar(this);
    QMenu *settingsMenu = menu->addMenu(QStringLiteral("Einstellungen"));
    settingsMenu->setObjectName(QStringLiteral("Einstellungen1"));
    QAction *open = settingsMenu->addAction(QString::fromUtf8("Öffnen..."));
    open->setObjectName(QStringLiteral("ffnen1"));
    QAction *saveAs = settingsMenu->addAction(QStringLiteral("Speichern unter..."));
    saveAs->setObjectName(QStringLiteral("Speichernunter1"));
    connect(open, &QAction::triggered, this, &TDruckenForm::OeffnenClick);
    connect(saveAs, &QAction::triggered, this, &TDruckenForm::SpeichernunterClick);

    auto *sheet = new QFormLayout;
    sheet->addRow(QStringLiteral("Anzahl der Etiketten:"), Anzahl);
    sheet->addRow(QStringLiteral("Linker Rand:"), randed);
    sheet->addRow(QStringLiteral("Oberer Rand:"), randyed);
    sheet->addRow(QStringLiteral("Horizontal Abtand zwischen 2  Etiketten:"), abstandx);
    sheet->addRow(QStringLiteral("Vertikal Abtand zwischen 2  Etiketten:"), abstandy);
    sheet->addRow(QStringLiteral("Etiketten pro Blatt untereinander:"), problatt);
    sheet->addRow(QStringLiteral("Etiketten pro Blatt nebeneinander::"), problattnebeneinander);
    sheet->addRow(QStringLiteral("Breite in mm:"), breited);
    sheet->addRow(QString::fromUtf8("Höhe in mm:"), hoched);
    sheet->addRow(QString::fromUtf8("Auflösung:"), DPIEd);
    sheet->addRow(QStringLiteral("Rand in mm:"), RandinmmEd);
    sheet->addRow(QString::fromUtf8("Bereits bedruckte Etiketten (überspringen):"), sprungEd);

    auto *symbol = new QFormLayout;
    symbol->addRow(QStringLiteral("Barcode:"), BarcodeEd);
    symbol->addRow(QStringLiteral("Barcode Typ:"), BarCodeType);
    symbol->addRow(QString::fromUtf8("Überschrift:"), Edit1);
    symbol->addRow(QString::fromUtf8("Zusätzlicher linker Rand: für Barcode"), zRandLEd);
    symbol->addRow(QString::fromUtf8("Zusätzlicher oberer Rand: für Barcode"), zRandOEd);
    symbol->addRow(Ean1);
    for (QCheckBox *c : {BarcodezentriertCheck, AutoSizeCheck, FillCaptionwithDescCheck, StartStopCheck,
                         AllowOnlySaveWidths, TextUmbrechenCheck, CutTextCheck})
        symbol->addRow(c);

    auto *fonts = new QVBoxLayout;
    QPushButton *barcodeFont = button(this, "Schriftart für Barcode...", "SchriftartBarcodeBtn");
    QPushButton *headingFont = button(this, "Schriftart für Überschrift...", "SchriftartUeberschriftBtn");
    QPushButton *labelFont = button(this, "Schriftart für Beschriftungen...", "SchriftartBeschriftungenBtn");
    QPushButton *texts1 = button(this, "Zusätzliche Beschriftungen...", "ZusatzTexteBtn");
    QPushButton *texts2 = button(this, "Zusätzliche Beschriftungen 2...", "ZusatzTexte2Btn");
    QPushButton *pictures = button(this, "Zusätzliche Bilder...", "ZusatzBilderBtn");
    QPushButton *second = button(this, "Zusätzlicher Barcode...", "ZusatzBarcodeBtn");
    QPushButton *setup = button(this, "Drucker einrichten...", "DruckereinrichtenBtn");
    QPushButton *preview = button(this, "Druckvorschau", "DruckvorschauBtn");
    QPushButton *pdf = button(this, "Als PDF speichern...", "PdfBtn");
    for (QPushButton *b : {barcodeFont, headingFont, labelFont, texts1, texts2, pictures, second, setup, preview, pdf})
        fonts->addWidget(b);
    fonts->addStretch();

    auto *columns = new QHBoxLayout;
    columns->addLayout(sheet);
    columns->addLayout(symbol);
    columns->addLayout(fonts);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Drucken"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // font points at a member of LabelSettings; the dialog edits it in a copy of all settings, and
    // the form changes only when choosePrintFont returns true.
    auto chooseFont = [this](printing::Font LabelSettings::*font) {
        LabelSettings s = settings();
        // Fonts live in hidden_, so going through settings() and setSettings is the way to change
        // them.
        if (choosePrintFont(this, s.*font))
            setSettings(s);
    };
    connect(barcodeFont, &QPushButton::clicked, this, [=] { chooseFont(&LabelSettings::barcodeFont); });
    connect(headingFont, &QPushButton::clicked, this, [=] { chooseFont(&LabelSettings::headingFont); });
    connect(labelFont, &QPushButton::clicked, this, [=] { chooseFont(&LabelSettings::labelFont); });
    // Each sub-form edits a copy of all settings through editSub; a cancelled sub-form leaves the
    // dialog unchanged.
    connect(texts1, &QPushButton::clicked, this, [this] { editSub(*ZusatzTexteForm); });
    connect(texts2, &QPushButton::clicked, this, [this] { editSub(*ZusatzTexte2Form); });
    connect(pictures, &QPushButton::clicked, this, [this] { editSub(*ZusatzBilderForm); });
    connect(second, &QPushButton::clicked, this, [this] { editSub(*ZusatzBarcodeForm); });
    connect(setup, &QPushButton::clicked, this, &TDruckenForm::DruckereinrichtenBtnClick);
    connect(preview, &QPushButton::clicked, this, &TDruckenForm::DruckvorschauBtnClick);
    connect(pdf, &QPushButton::clicked, this, &TDruckenForm::PdfBtnClick);
    // currentIndexChanged is blocked during setSettings, so only a choice made by the user loads a
    // sample.
    connect(BarCodeType, &QComboBox::currentIndexChanged, this, &TDruckenForm::BarCodeTypeChange);
    // textEdited fires for typing only, not for setText, so BarCodeTypeChange writing the sample
    // into the field does not feed back into the preview.
    connect(BarcodeEd, &QLineEdit::textEdited, this, &TDruckenForm::BarcodeEdChange);
    connect(Edit1, &QLineEdit::textChanged, this, &TDruckenForm::previewOptionsChange);
    // textChanged and toggled also fire while setSettings fills the widgets; applying_ makes
    // previewOptionsChange ignore those calls.
    for (QCheckBox *c : {AutoSizeCheck, StartStopCheck, AllowOnlySaveWidths})
        connect(c, &QCheckBox::toggled, this, &TDruckenForm::previewOptionsChange);

    // The translation runs before the settings are loaded, so only the built captions are looked
    // up as German sources.
    TranslateComponents(this, ws_.translator);
    setSettings(loadLabelSettings());
}

TDruckenForm::~TDruckenForm() = default;

LabelSettings TDruckenForm::settings() const
{
    // Starting from hidden_ carries over every field that has no widget on this form.
    LabelSettings s = hidden_;
    s.Anzahl = Anzahl->value();
    s.randed = randed->value();
    s.randyed = randyed->value();
    s.abstandx = abstandx->value();
    s.abstandy = abstandy->value();
    s.problatt = problatt->value();
    s.problattnebeneinander = problattnebeneinander->value();
    s.breited = breited->value();
    s.hoched = hoched->value();
    s.DPIEd = DPIEd->value();
    s.RandinmmEd = RandinmmEd->value();
    // The combo index is stored as is; BarCodeTypeChange maps it to a barcode type with an offset
    // of one.
    s.typeIndex = BarCodeType->currentIndex();
    s.sprung = sprungEd->value();
    s.heading = Edit1->text();
    s.zRandLEd = zRandLEd->value();
    s.zRandOEd = zRandOEd->value();
    s.centred = BarcodezentriertCheck->isChecked();
    s.autoSize = AutoSizeCheck->isChecked();
    s.fillCaptionWithName = FillCaptionwithDescCheck->isChecked();
    s.startStopLines = StartStopCheck->isChecked();
    s.safeWidthsOnly = AllowOnlySaveWidths->isChecked();
    s.wrapTexts = TextUmbrechenCheck->isChecked();
    s.cutTexts = CutTextCheck->isChecked();
    return s;
}

void TDruckenForm::setSettings(const LabelSettings &settings)
{
    // Only the bounded copy is kept in hidden_ and shown.
    const LabelSettings s = settings.bounded();
    hidden_ = s;
    // applying_ stays true while the widgets are filled so their signals do not redraw the preview
    // with half-applied values.
    applying_ = true;
    Anzahl->setValue(s.Anzahl);
    randed->setValue(s.randed);
    randyed->setValue(s.randyed);
    abstandx->setValue(s.abstandx);
    abstandy->setValue(s.abstandy);
    problatt->setValue(s.problatt);
    problattnebeneinander->setValue(s.problattnebeneinander);
    breited->setValue(s.breited);
    hoched->setValue(s.hoched);
    DPIEd->setValue(s.DPIEd);
    RandinmmEd->setValue(s.RandinmmEd);
    sprungEd->setValue(s.sprung);
    Edit1->setText(s.heading);
    zRandLEd->setValue(s.zRandLEd);
    zRandOEd->setValue(s.zRandOEd);
    BarcodezentriertCheck->setChecked(s.centred);
    AutoSizeCheck->setChecked(s.autoSize);
    FillCaptionwithDescCheck->setChecked(s.fillCaptionWithName);
    StartStopCheck->setChecked(s.startStopLines);
    AllowOnlySaveWidths->setChecked(s.safeWidthsOnly);
    TextUmbrechenCheck->setChecked(s.wrapTexts);
    CutTextCheck->setChecked(s.cutTexts);
    {
        // The blocker keeps BarCodeTypeChange from running and replacing the barcode text with the
        // type's sample.
        const QSignalBlocker quiet(BarCodeType);
        BarCodeType->setCurrentIndex(s.typeIndex);
    }
    applying_ = false;
    // The type first, which loads the type's sample; then the text.
    Ean1->setTypBarCode(s.type());
    Ean1->setBarCode(BarcodeEd->text());
    // One redraw with all options in place, now that applying_ is false again.
    previewOptionsChange();
}

void TDruckenForm::BarCodeTypeChange()
{
    if (applying_)
        return;
    // Combo index 0 becomes type 1; the same offset has to hold for every entry of
    // fillLabelTypeList.
    Ean1->setTypBarCode(barcode::typBarCodeFromInt(BarCodeType->currentIndex() + 1));
    // The preview shows the type's sample until a text is entered again.
    BarcodeEd->setText(Ean1->ean().BarCode());
}

void TDruckenForm::BarcodeEdChange()
{
    Ean1->setBarCode(BarcodeEd->text());
}

void TDruckenForm::previewOptionsChange()
{
    if (applying_)
        return;
    // The caption text comes from the heading field, the fonts from hidden_, and the flags from
    // the three check boxes wired to this slot.
    barcode::TCustomEAN &e = Ean1->ean();
    e.Caption.Visible = true;
    e.Caption.Text = Edit1->text();
    e.Caption.Font = hidden_.headingFont;
    e.Font = hidden_.barcodeFont;
    e.FontAutoSize = AutoSizeCheck->isChecked();
    e.StartStopLines = StartStopCheck->isChecked();
    e.Security = AllowOnlySaveWidths->isChecked();
    e.ShowLabels = true;
    Ean1->update();
}

void TDruckenForm::editSub(LabelSubForm &form)
{
    // The sub-form receives a copy of the full settings and writes its part into it; setSettings
    // runs only when edit() returns true.
    LabelSettings s = settings();
    if (form.edit(s))
        setSettings(s);
}

printing::LabelJob TDruckenForm::currentJob() const
{
    // The job comes from the last DruckeBarCode call; the date is taken anew on each call.
    printing::LabelJob job = job_;
    job.today = ws_.format.formatDate(ws_.clock.today());
    // With a single item the barcode comes from the preview widget, so a text typed into the
    // dialog, or a type's sample, is what gets printed; jobs with several items keep their own
    // barcodes.
    if (job.items.size() == 1)
        job.items.front().barcode = Ean1->ean().BarCode();
    return job;
}

printing::PageDrawing TDruckenForm::drawing() const
{
    // The job and the settings are copied into the closure, so the pages drawn later match the
    // dialog at the time of this call even if the form changes in between.
    auto job = std::make_shared<const printing::LabelJob>(currentJob());
    const LabelSettings s = settings();
    auto report = report_;
    *report = {};
    return [job, s, report](printing::Canvas &canvas, int page, bool printing) {
        return printing::outputbarcodes(canvas, *job, s, page, printing, report.get());
    };
}

void TDruckenForm::reportPictures()
{
    // Each picture once, after the run: the labels printed without it.
    for (const QString &file : report_->unreadablePictures)
        showMessage(ws_.translator.translate(QStringLiteral("Das Bild konnte nicht gelesen werden:")) + u' ' + file);
}

void TDruckenForm::DruckvorschauBtnClick()
{
    // The preview needs the label printer's paper, so the scope lasts for the whole preview.
    LabelPrinterScope scope(printer_);
    TPrintPreviewForm preview(paperOf(printer_), drawing(), ws_.translator, this);
    preview.exec();
}

void TDruckenForm::DruckereinrichtenBtnClick()
{
    // The page setup edits the label printer; the scope's destructor saves the change into the
    // label slot.
    LabelPrinterScope scope(printer_);
    QPageSetupDialog dialog(&printer_, this);
    dialog.exec();
}

bool TDruckenForm::openSettingsFile(const QString &path)
{
    // The current settings are passed in along with the path; when the file is not usable, nothing
    // on the form changes.
    const auto loaded = printing::LabelSettingsFile::load(path, settings());
    if (!loaded.ok) {
        showMessage(ws_.translator.translate(QString::fromUtf8("Die Datei enthält keine Druck-Einstellungen:")) + u' '
                    + path);
        return false;
    }
    setSettings(loaded.settings);
    // A loaded file also becomes the stored label settings.
    saveLabelSettings(settings());
    // The file's printer and orientation become the label printer's.
    LabelPrinterScope scope(printer_);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // The printer is stored as a position in the list of installed printers; an index outside the
    // list leaves the printer as it was.
    if (loaded.settings.printerIndex >= 0 && loaded.settings.printerIndex < printers.size())
        printer_.setPrinterName(printers[loaded.settings.printerIndex]);
    // Orientation 0 means landscape and any other value portrait; saveSettingsFile writes the same
    // code.
    printer_.setPageOrientation(loaded.settings.orientation == 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

bool TDruckenForm::saveSettingsFile(const QString &path)
{
    LabelSettings s = settings();
    {
        LabelPrinterScope scope(printer_);
        // A printer that is not installed gives indexOf -1, which is stored as 0.
        s.printerIndex = std::max<int>(0, int(QPrinterInfo::availablePrinterNames().indexOf(printer_.printerName())));
        s.orientation = printer_.pageLayout().orientation() == QPageLayout::Landscape ? 0 : 1;
    }
    const auto written = printing::LabelSettingsFile::save(path, s);
    // On failure the message adds the path and the error text of the write.
    if (!written)
        showMessage(ws_.translator.translate(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:"))
                    + u' ' + path + QStringLiteral("\n") + written.error);
    return written.ok;
}

void TDruckenForm::OeffnenClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, {}, {}, ws_.translator.translate(QStringLiteral("Druck-Einstellungen (*.LDS)")) + QStringLiteral(" (*.lds)"));
    if (!path.isEmpty())
        openSettingsFile(path);
}

void TDruckenForm::SpeichernunterClick()
{
    QString path = QFileDialog::getSaveFileName(
        this, {}, {}, ws_.translator.translate(QStringLiteral("Druck-Einstellungen (*.LDS)")) + QStringLiteral(" (*.lds)"));
    if (path.isEmpty())
        return;
    // A missing extension is added case-insensitively, so "etiketten.LDS" stays as typed and
    // "etiketten" becomes "etiketten.lds".
    if (!path.endsWith(QStringLiteral(".lds"), Qt::CaseInsensitive))
        path += QStringLiteral(".lds");
    saveSettingsFile(path);
}

bool TDruckenForm::printLabels()
{
    // The settings are stored before printing, whether or not the print succeeds.
    saveLabelSettings(settings());
    bool printed = false;
    {
        LabelPrinterScope scope(printer_);
        // The drawing is made inside the scope, but the scope ends before reportPictures, so the
        // general printer is back before any message box opens.
        printed = printOn(printer_, ws_.translator.message(22), drawing(), ws_.translator, this);
    }
    reportPictures();
    return printed;
}

bool TDruckenForm::savePdf(const QString &path)
{
    printing::PageGeometry paper;
    {
        LabelPrinterScope scope(printer_);
        // Only the paper is taken from the label printer; the PDF itself is written outside the
        // scope.
        paper = paperOf(printer_);
    }
    const auto written = printing::printToPdf(path, paper, drawing());
    if (!written)
        showMessage(ws_.translator.translate(QStringLiteral("Konnte PDF-Datei nicht erstellen!")));
    reportPictures();
    return written.ok;
}

bool TDruckenForm::PdfBtnClick()
{
    printing::PageGeometry paper;
    {
        // Same as savePdf, but the file name is asked for by savePdfAs.
        LabelPrinterScope scope(printer_);
        paper = paperOf(printer_);
    }
    const bool written = savePdfAs(this, ws_.translator, ws_.translator.message(22), paper, drawing());
    reportPictures();
    return written;
}

bool TDruckenForm::DruckeBarCode(const printing::LabelJob &job, bool showdialog)
{
    job_ = job;
    // An empty job gets one blank item, so front() below and the single-item path of currentJob
    // always have an item.
    if (job_.items.empty())
        job_.items.push_back({});
    BarcodeEd->setText(job_.items.front().barcode);
    // Reapplying the current settings pushes the new barcode text into the preview and redraws it.
    setSettings(settings());
    // A cancelled dialog still stores the settings the user changed, but prints nothing; with
    // showdialog false the labels are printed at once.
    if (showdialog && exec() != QDialog::Accepted) {
        saveLabelSettings(settings());
        return false;
    }
    return printLabels();
}

}  // namespace morvane::ui
