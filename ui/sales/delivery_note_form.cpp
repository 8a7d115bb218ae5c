#include "ui/sales/delivery_note_form.h"

#include "core/sales/delivery_number.h"
#include "core/sales/delivery_print.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/booking_actions.h"
#include "ui/printing/print_output.h"
#include "ui/sales/rechnungs_form.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvane::ui {

TLieferscheinDruckenForm::TLieferscheinDruckenForm(TMainForm &main, TRechnungsForm *documents)
    : QDialog(&main), main_(main), documents_(documents)
{
    i18n::Translator &tr = main.workspace().translator;
    auto t = [&tr](const char *text) { return tr.translate(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("LieferscheinDruckenForm"));
    setWindowTitle(t("Lieferschein drucken"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(t("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:")));
    scan_ = new QLineEdit;
    scan_->setObjectName(QStringLiteral("ScanEd"));
    layout->addWidget(scan_);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(new QLabel(t("Menge:")));
    quantity_ = new QDoubleSpinBox;
    quantity_->setObjectName(QStringLiteral("MengeEd"));
    quantity_->setDecimals(2);
    quantity_->setRange(0.01, 1000000000);
    quantity_->setValue(1);
    quantityRow->addWidget(quantity_);
    auto *increase = new QRadioButton(t("Menge erhöhen"));
    increase->setChecked(true);
    decrease_ = new QRadioButton(t("Menge verringern"));
    decrease_->setObjectName(QStringLiteral("VerringernRadio"));
    quantityRow->addWidget(increase);
    quantityRow->addWidget(decrease_);
    layout->addLayout(quantityRow);
    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("RowList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({t("Menge"), t("Artikelbezeichnung"), t("MwSt Satz"), t("Preis/Stück"), t("Summe"),
                            t("Artikelnummer"), t("Barcode"), t("Chargennr."), t("Haltbarkeit"), t("Bestand")});
    layout->addWidget(list_);
    sum_ = new QLabel;
    sum_->setObjectName(QStringLiteral("SummeLabel"));
    layout->addWidget(sum_);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *caption, const char *name, void (TLieferscheinDruckenForm::*slot)()) {
        auto *b = new QPushButton(t(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Drucken...", "DruckenBtn", &TLieferscheinDruckenForm::printClick);
    button("Alles löschen, neu", "LoeschenBtn", &TLieferscheinDruckenForm::clearClick);
    button("Jetzt buchen", "BuchenBtn", &TLieferscheinDruckenForm::bookClick);
    button("Artikel in den Rechnungs-Drucker übernehmen...", "UebernehmenBtn", &TLieferscheinDruckenForm::handOverClick);
    auto *close = new QPushButton(t("Fenster schließen"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(scan_, &QLineEdit::returnPressed, this, [this] { scanEntered(scan_->text()); });
    showRows();
}

void TLieferscheinDruckenForm::scanEntered(const QString &text)
{
    app::Workspace &ws = main_.workspace();
    rows_.quantity = base::Decimal::fromDouble(quantity_->value());
    rows_.decrease = decrease_->isChecked();
    const sales::ScanRowResult r = rows_.scan(ws.articles, articles::ArticleIndex(ws.articles), text);
    quantity_->setValue(rows_.quantity.toDouble());
    scan_->clear();
    if (r.outcome == sales::ScanRowOutcome::NotFound)
        QMessageBox::information(this, windowTitle(), r.code + QStringLiteral(": ") + ws.translator.message(107));
    showRows();
    if (r.row >= 0 && r.row < list_->topLevelItemCount())
        list_->setCurrentItem(list_->topLevelItem(r.row));
}

void TLieferscheinDruckenForm::showRows()
{
    const QChar sep = main_.workspace().format.decimalSeparator;
    list_->clear();
    for (const sales::DeliveryRow &r : rows_.rows())
        list_->addTopLevelItem(new QTreeWidgetItem(
            QStringList{r.quantity.toFixed(2, sep), r.name, r.vatRate.toString(sep), r.unitPrice.toString(sep),
                        r.lineTotal().toString(sep), r.articleNumber, r.barcode, r.batch, r.shelfLife, r.stock}));
    sum_->setText(main_.workspace().translator.translate(QStringLiteral("Summe:")) + u' '
                  + rows_.sum().toFixed(2, sep));
}

void TLieferscheinDruckenForm::printClick()
{
    app::Workspace &ws = main_.workspace();
    // The number is taken (and saved) before anything is printed, so a
    // second workstation printing meanwhile gets the next one.
    const auto taken = sales::DeliveryNumberFile(ws).takeNext();
    if (!taken) {
        QMessageBox::warning(this, windowTitle(), taken.error);
        return;
    }
    sales::DeliveryPrintSettings settings;
    settings.date = ws.clock.today();
    settings.numbered = true;
    settings.number = taken.value;
    const printing::PageDrawing draw = [this, settings, &ws](printing::Canvas &canvas, int, bool) {
        sales::drawDelivery(canvas, ws, rows_, settings);
        return 1;
    };
    printOn(main_.generalPrinter(), settings.heading, draw, ws.translator, this);
}

void TLieferscheinDruckenForm::bookClick()
{
    app::Workspace &ws = main_.workspace();
    booking::BookingRequest request;
    request.options = main_.bookingActions()->bookingOptions();
    request.switches = main_.bookingActions()->promptSwitches();
    request.memory = &main_.bookingActions()->promptMemory();
    if (const auto *user = main_.findChild<QComboBox *>(QStringLiteral("BenutzerCombo")))
        request.userName = user->currentText();
    const auto results = sales::bookRows(ws, main_.userActions()->session(), rows_, request);
    QStringList skipped;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].result == sales::RowBooking::NoArticle)
            skipped << rows_.rows()[i].name + QStringLiteral(": ") + ws.translator.message(107);
        else if (results[i].result == sales::RowBooking::ZeroQuantity)
            skipped << rows_.rows()[i].name + QStringLiteral(": 0");
    }
    if (main_.bookingActions()->reloadList)
        main_.bookingActions()->reloadList();
    if (!skipped.isEmpty())
        QMessageBox::information(this, windowTitle(), skipped.join(u'\n'));
}

void TLieferscheinDruckenForm::handOverClick()
{
    if (!documents_)
        return;
    app::Workspace &ws = main_.workspace();
    std::vector<sales::Position> positions;
    for (const sales::HandedOverRow &row : sales::handOverRows(ws.articles, rows_, ws.translator.message(130)))
        positions.push_back(sales::positionFromRow(row));
    documents_->takeOver(std::move(positions));
}

void TLieferscheinDruckenForm::clearClick()
{
    app::Workspace &ws = main_.workspace();
    if (ws.ask(108, base::Buttons::YesNoCancel, base::Icon::Error, ws.translator.message(55)) != base::Answer::Yes)
        return;
    rows_.clear();
    showRows();
    scan_->setFocus();
}

void installDeliveryNoteWindow(TMainForm &form, TRechnungsForm *documents)
{
    auto *window = new TLieferscheinDruckenForm(form, documents);
    const auto open = [window] {
        window->show();
        window->raise();
        window->activateWindow();
    };
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Lieferschein drucken..."))))
        QObject::connect(item, &QAction::triggered, window, open);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("LieferscheinDruckenBtn")))
        QObject::connect(b, &QPushButton::clicked, window, open);
}

}  // namespace morvane::ui
