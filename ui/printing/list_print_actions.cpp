/*
 * Connects the main window's print menu entries and its print button to four printout dialogs,
 * which are created once and owned by the main form. Both article-list printouts go through the
 * one individual-print form, which gets one flag per article row, taken from the list's selection
 * or from a row chooser. The protocol printout is refilled with the protocol memo's lines at each
 * click, while the receipts/issues dialog is only shown. Actions and the button are found by
 * object name, and any that is missing stays unconnected.
 */
#include "ui/printing/list_print_actions.h"

#include "core/booking/stock_of_day.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/printing/individuell_drucken_form.h"
#include "ui/printing/protokoll_drucken_form.h"
#include "ui/printing/zugang_form.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace morvane::ui {

ListPrintActions::ListPrintActions(TMainForm &form)
    : QObject(&form), form_(form),
      individuell_(new TIndividuellDruckenForm(form.workspace(), form.generalPrinter(), &form)),
      protokoll_(new TProtokollDruckenForm(form.workspace(), form.generalPrinter(), {}, &form)),
      // The journal is read afresh from the current warehouse's file at each printout.
      zugang_(new TZugangForm(form.workspace(), form.generalPrinter(), booking::stockJournal(form.workspace()), &form))
{
    setObjectName(QStringLiteral("ListPrintActions"));
    // Finds a menu action under the name menuItemName derives from its caption. When no action has
    // that name, the caption is skipped without error, so a renamed entry just loses its handler.
    auto hook = [&](const char *caption, void (ListPrintActions::*handler)()) {
        if (auto *a = form.findChild<QAction *>(menuItemName(QString::fromUtf8(caption))))
            connect(a, &QAction::triggered, this, handler);
    };
    hook("Drucken", &ListPrintActions::IndividuellDruckenBtnClick);
    hook("Artikel auswählen und drucken...", &ListPrintActions::Artikelauswhlenunddrucken1Click);
    hook("Protokoll drucken", &ListPrintActions::PrintBookClick);
    hook("Zugänge/Abgänge drucken...", &ListPrintActions::ZugaengeAbgaengeClick);
    // The window's print button shares the handler of the "Drucken" menu entry.
    if (auto *button = form.findChild<QPushButton *>(QStringLiteral("PrintBtn")))
        connect(button, &QPushButton::clicked, this, &ListPrintActions::IndividuellDruckenBtnClick);
}

void ListPrintActions::IndividuellDruckenBtnClick()
{
    // Holds one flag per article, all false at first, and each selected row sets its own flag.
    // Rows outside the articles' range are ignored, so the vector can't be overrun. Example: with
    // 5 articles and rows 1 and 3 selected, the flags are false, true, false, true, false.
    std::vector<bool> chosen(form_.workspace().articles.size());
    if (QItemSelectionModel *selection = form_.articleView()->selectionModel())
        for (const QModelIndex &index : selection->selectedRows())
            if (index.row() >= 0 && std::size_t(index.row()) < chosen.size())
                chosen[std::size_t(index.row())] = true;
    individuell_->prepare(std::move(chosen));
    individuell_->exec();
    // After the modal dialog closes, focus goes back to the article number field when the form has
    // one.
    if (auto *number = form_.findChild<QWidget *>(QStringLiteral("ArtNrEd")))
        number->setFocus();
}

// The chosen rows go to the printout as they are; the list's selection and
// its multiple-selection option are left alone.
void ListPrintActions::Artikelauswhlenunddrucken1Click()
{
    // When the chooser yields no rows, nothing is printed.
    if (const auto rows = chooseRowsToPrint(form_.workspace(), &form_))
        printRows(*rows);
}

void ListPrintActions::printRows(const std::vector<bool> &rows)
{
    individuell_->prepare(rows);
    // Print-selected mode is on only for this one run and is switched off after exec returns.
    // "Drucken" never sets it, so it relies on the mode being off.
    individuell_->setPrintSelected(true);
    individuell_->exec();
    individuell_->setPrintSelected(false);
}

void ListPrintActions::PrintBookClick()
{
    QStringList protocol;
    if (auto *memo = form_.findChild<QPlainTextEdit *>(QStringLiteral("ProtokollMemo")))
        protocol = memo->toPlainText().split(u'\n');
    protokoll_->load(std::move(protocol));
    protokoll_->exec();
}

void ListPrintActions::ZugaengeAbgaengeClick()
{
    zugang_->exec();
}

}  // namespace morvane::ui
