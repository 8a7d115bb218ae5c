#include "ui/booking/inventory_form.h"

#include "core/booking/set_links.h"
#include "core/transfer/transfer_settings.h"
#include "ui/base/number_spin_box.h"
#include "ui/booking/booking_actions.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TInventurForm::TInventurForm(app::Workspace &ws, const settings::Session &session, BookingActions &booking,
                             const QString *place, QWidget *parent)
    : QDialog(parent), List(new QTableWidget(this)), ArtNrEd(new QLineEdit(this)), MengeEd(new QDoubleSpinBox(this)),
      ZugangCheck(new QRadioButton(QStringLiteral("Menge erhöhen"), this)),
      AbgangCheck(new QRadioButton(QStringLiteral("Menge verringern "), this)),
      VerknCheck(new QCheckBox(QStringLiteral("Verknüpfte Artikel"), this)), ProtokollMemo(new QPlainTextEdit(this)),
      ws_(ws), session_(session), booking_(booking), rows_(booking::buildInventory(ws.articles, place))
{
    setObjectName(QStringLiteral("TInventurForm"));
    i18n::Translator &t = ws.translator;
    setWindowTitle(t.translate(QStringLiteral("Inventur")));
    List->setObjectName(QStringLiteral("List"));
    ArtNrEd->setObjectName(QStringLiteral("ArtNrEd"));
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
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
    List->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), List, [this] { List->selectAll(); });

    auto *buchen = button(this, "BuchenBtn", "Abgang/Zugang buchen");
    auto *soll = button(this, "SollBtn", "Ist Bestände aus Soll Beständen  übernehmen");
    auto *nicht = button(this, "NichtBtn", "Ist Bestände markierter Artikel auf \"nicht überprüft\" setzen");
    auto *export_ = button(this, "ExportBtn", "Exportieren als CSV....");
    auto *abbrechen = button(this, "AbbrechenBtn", "Beenden und neue Bestände nicht übernehmen");
    auto *uebertragen = button(this, "UebertragenBtn", "Beenden und Ist Bestände übertragen");
    for (QPushButton *b : {buchen, soll, nicht, export_, abbrechen, uebertragen})
        b->setText(t.translate(b->text()));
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
    input->addWidget(ZugangCheck);
    input->addWidget(AbgangCheck);
    input->addWidget(VerknCheck);
    input->addWidget(buchen);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {soll, nicht, export_, abbrechen, uebertragen})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(input);
    layout->addWidget(List, 1);
    layout->addWidget(ProtokollMemo);
    layout->addLayout(buttons);
    resize(1000, 600);
    ArtNrEd->setFocus();
}

void TInventurForm::showRow(int row)
{
    const booking::InventoryRow &r = rows_[std::size_t(row)];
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
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TInventurForm::count(int row)
{
    booking::CountRequest request;
    request.quantity = base::Decimal::fromDouble(MengeEd->value()).roundedHalfEven(2);
    request.direction = AbgangCheck->isChecked() ? booking::Direction::Issue : booking::Direction::Receipt;
    request.withLinks = VerknCheck->isChecked();
    request.options = booking_.bookingOptions();
    const std::vector<booking::SetLink> links =
        request.withLinks ? booking::readSetLinks(ws_) : std::vector<booking::SetLink>{};
    for (const QString &line : booking::countInventoryRow(rows_, row, request, links, ws_.format))
        ProtokollMemo->appendPlainText(line);
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
    ArtNrEd->setFocus();
}

void TInventurForm::ArtNrEdEnter()
{
    const std::vector<int> found = booking::findInventoryRows(rows_, ArtNrEd->text().trimmed());
    if (found.empty())
        return;
    const int row = found.front();
    List->clearSelection();
    List->selectRow(row);
    List->scrollToItem(List->item(row, 0), QAbstractItemView::PositionAtCenter);
    count(row);
    ArtNrEd->clear();
}

void TInventurForm::BuchenBtnClick()
{
    const std::vector<int> rows = selectedRows();
    if (!rows.empty())
        count(rows.front());
}

void TInventurForm::SollUebernehmenBtnClick()
{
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
    if (ws_.ask(95, base::Buttons::YesNo, base::Icon::Question, ws_.translator.message(94)) == base::Answer::Yes)
        reject();
}

void TInventurForm::UebertragenBtnClick()
{
    if (ws_.ask(93, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(94))
        != base::Answer::Yes)
        return;
    booking::takeOverCounts(ws_, session_, rows_, session_.userName, booking_.bookingOptions());
    if (ws_.ask(96, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(97))
        == base::Answer::Yes)
        booking::removeArticlesWithoutStock(ws_);
    accept();
}

}  // namespace morvane::ui
