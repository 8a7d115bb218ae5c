/*
 * Implements the three collecting windows and connects them to the main window. The delivery note
 * window adds an article chooser and a button that turns its rows into positions of the invoice
 * window. It takes the next delivery-note number before its print dialog and afterwards stores the
 * number as edited there. The goods receipt window uses the same print dialog without a number.
 * The packing list window adds an article search whose results are added by double click, and asks
 * for a packing place per article while its check box is on. installDeliveryNoteWindow builds each
 * window and print dialog once, gives them one new-article callback, and connects the menu items
 * and the main window's button.
 */
#include "ui/sales/delivery_note_form.h"

#include "core/articles/article_search.h"
#include "core/sales/delivery_number.h"
#include "core/sales/delivery_print.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_actions.h"
#include "ui/base/number_spin_box.h"
#include "ui/booking/booking_actions.h"
#include "ui/printing/print_output.h"
#include "ui/sales/article_chooser.h"
#include "ui/sales/delivery_capture_form.h"
#include "ui/sales/delivery_print_forms.h"
#include "ui/sales/document_actions.h"
#include "core/settings/options_store.h"
#include "ui/sales/rechnungs_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace morvane::ui {

namespace {

// Prints the rows on the main window's printer, titled by the heading.
void printRows(TMainForm &main, const sales::DeliveryRows &rows, const sales::DeliveryPrintSettings &settings,
               QWidget *parent)
{
    app::Workspace &ws = main.workspace();
    // The page number and flag arguments are ignored; each call draws the whole delivery from the
    // rows and the settings.
    const printing::PageDrawing draw = [&rows, settings, &ws](printing::Canvas &canvas, int, bool) {
        sales::drawDelivery(canvas, ws, rows, settings);
        return 1;
    };
    printOn(main.generalPrinter(), settings.heading, draw, ws.translator, parent);
}

// The goods receipt and delivery note print dialog, shown with today's date.
bool askPrintSettings(TMainForm &main, TLieferDruckForm &form, const std::optional<sales::DeliveryNumber> &taken)
{
    form.printer = &main.generalPrinter();
    form.DatumEd->setDisplayFormat(main.workspace().format.shortDateFormat);
    // The date is today on every call. The receipt passes nullopt, the delivery note passes the
    // number just taken.
    form.prepare(main.workspace().clock.today(), taken);
    return form.exec() == QDialog::Accepted;
}

}  // namespace

TLieferscheinDruckenForm::TLieferscheinDruckenForm(TMainForm &main, TRechnungsForm *documents,
                                                   TLieferDruckForm &printForm)
    : CollectingWindow(main, sales::DeliveryKind::DeliveryNote, "LieferscheinDruckenForm", "Lieferschein drucken"),
      documents_(documents), printForm_(printForm)
{
    // The chooser's combo box and search field are also exposed as ArtikelCombo and SuchEd.
    chooser_ = new ArticleChooser(main.workspace().translator, this);
    ArtikelCombo = chooser_->ArtikelCombo;
    SuchEd = chooser_->SuchEd;
    auto *add = new QPushButton(t("Artikel hinzufügen"));
    add->setObjectName(QStringLiteral("HinzufuegenBtn"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &TLieferscheinDruckenForm::addClick);
    chooser_->comboRow->addWidget(add);
    layout_->insertLayout(0, chooser_->searchRow);
    // Both rows go in at index 0, search row first, so the combo row ends on top, with the search
    // row below it and the scan box after them.
    layout_->insertLayout(0, chooser_->comboRow);
    // addButton puts this button before "Fenster schließen" and places the grid again.
    addButton("Artikel in den Rechnungs-Drucker übernehmen...", "UebernehmenBtn", [this] { handOverClick(); });
}

void TLieferscheinDruckenForm::fillArticles(int selectedRow)
{
    chooser_->fill(main_.workspace().articles, selectedRow);
}

void TLieferscheinDruckenForm::addClick()
{
    const auto &list = main_.workspace().articles;
    const int row = chooser_->chosenRow(list);
    // Nothing is chosen, so no row is added and the boxes are not read.
    if (row < 0)
        return;
    takeBox();
    showRows(rows_.addChosen(list, row));
    scan_->clear();
}

void TLieferscheinDruckenForm::printClick()
{
    app::Workspace &ws = main_.workspace();
    // The number is taken (and saved) before anything is printed, so a
    // second workstation printing meanwhile gets the next one.
    const auto taken = sales::DeliveryNumberFile(ws).takeNext();
    // If no number can be taken, the error is shown and the print dialog does not open.
    if (!taken) {
        ws.prompter->inform({0, taken.error, windowTitle(), base::Icon::Error});
        return;
    }
    if (!askPrintSettings(main_, printForm_, taken.value))
        return;
    const sales::DeliveryPrintSettings settings = printForm_.settings();
    printRows(main_, rows_, settings, this);
    // The number is stored after printing, with both the taken number and the one from the dialog;
    // a failure is only reported, since the page has already been printed.
    if (const auto stored = sales::DeliveryNumberFile(ws).storeEdited(taken.value, printForm_.number()); !stored)
        ws.prompter->inform({0, stored.error, windowTitle(), base::Icon::Error});
}

void TLieferscheinDruckenForm::handOverClick()
{
    // Without the invoice window this button does nothing.
    if (!documents_)
        return;
    app::Workspace &ws = main_.workspace();
    std::vector<sales::Position> positions;
    // The rows are converted in their list order, and each handed-over row becomes one position
    // for takeOver; message 130 is passed to handOverRows as it stands.
    for (const sales::HandedOverRow &row : sales::handOverRows(ws.articles, rows_, ws.translator.message(130)))
        positions.push_back(sales::positionFromRow(row));
    documents_->takeOver(std::move(positions));
}

TWareneingangForm::TWareneingangForm(TMainForm &main, TLieferDruckForm &printForm)
    : CollectingWindow(main, sales::DeliveryKind::GoodsReceipt, "WareneingangForm", "Wareneingang..."),
      printForm_(printForm)
{
}

void TWareneingangForm::printClick()
{
    // The goods receipt prints without a delivery-note number.
    if (askPrintSettings(main_, printForm_, std::nullopt))
        printRows(main_, rows_, printForm_.settings(), this);
}

TPacklisteForm::TPacklisteForm(TMainForm &main, TPrintPackliistForm &printForm)
    : CollectingWindow(main, sales::DeliveryKind::PackingList, "PacklisteForm", "Packliste drucken..."),
      printForm_(printForm)
{
    StellplatzCheck = new QCheckBox(t("Stellplatz abfragen"));
    StellplatzCheck->setObjectName(QStringLiteral("StellplatzCheck"));
    StellplatzCheck->setChecked(true);
    WindowStateStorage::keep(StellplatzCheck);
    auto *searchRow = new QHBoxLayout;
    SuchEd = new QLineEdit;
    SuchEd->setObjectName(QStringLiteral("SuchEd"));
    searchRow->addWidget(SuchEd, 1);
    auto *search = new QPushButton(t("Artikel suchen..."));
    search->setObjectName(QStringLiteral("SucheBtn"));
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &TPacklisteForm::searchClick);
    connect(SuchEd, &QLineEdit::returnPressed, this, &TPacklisteForm::searchClick);
    searchRow->addWidget(search);
    searchRow->addWidget(StellplatzCheck);
    ResultList = new QTreeWidget;
    ResultList->setObjectName(QStringLiteral("ResultList"));
    ResultList->setRootIsDecorated(false);
    ResultList->setHeaderLabels({t("Artikelbezeichnung"), t("Artikelnummer"), t("Barcode"), t("Lagerplatz")});
    ResultList->setMaximumHeight(150);
    connect(ResultList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { resultChosen(ResultList->indexOfTopLevelItem(item)); });
    layout_->insertWidget(0, ResultList);
    layout_->insertLayout(0, searchRow);
    // rows_ asks this callback for the place of each article it adds; with the check box off the
    // answer is an empty string and no question is shown.
    rows_.placeFor = [this](const articles::Article &article) {
        return StellplatzCheck->isChecked() ? sales::askPackingPlace(main_.workspace(), article) : QString();
    };
    WindowStateStorage::keepState(this);
}

void TPacklisteForm::printClick()
{
    // The printer is set again before each dialog, so the dialog always uses the main window's
    // general printer.
    printForm_.printer = &main_.generalPrinter();
    if (printForm_.exec() == QDialog::Accepted)
        printRows(main_, rows_, printForm_.settings(), this);
}

void TPacklisteForm::searchClick()
{
    const auto &list = main_.workspace().articles;
    articles::SearchQuery query;
    query.text = SuchEd->text();
    ResultList->clear();
    // results_ holds the identities in the same order as the rows added to ResultList, so a
    // double-clicked item's index picks its identity.
    const std::vector<int> found = articles::searchAll(list, query, main_.workspace().articleSettings.spalte);
    results_ = articles::identitiesOf(list, found);
    for (const int row : found) {
        const articles::Article &a = list[std::size_t(row)];
        ResultList->addTopLevelItem(new QTreeWidgetItem(
            {a.name, a.field(articles::ArtikelNr), a.field(articles::Barcode), a.field(articles::Lagerplatz)}));
    }
}

void TPacklisteForm::resultChosen(int result)
{
    // An index outside results_, such as -1 for no item, is ignored. A found article that is no
    // longer in the list is not added.
    if (result < 0 || std::size_t(result) >= results_.size())
        return;
    // By identity: the list may have been re-read since the search.
    if (const int row = results_[std::size_t(result)].find(main_.workspace().articles); row >= 0)
        addArticleRow(row);
}

void installDeliveryNoteWindow(TMainForm &form, TRechnungsForm *documents)
{
    app::Workspace &ws = form.workspace();
    auto *printForm = new TLieferDruckForm(ws.translator, &form);
    printForm->pickCustomer = customerPicker(form);
    auto *packingPrint = new TPrintPackliistForm(ws.translator, &form);
    auto *note = new TLieferscheinDruckenForm(form, documents, *printForm);
    auto *receipt = new TWareneingangForm(form, *printForm);
    auto *packing = new TPacklisteForm(form, *packingPrint);
    const auto newArticle = [&form](const QString &code) -> std::optional<articles::ArticleIdentity> {
        // A new article is the one the dialog leaves selected after saving.
        const std::size_t before = form.workspace().articles.size();
        form.articleActions()->NewArtikelWithBarcode(code);
        const auto &list = form.workspace().articles;
        const int row = form.bookingActions()->selectedRow();
        if (list.size() <= before || row < 0 || std::size_t(row) >= list.size())
            return std::nullopt;
        return articles::ArticleIdentity::of(list, row);
    };
    auto connectItem = [&form](const char *caption, QWidget *window, std::function<void()> before) {
        // The before hook runs on every opening, even when the window is already shown. Options
        // are saved only when a hidden window is shown; raise and activate run on each call.
        const auto open = [window, before, &form] {
            if (before)
                before();
            useProgramNumbers(window, form.workspace().format);
            if (!window->isVisible()) {
                window->show();
                settings::OptionsStore::SaveOptions(form.workspace());
            }
            window->raise();
            window->activateWindow();
        };
        // open is returned even when the menu item is missing, so the button can still open the
        // note window.
        if (auto *item = form.findChild<QAction *>(menuItemName(QString::fromUtf8(caption))))
            QObject::connect(item, &QAction::triggered, window, open);
        return open;
    };
    // All three windows share one callback, which opens the main window's new-article dialog with
    // the code.
    for (CollectingWindow *w : std::initializer_list<CollectingWindow *>{note, receipt, packing})
        w->newArticle = newArticle;
    const auto openNote = connectItem("Lieferschein drucken...", note,
                                      [note, &form] { note->fillArticles(form.bookingActions()->selectedRow()); });
    // The button leaves the main scan field focused behind the window.
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("LieferscheinDruckenBtn")))
        QObject::connect(b, &QPushButton::clicked, note, [&form, openNote] {
            if (auto *scan = form.findChild<QLineEdit *>(QStringLiteral("ArtNrEd")))
                scan->setFocus();
            openNote();
        });
    // These two windows need no preparation before they open, so no before hook is passed.
    connectItem("Wareneingang erfassen...", receipt, nullptr);
    connectItem("Packliste drucken...", packing, nullptr);
    // The capture window is built and connected here too, so this call installs every window that
    // comes from this file and the capture form file.
    installDeliveryCaptureWindow(form);
}

}  // namespace morvane::ui
