/*
 * Print settings window for the journal printout. settings() reads every control into a
 * JournalPrintSettings, adding the stored column order, print widths, the chosen font and the
 * current margin. Preview, print and PDF all draw from settings() together with the journal source
 * that the journal window hands over through setSource before it opens this window. The source is
 * dropped again on hide because it walks the journal window's table. Control states are saved on
 * hide and restored in the constructor under the widgets' object names. The column order and width
 * dialogs write to ws_.articleSettings inside SharedAccess::inWritePhase.
 */
#include "ui/booking/buchungen_form.h"

#include "core/articles/shared_access.h"
#include "ui/app/window_state.h"
#include "ui/booking/buch_print_pre_form.h"
#include "ui/booking/buchung_form.h"
#include "ui/i18n/component_translator.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_settings_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>


namespace morvane::ui {

using booking::JournalPrintSettings;
using booking::kJournalFieldCount;

namespace {

QCheckBox *check(QWidget *parent, const char *caption, const char *name, bool on)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    return c;
}

// The combos are editable, so any text can be typed as a filter, not only the listed values.
QComboBox *filterCombo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    return c;
}

}  // namespace

TBuchungenForm::TBuchungenForm(app::Workspace &ws, QPrinter &printer, QWidget *parent)
    : QDialog(parent), ws_(ws), printer_(printer)
{
    setObjectName(QStringLiteral("BuchungenForm"));
    setWindowTitle(QStringLiteral("Protokoll/Buchungen drucken"));
    // A default-constructed settings object supplies the starting heading, column checks and font;
    // restoreState may then override them.
    const JournalPrintSettings defaults;
    font_ = defaults.font;

    UeberschriftEd = new QLineEdit(defaults.heading, this);
    UeberschriftEd->setObjectName(QStringLiteral("UeberschriftEd"));
    VonEd = new QLineEdit(this);
    VonEd->setObjectName(QStringLiteral("VonEd"));
    BisEd = new QLineEdit(this);
    BisEd->setObjectName(QStringLiteral("BisEd"));
    for (QLineEdit *e : {VonEd, BisEd}) {
        // The placeholder shows today's date in the workspace format, as a hint of the expected
        // input.
        e->setPlaceholderText(ws_.format.formatDate(ws_.clock.today()));
        e->setProperty("tag", 99);
    }
    DatumAnhaengenCheck = check(this, "Datumsbereich an Überschrift anhängen", "DatumAnhaengenCheck", true);
    LieferdatumCheck = check(this, "Datumsbereich bezieht sich auf das Lieferdatum", "LieferdatumCheck", false);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Überschrift:"), UeberschriftEd);
    top->addRow(QStringLiteral("Buchungen von:"), VonEd);
    top->addRow(QStringLiteral("Buchungen bis:"), BisEd);
    top->addRow(DatumAnhaengenCheck);
    top->addRow(LieferdatumCheck);

    auto *columns = new QGroupBox(QStringLiteral("Spalten"), this);
    auto *columnGrid = new QGridLayout(columns);
    for (int f = 0; f < kJournalFieldCount; ++f) {
        auto *c = new QCheckBox(booking::journalPrintTitles()[std::size_t(f)], columns);
        c->setObjectName(QStringLiteral("SpalteCheck%1").arg(f));
        c->setChecked(defaults.columns[std::size_t(f)]);
        SpaltenChecks[std::size_t(f)] = c;
        // Ten fields per grid column: field f goes to row f % 10, column f / 10, so field 13 lands
        // in row 3 of column 1.
        columnGrid->addWidget(c, f % 10, f / 10);
    }

    auto *direction = new QGroupBox(this);
    auto *directionLayout = new QVBoxLayout(direction);
    BeideRadio = new QRadioButton(QStringLiteral("Zugänge und Abgänge"), direction);
    BeideRadio->setObjectName(QStringLiteral("BeideRadio"));
    // Both directions is the starting choice, and settings() also falls back to it when neither of
    // the other two is checked.
    BeideRadio->setChecked(true);
    AbgaengeRadio = new QRadioButton(QStringLiteral("Nur Abgänge"), direction);
    AbgaengeRadio->setObjectName(QStringLiteral("AbgaengeRadio"));
    ZugaengeRadio = new QRadioButton(QStringLiteral("Nur Zugänge"), direction);
    ZugaengeRadio->setObjectName(QStringLiteral("ZugaengeRadio"));
    for (QRadioButton *r : {BeideRadio, AbgaengeRadio, ZugaengeRadio})
        directionLayout->addWidget(r);
    NurVerkaeufeCheck = check(this, "Zeige nur Verkäufe der Kassenfunktion", "NurVerkaeufeCheck", false);
    GesamtbetragCheck = check(this, "Gesamtbetrag anzeigen (falls Betragsspalte aktiv)", "GesamtbetragCheck", true);
    GesamtMwstCheck = check(this, "Gesamte MwSt. (falls MwSt. Spalte aktiv)", "GesamtMwstCheck", true);
    GesamtGewinnCheck = check(this, "Gesamten Gewinn anzeigen (falls Gewinnspalte aktiv)", "GesamtGewinnCheck", true);
    GesamtEkCheck = check(this, "Gesamtbetrag des EK Preises anzeigen (falls EK Preisspalte aktiv)", "GesamtEkCheck", true);
    GitterCheck = check(this, "Gitternetzlinien drucken", "GitterCheck", false);
    auto *options = new QVBoxLayout;
    options->addWidget(direction);
    for (QCheckBox *c : {NurVerkaeufeCheck, GesamtbetragCheck, GesamtMwstCheck, GesamtGewinnCheck, GesamtEkCheck,
                         GitterCheck})
        options->addWidget(c);

    KundeCombo = filterCombo(this, "KundeCombo");
    ArtikelCombo = filterCombo(this, "ArtikelCombo");
    KategorieCombo = filterCombo(this, "KategorieCombo");
    LieferantCombo = filterCombo(this, "LieferantCombo");
    KostenstelleCombo = filterCombo(this, "KostenstelleCombo");
    auto *filters = new QFormLayout;
    filters->addRow(QStringLiteral("Nur Buchungen dieses Kunden drucken:"), KundeCombo);
    filters->addRow(QStringLiteral("Nur Buchungen dieses Artikels drucken:"), ArtikelCombo);
    filters->addRow(QStringLiteral("Nur Buchungen dieser Kategorie drucken:"), KategorieCombo);
    filters->addRow(QStringLiteral("Nur Buchungen dieses Lieferanten drucken:"), LieferantCombo);
    filters->addRow(QStringLiteral("Nur Buchungen dieser Kostenstelle drucken:"), KostenstelleCombo);

    QPushButton *order = namedButton(this, "Spalten umsortieren...", "SpaltenUmsortierenBtn");
    QPushButton *widths = namedButton(this, "Spaltenbreiten...", "SpaltenbreitenBtn");
    QPushButton *font = namedButton(this, "Schriftart...", "SchriftBtn");
    QPushButton *margin = namedButton(this, "Druckrand einstellen...", "DruckRandBtn");
    QPushButton *setup = namedButton(this, "Druckereinrichtung...", "DruckereinrichtungBtn");
    QPushButton *pdf = namedButton(this, "PDF...", "PdfBtn");
    QPushButton *preview = namedButton(this, "Druckvorschau", "VorschauBtn");
    QPushButton *print = namedButton(this, "Drucken", "DruckenBtn");
    QPushButton *close = namedButton(this, "Schließen", "SchliessenBtn");
    connect(order, &QPushButton::clicked, this, &TBuchungenForm::SpaltenUmsortierenBtnClick);
    connect(widths, &QPushButton::clicked, this, &TBuchungenForm::SpaltenbreitenBtnClick);
    connect(font, &QPushButton::clicked, this, &TBuchungenForm::SchriftBtnClick);
    connect(margin, &QPushButton::clicked, this, &TBuchungenForm::DruckRandBtnClick);
    connect(pdf, &QPushButton::clicked, this, &TBuchungenForm::PdfBtnClick);
    // The dialog works on the shared printer object itself, so the setup also applies to later
    // prints from other windows.
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(&printer_, this);
        dialog.exec();
    });
    connect(preview, &QPushButton::clicked, this, &TBuchungenForm::VorschauBtnClick);
    connect(print, &QPushButton::clicked, this, &TBuchungenForm::DruckenBtnClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {order, widths, font, margin, setup})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {preview, pdf, print, close})
        buttons->addWidget(b);

    auto *middle = new QHBoxLayout;
    middle->addWidget(columns, 1);
    middle->addLayout(options);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    TranslateComponents(this, ws_.translator);
    // Restored last, after translation and after every named widget exists, because the stored
    // values are keyed by object name.
    restoreState();
}

// Walks the new source once to collect the values for the five filter combos, in the order of
// filterCombos: customer, article, category, supplier, cost centre. Each combo gets an empty first
// entry, so "no filter" stays selectable, followed by the values found.
void TBuchungenForm::setSource(booking::JournalSource source)
{
    source_ = std::move(source);
    const QList<QComboBox *> combos = filterCombos();
    const auto lists = booking::journalFilterValues(source_, ws_.format.collationLocale);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        QComboBox *combo = combos[qsizetype(i)];
        const QString keep = combo->currentText();
        combo->clear();
        combo->addItem(QString());
        combo->addItems(lists[i]);
        // The typed or chosen text is put back after the refill; an editable combo accepts it even
        // when it is not in the new list.
        combo->setCurrentText(keep);
    }
}

JournalPrintSettings TBuchungenForm::settings() const
{
    JournalPrintSettings s;
    s.heading = UeberschriftEd->text();
    // Text that parseDate does not accept, including an empty field, becomes a null QDate.
    s.from = ws_.format.parseDate(VonEd->text().trimmed()).value_or(QDate());
    s.to = ws_.format.parseDate(BisEd->text().trimmed()).value_or(QDate());
    s.appendDateRange = DatumAnhaengenCheck->isChecked();
    s.byDeliveryDate = LieferdatumCheck->isChecked();
    for (int f = 0; f < kJournalFieldCount; ++f)
        s.columns[std::size_t(f)] = SpaltenChecks[std::size_t(f)]->isChecked();
    // Issues-only is checked first, then receipts-only; any other state counts as both directions.
    s.directions = AbgaengeRadio->isChecked()   ? JournalPrintSettings::Directions::IssuesOnly
                   : ZugaengeRadio->isChecked() ? JournalPrintSettings::Directions::ReceiptsOnly
                                                : JournalPrintSettings::Directions::Both;
    s.salesOnly = NurVerkaeufeCheck->isChecked();
    s.totalPrice = GesamtbetragCheck->isChecked();
    s.totalVat = GesamtMwstCheck->isChecked();
    s.totalProfit = GesamtGewinnCheck->isChecked();
    s.totalBuyingPrice = GesamtEkCheck->isChecked();
    s.gridLines = GitterCheck->isChecked();
    s.customer = KundeCombo->currentText();
    s.article = ArtikelCombo->currentText();
    s.category = KategorieCombo->currentText();
    s.supplier = LieferantCombo->currentText();
    s.costCentre = KostenstelleCombo->currentText();
    // Column order and print widths come from the workspace settings, so edits from the two column
    // dialogs apply to the next print without a restart.
    s.spaltebuch = ws_.articleSettings.spaltebuch;
    s.widths = ws_.articleSettings.journalWidths;
    s.font = font_;
    // The margin is loaded from the print settings store on each call, so a change from editMargin
    // applies at once.
    s.margin = PrintSettingsStore::load().margin;
    return s;
}

// Takes a snapshot of the settings and a copy of the source at the time of the call; later control
// changes do not reach the returned drawing.
printing::PageDrawing TBuchungenForm::drawing() const
{
    return journalDrawing(settings(), source_, ws_.translator, ws_.format);
}

void TBuchungenForm::VorschauBtnClick()
{
    // The paper size is taken from the shared printer, so it follows the last printer setup.
    TBuchPrintPreForm preview(settings(), source_, ws_.translator, ws_.format, paperOf(printer_), this);
    preview.exec();
}

void TBuchungenForm::DruckenBtnClick()
{
    // Printing goes ahead only if the print dialog is accepted.
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(printer_, UeberschriftEd->text(), drawing(), ws_.translator, this);
}

void TBuchungenForm::PdfBtnClick()
{
    savePdfAs(this, ws_.translator, UeberschriftEd->text(), paperOf(printer_), drawing());
}

void TBuchungenForm::DruckRandBtnClick()
{
    editMargin(this, ws_.translator);
}

// Lists the fields in the stored print order and lets the user drag them into a new order. Stored
// entries outside the field range are not listed. On OK, the first list->count() positions are
// overwritten with the list's order and any later positions keep their stored values. Cancel
// changes nothing.
void TBuchungenForm::SpaltenUmsortierenBtnClick()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SpaltenUmsortierenForm"));
    dialog.setWindowTitle(ws_.translator.translate(QStringLiteral("Spalten umsortieren")));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("ListBox1"));
    list->setDragDropMode(QAbstractItemView::InternalMove);
    for (int k = 0; k < kJournalFieldCount; ++k) {
        // The field number at display position k is kept in the item's UserRole, so the order can
        // be read back after dragging.
        const int f = ws_.articleSettings.spaltebuch.at(k);
        if (f < 0 || f >= kJournalFieldCount)
            continue;
        auto *item = new QListWidgetItem(ws_.translator.translate(booking::journalPrintTitles()[std::size_t(f)]), list);
        item->setData(Qt::UserRole, f);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    articles::SharedAccess::inWritePhase(ws_, [&] {
        // Starts from the full stored map, so positions the list does not cover carry over
        // unchanged.
        std::array<int, articles::ColumnMap::kSize> values = ws_.articleSettings.spaltebuch.values();
        for (int k = 0; k < list->count() && k < kJournalFieldCount; ++k)
            values[std::size_t(k)] = list->item(k)->data(Qt::UserRole).toInt();
        ws_.articleSettings.spaltebuch.assign(values, articles::ColumnMap::kSize);
        return true;
    });
}

// Shows each field's current print width in an editable cell. On OK, journalWidths is first grown
// with zeros to at least one entry per field. Cells that do not parse as a whole number leave that
// width as it was. Parsed values are clamped to 0 to 1000, so 1500 is stored as 1000 and -5 as 0.
void TBuchungenForm::SpaltenbreitenBtnClick()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SpaltenbreitenForm"));
    dialog.setWindowTitle(ws_.translator.translate(QStringLiteral("Spaltenbreiten")));
    auto *grid = new QTableWidget(kJournalFieldCount, 2, &dialog);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->setHorizontalHeaderLabels({ws_.translator.translate(QStringLiteral("Spalte")),
                                     ws_.translator.translate(QStringLiteral("Breite"))});
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const JournalPrintSettings current = settings();
    for (int f = 0; f < kJournalFieldCount; ++f) {
        auto *title = new QTableWidgetItem(ws_.translator.translate(booking::journalPrintTitles()[std::size_t(f)]));
        // Only the width column can be edited; the field titles are locked.
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        grid->setItem(f, 0, title);
        grid->setItem(f, 1, new QTableWidgetItem(QString::number(current.widthOf(f))));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    dialog.resize(360, 600);
    if (dialog.exec() != QDialog::Accepted)
        return;
    articles::SharedAccess::inWritePhase(ws_, [&] {
        std::vector<int> &w = ws_.articleSettings.journalWidths;
        w.resize(std::max<std::size_t>(w.size(), kJournalFieldCount), 0);
        for (int f = 0; f < kJournalFieldCount; ++f) {
            bool ok = false;
            // Surrounding spaces are trimmed before parsing, so " 80 " counts as 80.
            const int value = grid->item(f, 1)->text().trimmed().toInt(&ok);
            if (ok)
                w[std::size_t(f)] = std::clamp(value, 0, 1000);
        }
        return true;
    });
}

void TBuchungenForm::SchriftBtnClick()
{
    // The font is changed in place and is saved with the window state on hide.
    choosePrintFont(this, font_);
}

QList<QAbstractButton *> TBuchungenForm::switches() const
{
    // restoreState and hideEvent both use this list, so every button is saved and restored under
    // the same key.
    QList<QAbstractButton *> all = {DatumAnhaengenCheck, LieferdatumCheck,  BeideRadio,       AbgaengeRadio,
                                    ZugaengeRadio,       NurVerkaeufeCheck, GesamtbetragCheck, GesamtMwstCheck,
                                    GesamtGewinnCheck,   GesamtEkCheck,     GitterCheck};
    for (QCheckBox *c : SpaltenChecks)
        all << c;
    return all;
}

QList<QComboBox *> TBuchungenForm::filterCombos() const
{
    return {KundeCombo, ArtikelCombo, KategorieCombo, LieferantCombo, KostenstelleCombo};
}

// Each value falls back to the control's current state, so a missing key keeps the default from
// the constructor. Combos with no stored key end up with empty text. A point size outside the
// range above 0 up to 200, for example 0 or 500, is reset to 10.
void TBuchungenForm::restoreState()
{
    const QVariantMap v = WindowStateStorage::restore(this);
    auto text = [&](QLineEdit *e) { e->setText(v.value(e->objectName(), e->text()).toString()); };
    auto flag = [&](QAbstractButton *b) { b->setChecked(v.value(b->objectName(), b->isChecked()).toBool()); };
    text(UeberschriftEd);
    text(VonEd);
    text(BisEd);
    for (QAbstractButton *b : switches())
        flag(b);
    for (QComboBox *c : filterCombos())
        c->setCurrentText(v.value(c->objectName()).toString());
    font_.family = v.value(QStringLiteral("FontName"), font_.family).toString();
    font_.pointSize = v.value(QStringLiteral("FontSize"), font_.pointSize).toDouble();
    font_.bold = v.value(QStringLiteral("FontBold"), font_.bold).toBool();
    font_.italic = v.value(QStringLiteral("FontItalic"), font_.italic).toBool();
    if (font_.pointSize <= 0 || font_.pointSize > 200)
        font_.pointSize = 10;
}

void TBuchungenForm::hideEvent(QHideEvent *event)
{
    // The walk reads the journal window's table, which closes while hidden.
    source_ = {};
    // Writes exactly the keys that restoreState reads: the three text fields, every switch, the
    // filter combos and the four font values.
    QVariantMap v;
    for (QLineEdit *e : {UeberschriftEd, VonEd, BisEd})
        v.insert(e->objectName(), e->text());
    for (QAbstractButton *b : switches())
        v.insert(b->objectName(), b->isChecked());
    for (QComboBox *c : filterCombos())
        v.insert(c->objectName(), c->currentText());
    v.insert(QStringLiteral("FontName"), font_.family);
    v.insert(QStringLiteral("FontSize"), font_.pointSize);
    v.insert(QStringLiteral("FontBold"), font_.bold);
    v.insert(QStringLiteral("FontItalic"), font_.italic);
    WindowStateStorage::save(this, v);
    QDialog::hideEvent(event);
}

}  // namespace morvane::ui
