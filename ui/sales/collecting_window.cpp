/*
 * Builds and runs the collecting window that the delivery note, goods receipt and packing list
 * windows share, with every row kept in one sales::DeliveryRows, rows_. Each way of adding or
 * changing rows first calls takeBox to copy the quantity box, its direction and the scan and price
 * options into rows_. These are a scanned code, an article typed by hand, a batch of codes from
 * the several-barcodes dialog, and a quantity change on the marked row. rows_ then changes itself
 * and showRows redraws the whole list from it. A code that no article matches goes to the
 * scanner's unknown-code handling, whose new-article hook runs through the newArticle callback.
 * priced() decides from the delivery kind whether price columns, the sum label and the booking
 * button exist.
 */
#include "ui/sales/collecting_window.h"

#include "core/booking/scan_operation.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/mehrere_barcodes_form.h"
#include "ui/booking/scan_actions.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvane::ui {

CollectingWindow::CollectingWindow(TMainForm &main, sales::DeliveryKind kind, const char *name, const char *caption)
    : QDialog(&main), main_(main), rows_(kind)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(t(caption));
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(new QLabel(t("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:")));
    scan_ = new QLineEdit;
    scan_->setObjectName(QStringLiteral("ScanEd"));
    scan_->installEventFilter(this);
    layout_->addWidget(scan_);
    layout_->addWidget(new QLabel(t("Eingabe mit [Enter] oder [Leer]") + u' ' + t("abschließen.")));
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(new QLabel(t("Menge:")));
    quantity_ = new QDoubleSpinBox;
    quantity_->setObjectName(QStringLiteral("MengeEd"));
    quantity_->setDecimals(2);
    // The minimum is 0.01, so the box never holds zero; whether the amount is added or taken off
    // comes from the radio buttons, not from a sign.
    quantity_->setRange(0.01, 1000000000);
    quantity_->setValue(1);
    quantityRow->addWidget(quantity_);
    // Only decrease_ is kept as a member: the two radio buttons share a parent and so exclude each
    // other, and takeBox reads only decrease_.
    auto *increase = new QRadioButton(t("Menge erhöhen"));
    increase->setObjectName(QStringLiteral("ErhoehenRadio"));
    increase->setChecked(true);
    decrease_ = new QRadioButton(t("Menge verringern"));
    decrease_->setObjectName(QStringLiteral("VerringernRadio"));
    quantityRow->addWidget(increase);
    quantityRow->addWidget(decrease_);
    auto *apply = new QPushButton(t("Menge des markierten Artikels erhöhen/verringern"));
    apply->setObjectName(QStringLiteral("MengeBtn"));
    // Without this the button would be an auto-default button of the dialog, and Enter could click
    // it.
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, &CollectingWindow::applyQuantityClick);
    quantityRow->addWidget(apply);
    quantityRow->addStretch();
    layout_->addLayout(quantityRow);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("RowList"));
    list_->setRootIsDecorated(false);
    QStringList titles{t("Menge"), t("Artikelbezeichnung")};
    // The header order must match the cell order that showRows builds. Priced kinds show VAT, unit
    // price and sum at columns 2 to 4, ahead of article number and barcode, and the packing list
    // shows storage location and place instead.
    if (kind == sales::DeliveryKind::PackingList)
        titles << t("Artikelnummer") << t("Barcode") << t("Lagerplatz") << t("Stellplatz");
    else
        titles << t("MwSt Satz") << t("Preis/Stück") << t("Summe") << t("Artikelnummer") << t("Barcode");
    // Only the delivery note has batch, shelf life and stock; showRows appends the same three
    // cells for that kind.
    if (kind == sales::DeliveryKind::DeliveryNote)
        titles << t("Chargennr.") << t("Haltbarkeit") << t("Bestand");
    list_->setHeaderLabels(titles);
    layout_->addWidget(list_, 1);
    // sum_ stays null for the packing list, and showRows checks it before writing the total.
    if (priced()) {
        sum_ = new QLabel;
        sum_->setObjectName(QStringLiteral("SummeLabel"));
        layout_->addWidget(sum_);
    }

    buttonGrid_ = new QGridLayout;
    // Close is not in buttons_ yet, so these are appended in call order; close goes last at the
    // end of the constructor. A subclass's later addButton calls then land before it.
    addButton("Drucken...", "DruckenBtn", [this] { printClick(); });
    addButton("Alles löschen, neu", "LoeschenBtn", [this] { clearClick(); });
    addButton("Artikel von Hand eingeben...", "HandBtn", [this] { handEntryClick(); });
    addButton("Mehrere Barcodes vom Scanner per Tastatureingabe übertragen...", "MehrereBarcodesBtn",
              [this] { severalCodesClick(); });
    if (priced())
        addButton("Jetzt buchen", "BuchenBtn", [this] { bookClick(); });
    auto *close = new QPushButton(t("Fenster schließen"));
    close->setObjectName(QStringLiteral("SchliessenBtn"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons_ << close;
    // With four buttons per row, the five priced buttons plus close fill one row of four and put
    // two on the next.
    placeButtons();
    layout_->addLayout(buttonGrid_);
    showRows();
}

// Captions are UTF-8 literals and go through the workspace translator, so a language change shows
// on the next window built, not on this one.
QString CollectingWindow::t(const char *text) const
{
    return main_.workspace().translator.translate(QString::fromUtf8(text));
}

void CollectingWindow::addButton(const char *caption, const char *name, std::function<void()> click)
{
    auto *b = new QPushButton(t(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(click));
    // Before "Fenster schließen" once that is there.
    const bool closeThere = !buttons_.isEmpty() && buttons_.last()->objectName() == QLatin1String("SchliessenBtn");
    // For example, with six buttons where the last is close, the new button goes in at index 5 and
    // close moves to 6.
    buttons_.insert(buttons_.size() - (closeThere ? 1 : 0), b);
    placeButtons();
}

void CollectingWindow::placeButtons()
{
    constexpr int kPerRow = 4;
    // Every button is taken out and put back, because one button inserted in the middle shifts the
    // grid cells of all the buttons after it.
    for (QPushButton *b : std::as_const(buttons_))
        buttonGrid_->removeWidget(b);
    for (int i = 0; i < buttons_.size(); ++i)
        buttonGrid_->addWidget(buttons_[i], i / kPerRow, i % kPerRow);
}

QLocale numberLocale(const base::FormatSettings &format)
{
    // Only a comma separator selects the German locale; every other separator falls back to the C
    // locale with its point. Dropping group separators keeps a value like 1000,5 free of a
    // thousands mark the user would not type.
    QLocale numbers = format.decimalSeparator == u',' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return numbers;
}

void CollectingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The quantity is typed and shown with the workstation's separator.
    quantity_->setLocale(numberLocale(main_.workspace().format));
    showRows();
    scan_->setFocus();
}

bool CollectingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scan_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Without scan actions the default options decide which keys end the input.
        const booking::ScanOptions options =
            main_.scanActions() ? main_.scanActions()->scanOptions() : booking::ScanOptions{};
        if (booking::endsScanInput(enter, key == Qt::Key_Space, options)) {
            scanEntered(scan_->text());
            // Returning true swallows the key, so the Enter does not reach the dialog and the
            // blank is not typed into the box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CollectingWindow::takeBox()
{
    // The spin box holds a double; it becomes a Decimal here, and rows_ uses that value for the
    // next scan or change.
    rows_.quantity = base::Decimal::fromDouble(quantity_->value());
    rows_.decrease = decrease_->isChecked();
    // Without scan actions commaQuantity keeps whatever value rows_ already had.
    if (main_.scanActions())
        rows_.commaQuantity = main_.scanActions()->scanOptions().commaQuantity;
    rows_.netPrices = main_.workspace().options.pricesAreNet;
}

void CollectingWindow::scanEntered(const QString &text)
{
    // An empty box does nothing, so pressing Enter twice does not scan a second time.
    if (text.isEmpty())
        return;
    app::Workspace &ws = main_.workspace();
    takeBox();
    // The article index is built anew from the current list for each scan, so articles added since
    // the last scan are found.
    const sales::ScanRowResult r = rows_.scan(ws.articles, articles::ArticleIndex(ws.articles), text);
    // The box shows rows_.quantity as it stands after the scan, whatever rows_.scan left there.
    quantity_->setValue(rows_.quantity.toDouble());
    // The box is cleared before an unknown code is handled, so the next scan starts empty even
    // while the new-article dialog is open.
    scan_->clear();
    if (r.outcome == sales::ScanRowOutcome::NotFound) {
        // The whole text, a quantity after a comma included, is the barcode.
        unknownCode(text);
        return;
    }
    showRows(r.row);
}

void CollectingWindow::unknownCode(const QString &code)
{
    app::Workspace &ws = main_.workspace();
    // The user's session decides the rights; the scanner's settings replace the defaults only when
    // scan actions exist.
    booking::ScanContext ctx(ws, main_.userActions()->session());
    if (main_.scanActions())
        ctx.settings = main_.scanActions()->scanSettings();
    std::optional<articles::ArticleIdentity> created;
    // The hook writes into the local created, which lives only for this call, so the hook must not
    // run after booking::unknownCode returns.
    ctx.hooks.newArticle = [this, &created](const QString &c) { created = createArticle(c); };
    booking::ScanResult r;
    r.code = code;
    booking::unknownCode(ctx, r);
    // The article is looked up again by identity; if it is not in the list, find answers a
    // negative row and nothing is added.
    if (created)
        if (const int row = created->find(ws.articles); row >= 0)
            addArticleRow(row);
}

std::optional<articles::ArticleIdentity> CollectingWindow::createArticle(const QString &code)
{
    // Without a newArticle callback no article can be created, and callers add nothing.
    return newArticle ? newArticle(code) : std::nullopt;
}

void CollectingWindow::handEntryClick()
{
    app::Workspace &ws = main_.workspace();
    // The code is whatever the scan box holds, which may be empty; the box is cleared even when
    // the right is missing.
    const QString code = scan_->text();
    scan_->clear();
    // The same right as a scanned unknown code asks for.
    if (!booking::ScanContext(ws, main_.userActions()->session()).mayAddArticles()) {
        // Message 50 is shown as an error and no dialog opens.
        ws.inform(50, base::Icon::Error);
        return;
    }
    if (const auto created = createArticle(code))
        if (const int row = created->find(ws.articles); row >= 0)
            addArticleRow(row, true);
}

void CollectingWindow::addArticleRow(int row, bool byHand)
{
    takeBox();
    // The row rows_ answers is the one showRows selects.
    showRows(rows_.addArticle(main_.workspace().articles, row, {}, byHand));
}

void CollectingWindow::severalCodesClick()
{
    ScanActions *scanner = main_.scanActions();
    // The several-barcodes dialog belongs to the scan actions; without them the button does
    // nothing.
    if (!scanner)
        return;
    TMehrereBarcodesForm *form = scanner->MehrereBarcodesForm();
    // The customer and cost centre belong to bookings, which this window
    // does not make while collecting.
    form->KundeCheck->setVisible(false);
    // The dialog is shared with the scanner, so both boxes are shown again after exec, whether or
    // not it was accepted.
    form->KostenCheck->setVisible(false);
    const bool ok = form->exec() == QDialog::Accepted;
    form->KundeCheck->setVisible(true);
    form->KostenCheck->setVisible(true);
    if (!ok)
        return;
    // Each code runs through scanEntered as if typed, so every unknown code in the batch opens its
    // own unknown-code handling in turn.
    for (const QString &code : form->codes())
        scanEntered(code);
}

void CollectingWindow::applyQuantityClick()
{
    // With no current item the index is -1 and nothing changes.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0)
        return;
    // takeBox comes first, so the quantity and direction now in the boxes are the ones applied to
    // the marked row.
    takeBox();
    rows_.applyQuantity(row);
    showRows(row);
}

void CollectingWindow::clearClick()
{
    app::Workspace &ws = main_.workspace();
    // Only Yes clears; No, Cancel and closing the question keep the rows.
    if (ws.ask(108, base::Buttons::YesNoCancel, base::Icon::Error, ws.translator.message(55)) != base::Answer::Yes)
        return;
    rows_.clear();
    showRows();
    scan_->setFocus();
}

void CollectingWindow::bookClick()
{
    app::Workspace &ws = main_.workspace();
    // The user, options and prompts of the main window; the rows set the rest.
    const booking::BookingRequest request = main_.bookingActions()->chosenRequest();
    const auto results = sales::bookRows(ws, main_.userActions()->session(), rows_, request);
    QStringList skipped;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // results is read by the same index i as rows_.rows(), so it has to come back in row
        // order. Booked rows are shown through the main window's booking actions, and other result
        // values are neither shown nor listed.
        if (results[i].result == sales::RowBooking::Booked)
            main_.bookingActions()->showBooked(results[i].outcome, rows_.rows()[i].article);
        else if (results[i].result == sales::RowBooking::NoArticle)
            skipped << rows_.rows()[i].name + QStringLiteral(": ") + ws.translator.message(107);
        else if (results[i].result == sales::RowBooking::ZeroQuantity)
            skipped << rows_.rows()[i].name + QStringLiteral(": 0");
    }
    // One warning lists every skipped row by name, one per line; when nothing was skipped, none
    // appears.
    if (!skipped.isEmpty())
        ws.prompter->inform({0, t("Nicht gebucht:") + u'\n' + skipped.join(u'\n'), windowTitle(), base::Icon::Warning});
}

void CollectingWindow::showRows(int selected)
{
    // The list is rebuilt from rows_ each time, with numbers formatted with the workspace's
    // decimal separator.
    const QChar sep = main_.workspace().format.decimalSeparator;
    list_->clear();
    for (const sales::DeliveryRow &r : rows_.rows()) {
        QStringList cells{r.quantity.toFixed(2, sep), r.name};
        if (priced())
            cells << r.vatRate.toString(sep) << r.unitPrice.toString(sep) << r.lineTotal().toString(sep)
                  << r.articleNumber << r.barcode;
        else
            cells << r.articleNumber << r.barcode << r.storageLocation << r.place;
        if (rows_.kind() == sales::DeliveryKind::DeliveryNote)
            cells << r.batch << r.shelfLife << r.stock;
        auto *item = new QTreeWidgetItem(cells);
        if (priced()) {
            // Columns 3 and 4 are unit price and sum in priced kinds; column 2, the VAT rate,
            // stays left-aligned.
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
        list_->addTopLevelItem(item);
    }
    if (sum_)
        sum_->setText(t("Summe:") + u' ' + rows_.sum().toFixed(2, sep));
    // The default of -1, or an index past the end, leaves no row selected.
    if (selected >= 0 && selected < list_->topLevelItemCount())
        list_->setCurrentItem(list_->topLevelItem(selected));
}

}  // namespace morvane::ui
