/*
 * Connects the main window's label-printing menu items to the label printer and lends the same
 * printing to the article dialog and the journal. The constructor finds actions by an object-name
 * pattern. It connects each one either to printSelected with a fixed barcode field or to the
 * "Verschiedene Barcodes" chooser. Every path builds a printing::LabelJob and passes it to
 * printLabels, which runs through the TDruckenForm. That form and the chooser are each created on
 * first use and then reused.
 */
#include "ui/printing/label_actions.h"

#include "core/app/workspace.h"
#include "core/booking/journal.h"
#include "ui/app/main_menu.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/booking/buchung_form.h"
#include "ui/printing/drucken_form.h"
#include "ui/printing/verschiedene_barcodes_form.h"

#include <QAction>
#include <QMainWindow>
#include <QRegularExpression>

namespace morvane::ui {

using printing::LabelBarcodeField;

LabelActions::LabelActions(QMainWindow &window, app::Workspace &ws, QPrinter &printer, std::function<int()> selectedRow)
    : QObject(&window), window_(window), ws_(ws), printer_(printer), selectedRow_(std::move(selectedRow))
{
    // The menu and the popup hold items of one caption, numbered on:
    // "Barcodedrucken1", "Barcodedrucken2", ...
    const QList<QAction *> all = window.findChildren<QAction *>();
    // The pattern is the item name without its last character, escaped so it matches literally,
    // followed by one or more digits and anchored at both ends. If the name ends
    // "Barcodedrucken1", it matches "Barcodedrucken1", "Barcodedrucken2" and "Barcodedrucken12",
    // but not "Barcodedrucken" alone.
    auto itemsOf = [&](const char *caption) {
        const QRegularExpression name(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(menuItemName(QString::fromUtf8(caption)).chopped(1)) + QStringLiteral("[0-9]+")));
        QList<QAction *> found;
        for (QAction *a : all)
            if (name.match(a->objectName()).hasMatch())
                found << a;
        return found;
    };
    const std::pair<const char *, LabelBarcodeField> items[] = {
        {"Barcode drucken", LabelBarcodeField::Barcode},
        {"Barcode 2 drucken...", LabelBarcodeField::Barcode2},
        {"Artikelnummer als Barcode drucken...", LabelBarcodeField::Number},
        {"Lieferanten Artikelnummer als Barcode drucken...", LabelBarcodeField::SupplierNumber},
    };
    // The init-capture copies the field into each lambda, so every connected action prints with
    // its own field.
    for (const auto &[caption, field] : items)
        for (QAction *a : itemsOf(caption))
            connect(a, &QAction::triggered, this, [this, field = field] { printSelected(field); });
    for (QAction *a : itemsOf("Verschiedene Barcodes drucken..."))
        connect(a, &QAction::triggered, this, &LabelActions::VerschiedeneBarcodesdrucken1Click);
}

TDruckenForm *LabelActions::DruckenForm()
{
    // The form is created once with the main window as parent and reused by later calls, so its
    // state carries over from one print to the next.
    if (!drucken_)
        drucken_ = new TDruckenForm(ws_, printer_, &window_);
    return drucken_;
}

TVerschiedeneBarcodesForm *LabelActions::VerschiedeneBarcodesForm()
{
    if (!verschiedene_)
        verschiedene_ = new TVerschiedeneBarcodesForm(ws_.translator, &window_);
    return verschiedene_;
}

bool LabelActions::printLabels(const printing::LabelJob &job, bool showdialog)
{
    return DruckenForm()->DruckeBarCode(job, showdialog);
}

bool LabelActions::printArticleLabel(const articles::Article &article, bool showdialog, const QString &bookedQuantity,
                                     const std::optional<QString> &barcode)
{
    printing::LabelJob job;
    printing::LabelItem item = printing::labelItemOf(article);
    // A given barcode replaces the one labelItemOf took from the article; bookedQuantity is always
    // assigned, so the default leaves it empty.
    if (barcode)
        item.barcode = *barcode;
    item.bookedQuantity = bookedQuantity;
    job.items.push_back(item);
    return printLabels(job, showdialog);
}

void LabelActions::wireArticleDialog(TNeuerArtikelForm &dialog)
{
    // The dialog is captured by reference, so this callback must not be called after the dialog is
    // gone. It reads dialog.article() at click time, not when the dialog is wired.
    dialog.printBarcode = [this, &dialog](const QString &barcode) {
        printArticleLabel(dialog.article(), true, {}, barcode);
    };
}

void LabelActions::wireJournal(TBuchungForm &journal)
{
    journal.onPrintLabel = [this](const booking::JournalRecord &r) {
        using namespace booking;
        printing::LabelJob job;
        // The label comes from the booking record's own columns, not from the current article
        // list.
        job.items.push_back(
            printing::labelItemOfBooking(r[JArticle], r[JArtNo], r[JBarcode], r[JAmount], r[JPrice]));
        printLabels(job, true);
    };
}

void LabelActions::printSelected(LabelBarcodeField field)
{
    printing::LabelJob job;
    // Without a callback the row counts as -1. Any row outside the list is treated like none; for
    // example, row 5 in a list of 5 articles gives an empty job.
    const int row = selectedRow_ ? selectedRow_() : -1;
    // No article: the window opens with an empty barcode and no article data.
    if (row >= 0 && row < int(ws_.articles.size()))
        job.items.push_back(printing::labelItemOf(ws_.articles[std::size_t(row)], field));
    printLabels(job, true);
}

void LabelActions::VerschiedeneBarcodesdrucken1Click()
{
    const printing::LabelJob job = VerschiedeneBarcodesForm()->choose(ws_.articles);
    // An empty job opens no window and prints nothing.
    if (!job.items.empty())
        printLabels(job, true);
}

}  // namespace morvane::ui
