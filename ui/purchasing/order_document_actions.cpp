/*
 * Adds an order document submenu to the main window's function menu and runs the document creation
 * behind its entries. The submenu is placed right after the mail menu, found by its object name,
 * and is passed to setDeliveredVisible with false. Each order entry first checks for a current or
 * marked article and a chosen template; order() then gathers template, output name, user name and
 * supplier record into an OrderDocumentRun for purchasing::orderDocument, and the article model is
 * reloaded afterwards. The template entry opens the TWordVorlageForm owned here and stores its
 * choice.
 */
#include "ui/purchasing/order_document_actions.h"

#include "core/addresses/address_book.h"
#include "core/app/process_launcher.h"
#include "core/purchasing/order_document.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/purchasing/order_document_form.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

namespace morvane::ui {

namespace {

// Each caption is both the untranslated text for translate() and the source of the entry's object
// name via menuItemName, so changing one changes both.
const char *const kMenu = "Bestellung als Word Dokument";
const char *const kSupplier = "Bestellung mit allen Artikeln dieses Lieferanten...";
const char *const kSupplierMarked = "Bestellung mit allen markierten Artikeln dieses Lieferanten...";
const char *const kAllMarked = "Bestellung mit allen markierten Artikeln an die jeweiligen Lieferanten...";
const char *const kAllNeutral = "Alle markierten Artikel lagerneutral bestellen (bestellte Menge bleibt gleich)...";
const char *const kChoose = "Word Vorlage auswählen...";

}  // namespace

// The template form is parented to the main form, so Qt deletes it with that form; launcher can be
// swapped after construction because order() reads it at each run.
OrderDocumentActions::OrderDocumentActions(TMainForm &form)
    : QObject(&form), launcher(std::make_unique<app::ProcessLauncher>()), form_(form),
      form_template_(new TWordVorlageForm(form.workspace(), &form))
{
    addMenu();
}

OrderDocumentActions::~OrderDocumentActions() = default;

void OrderDocumentActions::addMenu()
{
    // If the mail menu or its parent menu is not found, nothing is added.
    const QString anchorName = menuItemName(QStringLiteral("Bestell-Email"));
    auto *mailMenu = form_.findChild<QMenu *>(anchorName);
    QMenu *functions = mailMenu ? qobject_cast<QMenu *>(mailMenu->parent()) : nullptr;
    if (!functions)
        return;
    i18n::Translator &t = form_.workspace().translator;
    auto *menu = new QMenu(t.translate(QString::fromUtf8(kMenu)), functions);
    menu->setObjectName(menuItemName(QString::fromUtf8(kMenu)));
    auto add = [&](const char *caption, auto handler) {
        QAction *a = menu->addAction(t.translate(QString::fromUtf8(caption)));
        a->setObjectName(menuItemName(QString::fromUtf8(caption)));
        connect(a, &QAction::triggered, this, handler);
    };
    add(kSupplier, [this] { supplierClick(false); });
    add(kSupplierMarked, [this] { supplierClick(true); });
    add(kAllMarked, [this] { allSuppliersClick(false); });
    // The same caption stands in the mail menu: this one is told apart by its menu.
    QAction *neutral = menu->addAction(t.translate(QString::fromUtf8(kAllNeutral)));
    // The name is built from kMenu followed by kAllNeutral rather than kAllNeutral alone, so a
    // lookup by object name finds exactly this entry.
    neutral->setObjectName(menuItemName(QString::fromUtf8(kMenu) + QString::fromUtf8(kAllNeutral)));
    connect(neutral, &QAction::triggered, this, [this] { allSuppliersClick(true); });
    menu->addSeparator();
    add(kChoose, [this] { chooseTemplateClick(); });

    QAction *before = nullptr;
    const QList<QAction *> items = functions->actions();
    // insertMenu with a null before appends at the end: when the mail menu is the last item or
    // absent from the list, the submenu goes last, otherwise directly after it.
    const qsizetype at = items.indexOf(mailMenu->menuAction());
    if (at >= 0 && at + 1 < items.size())
        before = items.at(at + 1);
    setDeliveredVisible(functions->insertMenu(before, menu), false);
}

void OrderDocumentActions::chooseTemplateClick()
{
    app::Workspace &ws = form_.workspace();
    form_template_->setFileName(purchasing::loadTemplateChoice(ws));
    if (form_template_->exec() != QDialog::Accepted)
        return;
    if (!purchasing::storeTemplateChoice(ws, form_template_->fileName()))
        ws.prompter->inform({0, ws.translator.translate(QStringLiteral("Die Auswahl konnte nicht gespeichert werden.")),
                             {}, base::Icon::Error});
}

bool OrderDocumentActions::templateChosen()
{
    app::Workspace &ws = form_.workspace();
    // An empty stored choice counts as none; whether the file still exists is not checked here.
    if (purchasing::loadTemplateChoice(ws).isEmpty()) {
        ws.inform(232, base::Icon::Error);
        return false;
    }
    return true;
}

std::vector<articles::ArticleIdentity> OrderDocumentActions::markedArticles() const
{
    std::vector<articles::ArticleIdentity> out;
    // Only fully selected rows count as marked; a view without a selection model gives an empty
    // list. Each row is turned into an ArticleIdentity of ws.articles.
    if (QItemSelectionModel *selection = form_.articleView()->selectionModel())
        for (const QModelIndex &index : selection->selectedRows())
            out.push_back(articles::ArticleIdentity::of(form_.workspace().articles, index.row()));
    return out;
}

void OrderDocumentActions::order(const QString &supplier, const std::vector<articles::ArticleIdentity> *marked,
                                 bool lagerneutral)
{
    app::Workspace &ws = form_.workspace();
    purchasing::OrderDocumentRun run;
    run.templateFile = purchasing::loadTemplateChoice(ws);
    // A template whose kind is not recognised is treated as ODT when naming the output file.
    const auto kind = purchasing::documentKindOf(run.templateFile).value_or(purchasing::DocumentKind::Odt);
    run.outputFile = purchasing::nextDocumentName(ws, kind);
    run.lagerneutral = lagerneutral;
    run.launcher = launcher.get();
    // Without the user box, userName stays empty.
    if (const auto *box = form_.findChild<QComboBox *>(QStringLiteral("BenutzerCombo")))
        run.userName = box->currentText();
    addresses::AddressBook suppliers(ws, addresses::AddressKind::Suppliers);
    // The supplier record is looked up only when the supplier table file exists and opens;
    // otherwise run.supplier keeps its default value.
    if (QFileInfo::exists(ws.dataFile(suppliers.tableFileName()))
        && suppliers.InitDataBase() != addresses::InitResult::Failed)
        run.supplier = purchasing::supplierRecord(suppliers, supplier);
    purchasing::orderDocument(ws, supplier, run, marked);
}

void OrderDocumentActions::supplierClick(bool onlyMarked)
{
    app::Workspace &ws = form_.workspace();
    const QModelIndex current = form_.articleView()->currentIndex();
    // No current cell is passed as row -1; an invalid identity and a failed find() both end in
    // message 28.
    const auto article = articles::ArticleIdentity::of(ws.articles, current.isValid() ? current.row() : -1);
    const int row = article.find(ws.articles);
    if (!article.valid || row < 0) {
        ws.inform(28, base::Icon::Error);
        return;
    }
    // The article check comes first, so with neither an article nor a template only message 28
    // appears.
    if (!templateChosen())
        return;
    // The supplier is named by the current article's supplier email field.
    const QString supplier = ws.articles[std::size_t(row)].field(articles::LieferantenEmail);
    const auto marked = markedArticles();
    // Marked rows are passed only for the marked entry; otherwise the pointer is null.
    order(supplier, onlyMarked ? &marked : nullptr, false);
    form_.articleModel()->reload();
}

void OrderDocumentActions::allSuppliersClick(bool lagerneutral)
{
    app::Workspace &ws = form_.workspace();
    const auto marked = markedArticles();
    if (marked.empty()) {
        ws.inform(28, base::Icon::Error);
        return;
    }
    if (!templateChosen())
        return;
    // One order per address from supplierAddresses that has at least one marked row; addresses
    // without any are skipped.
    for (const QString &supplier : purchasing::supplierAddresses(ws.articles))
        if (!purchasing::supplierRows(ws, supplier, &marked).empty())
            order(supplier, &marked, lagerneutral);
    // Reloaded once after all documents rather than after each.
    form_.articleModel()->reload();
}

}  // namespace morvane::ui
