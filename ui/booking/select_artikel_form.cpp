/*
 * Shows the articles a scan could mean and returns the position of the one the user picks. choose
 * fills the tree in the order of the given entries and keeps them for scanned, so a tree row's
 * index is also the entry's position. Enter in the window's own scan field looks the typed or
 * scanned code up among those entries and moves the current row there; a double click or OK ends
 * the choice.
 */
#include "ui/booking/select_artikel_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvane::ui {

TSelectArtikelForm::TSelectArtikelForm(app::Workspace &ws, QWidget *parent)
    : SettingsDialog("TSelectArtikelForm", "Artikel auswählen", ws.translator, parent),
      ListView1(new QTreeWidget(this)), ScanEd(new QLineEdit(this)), ws_(ws)
{
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Artikel"), QStringLiteral("Artikel Nr."), QStringLiteral("Barcode"),
                                QStringLiteral("Menge")});
    ScanEd->setObjectName(QStringLiteral("ScanEd"));
    ScanEd->installEventFilter(this);
    // A double click on an entry accepts the window with that entry current.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout;
    layout->addWidget(ListView1, 1);
    layout->addWidget(
        new QLabel(QString::fromUtf8("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:"), this));
    layout->addWidget(ScanEd);
    finish(layout);
    resize(560, 320);
}

std::optional<int> TSelectArtikelForm::choose(const std::vector<booking::ArticleChoice> &entries)
{
    entries_ = entries;
    ListView1->clear();
    for (const booking::ArticleChoice &e : entries) {
        const articles::Article &a = ws_.articles[std::size_t(e.row)];
        QString number = a.field(articles::ArtikelNr);
        // Line breaks inside an article number are shown as blanks, so each entry stays on one
        // line.
        number.replace(u'\r', u' ').replace(u'\n', u' ');
        // The entry's own quantity is shown when it has one; otherwise the article's stored
        // quantity.
        const QString quantity = e.quantity.isEmpty() ? a.field(articles::Menge) : e.quantity;
        new QTreeWidgetItem(ListView1, {a.name, number, a.field(articles::Barcode), quantity});
    }
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    ScanEd->clear();
    ScanEd->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const int chosen = ListView1->indexOfTopLevelItem(ListView1->currentItem());
    // An accepted window with no current item still returns nullopt.
    return chosen >= 0 ? std::optional<int>(chosen) : std::nullopt;
}

bool TSelectArtikelForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScanEd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A scanner's Enter picks an entry; it never closes the window.
            scanned();
            return true;
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

void TSelectArtikelForm::scanned()
{
    if (ScanEd->text().isEmpty())
        return;  // a stray Enter, nothing was scanned
    // findChoice returns the position among the kept entries, or a negative value when no entry
    // matches.
    const int found = booking::findChoice(ws_.articles, entries_, ScanEd->text());
    ScanEd->clear();
    if (found < 0) {
        // An unknown code shows an error message and leaves the current entry as it was.
        ws_.inform(107, base::Icon::Error);
        return;
    }
    ListView1->setCurrentItem(ListView1->topLevelItem(found));
}

}  // namespace morvane::ui
