/*
 * Runs the inventory count window: a table of inventory rows built by the core booking functions,
 * a barcode or article-number input with a quantity and a direction, and a read-only log of count
 * results. load fills rows_ from the workspace articles. Each scan finds the matching rows, lets
 * the user choose one if several match, and counts the quantity into it. After any change the
 * table is redrawn from rows_. rows_ is the state every handler shares, and hideEvent empties it,
 * so load must run before each showing. The closing buttons either reject, or write the counts as
 * bookings and accept.
 */
#include "ui/booking/inventory_form.h"

#include "core/booking/set_links.h"
#include "core/transfer/transfer_settings.h"
#include "ui/base/number_spin_box.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/inventur_drucken_form.h"
#include "ui/booking/mehrere_barcodes_form.h"
#include "ui/booking/select_artikel_form.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// With autoDefault off, no button becomes the dialog's default, so Enter in the barcode field
// triggers only returnPressed and never presses a button.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TInventurForm::TInventurForm(app::Workspace &ws, const settings::Session &session, BookingActions &booking,
                             QWidget *parent)
    : QDialog(parent), List(new QTableWidget(this)), ArtNrEd(new QLineEdit(this)), MengeEd(new QDoubleSpinBox(this)),
      ZugangCheck(new QRadioButton(QStringLiteral("Menge erhöhen"), this)),
      AbgangCheck(new QRadioButton(QStringLiteral("Menge verringern "), this)),
      VerknCheck(new QCheckBox(QStringLiteral("Verknüpfte Artikel"), this)), ProtokollMemo(new QPlainTextEdit(this)),
      ws_(ws), session_(session), booking_(booking)
{
    setObjectName(QStringLiteral("TInventurForm"));
    i18n::Translator &t = ws.translator;
    setWindowTitle(t.translate(QStringLiteral("Inventur")));
    List->setObjectName(QStringLiteral("List"));
    ArtNrEd->setObjectName(QStringLiteral("ArtNrEd"));
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
    // The minimum of 0.01 with two decimals means a zero quantity cannot be entered. Increase or
    // decrease comes from the radio buttons, not from a sign.
    MengeEd->setRange(0.01, 1000000000);
    MengeEd->setDecimals(2);
    MengeEd->setValue(1);
    useProgramNumbers(MengeEd, ws.format);
    ZugangCheck->setObjectName(QStringLiteral("ZugangCheck"));
    AbgangCheck->setObjectName(QStringLiteral("AbgangCheck"));
    ZugangCheck->setChecked(true);
    VerknCheck->setObjectName(QStringLiteral("VerknCheck"));
    VerknCheck->setChecked(true);
    ProtokollMemo->setObjectName(QStringLiteral("ProtokollMemo"));
    ProtokollMemo->setReadOnly(true);

    QStringList titles = booking::inventoryTitles();
    for (QString &title : titles)
        title = t.translate(title);
    List->setColumnCount(int(titles.size()));
    List->setHorizontalHeaderLabels(titles);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), List, [this] { List->selectAll(); });

    // The default chooser opens the article selection window as a modal child; tests can replace
    // it.
    chooseArticle = [this](const std::vector<booking::ArticleChoice> &entries) {
        return TSelectArtikelForm(ws_, this).choose(entries);
    };

    auto *buchen = button(this, "BuchenBtn", "Abgang/Zugang buchen");
    auto *mehrere = button(this, "MehrereBarcodesBtn", "Mehrere Barcodes vom Scanner per Tastatureingabe übertragen...");
    auto *drucken = button(this, "DruckenBtn", "Drucken");
    auto *soll = button(this, "SollBtn", "Ist Bestände aus Soll Beständen  übernehmen");
    auto *nicht = button(this, "NichtBtn", "Ist Bestände markierter Artikel auf \"nicht überprüft\" setzen");
    auto *export_ = button(this, "ExportBtn", "Exportieren als CSV....");
    auto *abbrechen = button(this, "AbbrechenBtn", "Beenden und neue Bestände nicht übernehmen");
    auto *uebertragen = button(this, "UebertragenBtn", "Beenden und Ist Bestände übertragen");
    // The captions are created in German and translated afterwards, so the German text is the
    // lookup key.
    for (QPushButton *b : {buchen, mehrere, soll, nicht, export_, drucken, abbrechen, uebertragen})
        b->setText(t.translate(b->text()));
    connect(mehrere, &QPushButton::clicked, this, &TInventurForm::MehrereBarcodesBtnClick);
    connect(drucken, &QPushButton::clicked, this, &TInventurForm::DruckenBtnClick);
    connect(buchen, &QPushButton::clicked, this, &TInventurForm::BuchenBtnClick);
    connect(soll, &QPushButton::clicked, this, &TInventurForm::SollUebernehmenBtnClick);
    connect(nicht, &QPushButton::clicked, this, &TInventurForm::NichtUeberprueftBtnClick);
    connect(export_, &QPushButton::clicked, this, &TInventurForm::ExportBtnClick);
    connect(abbrechen, &QPushButton::clicked, this, &TInventurForm::AbbrechenBtnClick);
    connect(uebertragen, &QPushButton::clicked, this, &TInventurForm::UebertragenBtnClick);
    connect(ArtNrEd, &QLineEdit::returnPressed, this, &TInventurForm::ArtNrEdEnter);

    auto *input = new QHBoxLayout;
    input->addWidget(new QLabel(t.translate(QStringLiteral("Barcode / Artikelnummer:")), this));
    input->addWidget(ArtNrEd, 1);
    input->addWidget(new QLabel(t.translate(QStringLiteral("Menge:")), this));
    input->addWidget(MengeEd);
    input->addWidget(buchen);
    // The booking options under the input, so the window fits a small screen.
    auto *options = new QHBoxLayout;
    options->addWidget(ZugangCheck);
    options->addWidget(AbgangCheck);
    options->addWidget(VerknCheck);
    options->addStretch();
    auto *buttons = new QGridLayout;
    int at = 0;
    // The seven buttons fill a grid three wide. Indexes 0–2 go to row 0 and 3–5 to row 1;
    // "uebertragen", at index 6, lands alone at row 2, column 0.
    for (QPushButton *b : {mehrere, soll, nicht, export_, drucken, abbrechen, uebertragen}) {
        buttons->addWidget(b, at / 3, at % 3);
        ++at;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(input);
    layout->addLayout(options);
    layout->addWidget(List, 1);
    layout->addWidget(ProtokollMemo);
    layout->addLayout(buttons);
    resize(1000, 600);
    ArtNrEd->setFocus();
}

// clearContents deletes the old items, so showRow creates fresh ones for every row.
void TInventurForm::load(const QString *place)
{
    rows_ = booking::buildInventory(ws_.articles, ws_.format, place);
    List->clearContents();
    List->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
    ArtNrEd->clear();
    ProtokollMemo->clear();
    ArtNrEd->setFocus();
}

void TInventurForm::hideEvent(QHideEvent *event)
{
    // The list is re-read while the window is hidden: a count is only
    // good for the showing it was made in.
    rows_.clear();
    List->setRowCount(0);
    QDialog::hideEvent(event);
}

void TInventurForm::showRow(int row)
{
    const booking::InventoryRow &r = rows_[std::size_t(row)];
    // Reuses an existing cell item or creates one, so redraws after later counts only change text.
    // Column 0 holds the name, and column c+1 holds the row's c-th column.
    auto set = [&](int column, const QString &text) {
        if (auto *item = List->item(row, column))
            item->setText(text);
        else
            List->setItem(row, column, new QTableWidgetItem(text));
    };
    set(0, r.name);
    for (int c = 0; c < booking::kInventoryColumnCount; ++c)
        set(c + 1, r.columns[std::size_t(c)]);
}

std::vector<int> TInventurForm::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &i : List->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // Sorted ascending, so front() is the topmost selected row whatever order the user selected
    // in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TInventurForm::count(int row)
{
    booking::CountRequest request;
    // The spin box double is converted to a decimal and rounded half-even to two places, so 2.5 is
    // counted as 2.50.
    request.quantity = base::Decimal::fromDouble(MengeEd->value()).roundedHalfEven(2);
    request.direction = AbgangCheck->isChecked() ? booking::Direction::Issue : booking::Direction::Receipt;
    request.withLinks = VerknCheck->isChecked();
    request.options = booking_.bookingOptions();
    // Set links are read only when linked articles are counted too; otherwise an empty list is
    // passed.
    const std::vector<booking::SetLink> links =
        request.withLinks ? booking::readSetLinks(ws_) : std::vector<booking::SetLink>{};
    for (const QString &line : booking::countInventoryRow(rows_, row, request, links, ws_.format))
        ProtokollMemo->appendPlainText(line);
    // Every row is redrawn, not only the counted one, because the count receives the whole row
    // list and the links.
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
    ArtNrEd->setFocus();
}

void TInventurForm::scan(const QString &text)
{
    QString code = text.trimmed();
    // When on, a quantity split from the code replaces the spin box value before counting and
    // stays there for later scans. A refused split drops the scan entirely.
    if (commaQuantity_) {
        const booking::CommaQuantity cq = booking::splitCommaQuantity(ws_, code, booking_.bookingOptions());
        if (cq.refused)
            return;
        code = cq.code;
        if (cq.quantity)
            MengeEd->setValue(cq.quantity->toDouble());
    }
    const std::vector<int> found = booking::findInventoryRows(rows_, code);
    // A code with no match is dropped silently, with no log line.
    if (found.empty())
        return;
    int row = found.front();
    if (found.size() > 1) {
        const booking::InventoryChoices choices = booking::inventoryChoices(ws_.articles, rows_, found);
        if (choices.entries.empty())
            return;
        const std::optional<int> chosen = chooseArticle(choices.entries);
        // The index is checked against choices.rows, not found, because the choices list can be
        // shorter than the matches. A cancel or an out-of-range index drops the scan.
        if (!chosen || *chosen < 0 || std::size_t(*chosen) >= choices.rows.size())
            return;
        row = choices.rows[std::size_t(*chosen)];
    }
    List->clearSelection();
    List->selectRow(row);
    // The cell at column 0 exists because showRow filled every row.
    List->scrollToItem(List->item(row, 0), QAbstractItemView::PositionAtCenter);
    count(row);
}

void TInventurForm::ArtNrEdEnter()
{
    scan(ArtNrEd->text());
    ArtNrEd->clear();
}

void TInventurForm::scanCodes(const QStringList &codes)
{
    // Codes are handled in order; one that matches nothing is skipped and the rest continue.
    for (const QString &code : codes)
        scan(code);
}

void TInventurForm::MehrereBarcodesBtnClick()
{
    // The only-once choices belong to bookings; a count asks nothing.
    TMehrereBarcodesForm dialog(ws_.translator, this);
    // The boxes are hidden rather than removed, so the dialog's own code still finds them.
    for (QWidget *w : std::initializer_list<QWidget *>{dialog.KundeCheck, dialog.KostenCheck, dialog.AbfragenCheck})
        w->setVisible(false);
    if (dialog.exec() == QDialog::Accepted)
        scanCodes(dialog.codes());
}

void TInventurForm::DruckenBtnClick()
{
    // A printer of the window's own is made on the first print and kept for later ones. A later
    // setPrinter redirects printer_ but leaves ownPrinter_ alive.
    if (!printer_) {
        ownPrinter_ = std::make_unique<QPrinter>();
        printer_ = ownPrinter_.get();
    }
    TInventurDruckenForm dialog(ws_, *printer_, rows_, session_.userName, this);
    dialog.exec();
}

void TInventurForm::BuchenBtnClick()
{
    const std::vector<int> rows = selectedRows();
    // With several rows selected, only the topmost is counted.
    if (!rows.empty())
        count(rows.front());
}

void TInventurForm::SollUebernehmenBtnClick()
{
    // Only Yes goes on; No and Cancel both leave the counts unchanged.
    if (ws_.ask(177, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(178))
        != base::Answer::Yes)
        return;
    booking::takeSollAsIst(rows_, booking_.bookingOptions(), ws_.format);
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
}

void TInventurForm::NichtUeberprueftBtnClick()
{
    booking::markNotChecked(rows_, selectedRows(), ws_.translator.message(192));
    // The selection is read again for the redraw; it has not changed since markNotChecked received
    // it.
    for (int i : selectedRows())
        showRow(i);
}

void TInventurForm::ExportBtnClick()
{
    const QString path = QFileDialog::getSaveFileName(this, {}, {}, ws_.translator.translate(QStringLiteral("CSV-Dateien")) + QStringLiteral(" (*.csv)"));
    if (path.isEmpty())
        return;
    const transfer::CsvSettings csv = transfer::CsvSettings::load();
    QStringList titles;
    for (int c = 0; c < List->columnCount(); ++c)
        titles << List->horizontalHeaderItem(c)->text();
    booking::exportInventoryCsv(ws_, rows_, titles, path, csv.separatorChar(), csv.exportHeader);
}

void TInventurForm::AbbrechenBtnClick()
{
    // Declining keeps the window open; rejecting it fires hideEvent, which discards the counts.
    if (ws_.ask(95, base::Buttons::YesNo, base::Icon::Question, ws_.translator.message(94)) == base::Answer::Yes)
        reject();
}

void TInventurForm::UebertragenBtnClick()
{
    if (ws_.ask(93, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(94))
        != base::Answer::Yes)
        return;
    // The counts are written only after Yes. The second question decides only whether articles
    // without stock are removed, and the window is accepted whatever the answer.
    booking::takeOverCounts(ws_, session_, rows_, session_.userName, booking_.bookingOptions());
    if (ws_.ask(96, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(97))
        == base::Answer::Yes)
        booking::removeArticlesWithoutStock(ws_);
    accept();
}

}  // namespace morvane::ui
