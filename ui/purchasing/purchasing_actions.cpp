/*
 * Connects the main window's ordering menu items to the purchasing core. The constructor creates
 * the dialogs once as children of the main form, wires their callbacks, builds the order-mail
 * submenu, and then hooks each menu caption to a handler, skipping captions that have no action.
 * Each order handler builds an OrderRun through newRun, wraps a mailer from makeMailer in a
 * BackgroundMailer that lives only for that call, and hands both to a purchasing function. After a
 * run, afterOrders reloads the article table and reselects the article the user had. Order lists
 * and mails are printed through printOn with a page callback.
 */
#include "ui/purchasing/purchasing_actions.h"

#include "core/app/process_launcher.h"
#include "core/articles/column_titles.h"
#include "core/printing/plain_text_printer.h"
#include "core/purchasing/desktop_mailer.h"
#include "core/purchasing/order_list_print.h"
#include "core/purchasing/smtp_mailer.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/printing/print_output.h"
#include "ui/printing/print_settings_forms.h"
#include "ui/purchasing/background_mailer.h"
#include "ui/purchasing/bestell_text_form.h"
#include "ui/purchasing/bestellung_form.h"
#include "ui/purchasing/email_config_form.h"
#include "ui/purchasing/emailsenden_form.h"
#include "ui/purchasing/order_list_forms.h"
#include "ui/purchasing/order_proposals_form.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

namespace morvane::ui {

namespace {

// Each caption serves as a translation key and, through menuItemName, as the object name of its
// action; hook and action() find actions by that same name.
const char *const kOrderMenu = "Bestell-Email";
const char *const kSingle = "Bestell-Email an den Lieferanten...";
const char *const kSupplier = "Bestell-Email mit allen Artikeln dieses Lieferanten...";
const char *const kSupplierMarked = "Bestell-Email mit allen markierten Artikeln dieses Lieferanten...";
const char *const kAll = "Bestell Emails an alle Lieferanten senden...";
const char *const kAllMarked = "Bestell-Emails mit allen markierten Artikeln an die jeweiligen Lieferanten...";
const char *const kAllNeutral = "Alle markierten Artikel lagerneutral bestellen (bestellte Menge bleibt gleich)...";

}  // namespace

PurchasingActions::PurchasingActions(TMainForm &form)
    : QObject(&form), form_(form), launcher_(std::make_unique<app::ProcessLauncher>())
{
    app::Workspace &ws = form.workspace();
    // All dialogs are parented to the main form, so Qt deletes them with the window; the raw
    // pointers here do not own them.
    journal_ = new TBestellungForm(ws, &form);
    mail_ = new TemailsendenForm(ws.translator, &form);
    config_ = new TEmailConfigForm(ws.translator, &form);
    text_ = new TBestellTextForm(ws.translator, &form);
    category_ = new TChooseKatForm(ws.translator, &form);
    listForm_ = new TPrintOrderListForm(ws.translator, &form);
    // The journal asks for the user name when it needs it, so it always gets the current choice in
    // the combo box.
    journal_->userName = [this] { return userName(); };
    // After the journal changes articles, the table is reloaded; a negative row means there is
    // nothing to reselect.
    journal_->articlesChanged = [this](int row) {
        form_.articleModel()->reload();
        if (row >= 0)
            form_.articleView()->selectRow(row);
    };
    mail_->print = [this](const purchasing::OrderMailDraft &draft) { printMail(draft); };
    // A mailer is made for each run from that run's settings; the desktop mailer uses launcher_,
    // which this object owns and which outlives every mailer because mailers live only inside a
    // handler call.
    makeMailer = [this](const purchasing::OrderMailSettings &s) -> std::unique_ptr<purchasing::Mailer> {
        if (s.useDesktopMailProgram)
            return std::make_unique<purchasing::DesktopMailer>(*launcher_);
        return std::make_unique<purchasing::SmtpMailer>(purchasing::SmtpSettings::from(s));
    };

    // Must run before the six order-mail hooks below: those actions exist only once the submenu is
    // built, and hook skips any caption it cannot find.
    addOrderMenu();
    hook(kSingle, [this] { BestellEmailClick(); });
    hook(kSupplier, [this] { BestellEmailLieferantClick(false); });
    hook(kSupplierMarked, [this] { BestellEmailLieferantClick(true); });
    hook(kAll, [this] { AlleLieferantenClick(false, false); });
    hook(kAllMarked, [this] { AlleLieferantenClick(true, false); });
    hook(kAllNeutral, [this] { AlleLieferantenClick(true, true); });
    // Several captions lead to the same handler, so whichever of them the menu holds triggers it.
    hook("Bestellungen ansehen...", [this] { BestellungenClick(); });
    hook("Bestellungen...", [this] { BestellungenClick(); });
    hook("Bestellvorschläge...", [this] { BestellvorschlaegeClick(); });
    hook("Bestellliste drucken", [this] { BestelllisteDruckenClick(false); });
    hook("Bestellliste für eine Kategorie drucken", [this] { BestelllisteDruckenClick(true); });
    hook("Email Einstellungen...", [this] { EmailEinstellungenClick(); });
    hook("Für das Senden von Emails...", [this] { EmailEinstellungenClick(); });
    hook("Bestelltext einstellen...", [this] { BestelltextClick(); });
    hook("Text für Bestellemail...", [this] { BestelltextClick(); });
}

PurchasingActions::~PurchasingActions() = default;

QAction *PurchasingActions::action(const char *caption) const
{
    // The first child of the main form whose object name matches, or null.
    return form_.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
}

bool PurchasingActions::checked(const char *caption) const
{
    const QAction *a = action(caption);
    // An option whose menu item is missing counts as unchecked.
    return a && a->isChecked();
}

void PurchasingActions::hook(const char *caption, const std::function<void()> &handler)
{
    if (QAction *a = action(caption))
        connect(a, &QAction::triggered, this, handler);
}

// The order mail entries, hidden as delivered like the other ordering
// items, after "Bestellungen ansehen..." in "Funktionen".
void PurchasingActions::addOrderMenu()
{
    // Walks up from the anchor action's parents to the first QMenu. Without the anchor or an
    // enclosing menu, nothing is built and the six order-mail captions stay unhooked.
    QAction *anchor = action("Bestellungen ansehen...");
    QMenu *functions = nullptr;
    if (anchor)
        for (QObject *o = anchor->parent(); o && !functions; o = o->parent())
            functions = qobject_cast<QMenu *>(o);
    if (!functions)
        return;
    auto *menu = new QMenu(form_.workspace().translator.translate(QString::fromUtf8(kOrderMenu)), functions);
    menu->setObjectName(menuItemName(QString::fromUtf8(kOrderMenu)));
    for (const char *caption : {kSingle, kSupplier, kSupplierMarked, kAll, kAllMarked, kAllNeutral}) {
        QAction *a = menu->addAction(form_.workspace().translator.translate(QString::fromUtf8(caption)));
        a->setObjectName(menuItemName(QString::fromUtf8(caption)));
    }
    QAction *before = nullptr;
    const QList<QAction *> items = functions->actions();
    const qsizetype at = items.indexOf(anchor);
    // Inserts right after the anchor; if the anchor is the last item, before stays null and
    // insertMenu appends at the end.
    if (at >= 0 && at + 1 < items.size())
        before = items.at(at + 1);
    QAction *entry = functions->insertMenu(before, menu);
    setDeliveredVisible(entry, false);
}

QString PurchasingActions::userName() const
{
    const auto *box = form_.findChild<QComboBox *>(QStringLiteral("BenutzerCombo"));
    // Without the "BenutzerCombo" box the user name is empty.
    return box ? box->currentText() : QString();
}

articles::ArticleIdentity PurchasingActions::selectedArticle() const
{
    const QModelIndex current = form_.articleView()->currentIndex();
    // Passes -1 when no cell is current.
    return articles::ArticleIdentity::of(form_.workspace().articles, current.isValid() ? current.row() : -1);
}

std::vector<articles::ArticleIdentity> PurchasingActions::markedArticles() const
{
    std::vector<articles::ArticleIdentity> out;
    // selectedRows counts only rows whose columns are all selected, so a partly selected row is
    // not marked.
    if (QItemSelectionModel *selection = form_.articleView()->selectionModel())
        for (const QModelIndex &index : selection->selectedRows())
            out.push_back(articles::ArticleIdentity::of(form_.workspace().articles, index.row()));
    return out;
}

purchasing::OrderRun PurchasingActions::newRun(bool severalSuppliers)
{
    purchasing::OrderRun run;
    run.settings = form_.workspace().articleSettings.orderMail;
    run.options.internalNumberWhenNoSupplierNumber =
        checked("Für Bestellung die interne Artikelnummer verwenden, wenn keine Lieferanten Artikelnummer");
    run.options.leaveOutPurchasePrice = checked("EK-Preis nicht in Bestellemail aufführen");
    run.userName = userName();
    // severalSuppliers tells the review dialog whether the run covers more than one supplier; the
    // lambda captures this, so a run must not outlive this object.
    run.review = [this, severalSuppliers](purchasing::OrderMailDraft &draft) {
        return mail_->review(draft, severalSuppliers);
    };
    return run;
}

void PurchasingActions::afterOrders(const purchasing::OrderMailDraft *printed)
{
    // The identity is taken before the reload so the same article can be found again even if its
    // row moved; if it is gone, no row is selected.
    const articles::ArticleIdentity kept = selectedArticle();
    form_.articleModel()->reload();
    if (const int row = kept.find(form_.workspace().articles); row >= 0)
        form_.articleView()->selectRow(row);
    // Prints only when a draft is passed and the mail dialog's print-after-sending option is on;
    // the supplier and all-supplier paths pass null and never print here.
    if (printed && mail_->printAfterSending())
        printMail(*printed);
}

purchasing::OrderOutcome PurchasingActions::orderArticle(const articles::ArticleIdentity &article, bool automatic,
                                                        bool onePiece)
{
    purchasing::OrderRun run = newRun(false);
    // The BackgroundMailer lives in this frame and run.mailer points at it, so the run is only
    // usable until this call returns.
    BackgroundMailer mailer(makeMailer(run.settings), &form_);
    run.mailer = &mailer;
    run.automatic = automatic;
    run.onePiece = onePiece;
    purchasing::OrderMailDraft sent;
    // Wraps the original review so that every reviewed draft is also copied into sent; when
    // several drafts are reviewed, the last one is printed. The lambda captures locals by
    // reference, which is valid only during this call.
    auto review = run.review;
    run.review = [&](purchasing::OrderMailDraft &draft) {
        const purchasing::Review answer = review(draft);
        sent = draft;
        return answer;
    };
    const purchasing::OrderOutcome out = purchasing::orderArticle(form_.workspace(), article, run);
    // Only a booked order reloads the table and may print the mail.
    if (out.result == purchasing::OrderResult::Booked)
        afterOrders(&sent);
    return out;
}

void PurchasingActions::BestellEmailClick()
{
    orderArticle(selectedArticle());
}

void PurchasingActions::BestellEmailLieferantClick(bool onlyMarked)
{
    app::Workspace &ws = form_.workspace();
    const int row = selectedArticle().find(ws.articles);
    // Message 28 when no article is current or the current one can no longer be found.
    if (row < 0) {
        ws.inform(28, base::Icon::Error);
        return;
    }
    purchasing::OrderRun run = newRun(false);
    BackgroundMailer mailer(makeMailer(run.settings), &form_);
    run.mailer = &mailer;
    const auto marked = markedArticles();
    const purchasing::OrderOutcome out = purchasing::orderFromSupplier(
        ws, ws.articles[std::size_t(row)].field(articles::LieferantenEmail), run, onlyMarked ? &marked : nullptr);
    if (out.result == purchasing::OrderResult::Booked)
        afterOrders(nullptr);
}

void PurchasingActions::AlleLieferantenClick(bool onlyMarked, bool lagerneutral)
{
    purchasing::OrderRun run = newRun(true);
    BackgroundMailer mailer(makeMailer(run.settings), &form_);
    run.mailer = &mailer;
    run.lagerneutral = lagerneutral;
    const auto marked = markedArticles();
    // The outcome is not checked: afterOrders runs even when nothing was booked.
    purchasing::orderFromAllSuppliers(form_.workspace(), run, onlyMarked ? &marked : nullptr);
    afterOrders(nullptr);
}

void PurchasingActions::BestellungenClick()
{
    // The same journal dialog is reused on every call.
    journal_->exec();
}

void PurchasingActions::BestellvorschlaegeClick()
{
    // Built anew on each call, so the proposals are recalculated every time the dialog opens.
    TOrderProposalsForm proposals(form_.workspace(), &form_);
    proposals.exec();
}

void PurchasingActions::BestelllisteDruckenClick(bool forCategory)
{
    app::Workspace &ws = form_.workspace();
    purchasing::OrderListSettings settings;
    settings.manufacturerInsteadOfSupplier = checked("Bestellliste mit Hersteller statt Lieferant drucken");
    if (forCategory) {
        // Cancelling the category choice ends here, before the column dialog is shown.
        settings.category = category_->choose(purchasing::orderListCategories(ws));
        if (!settings.category)
            return;
    }
    const auto chosen = listForm_->choose(settings);
    if (!chosen)
        return;
    // Print settings are loaded again for each print job.
    const printing::PrintSettings print = PrintSettingsStore::load();
    printOn(form_.generalPrinter(), ws.translator.message(20),
            [this, s = *chosen, print](printing::Canvas &canvas, int page, bool printing) {
                return purchasing::printOrderList(canvas, form_.workspace(), s, print, page, printing);
            },
            ws.translator, &form_);
}

void PurchasingActions::printMail(const purchasing::OrderMailDraft &draft)
{
    app::Workspace &ws = form_.workspace();
    const QStringList lines = purchasing::mailPrintLines(ws.translator, draft);
    // The lines are captured by value; the page number and printing flag are ignored, so every
    // call draws the same lines.
    printOn(form_.generalPrinter(), ws.translator.message(54),
            [lines](printing::Canvas &canvas, int, bool) { return purchasing::printMailPage(canvas, lines); },
            ws.translator, &form_);
}

void PurchasingActions::EmailEinstellungenClick()
{
    app::Workspace &ws = form_.workspace();
    // The dialog is filled from the stored settings on each opening, and the result is stored only
    // on accept.
    config_->show(ws.articleSettings.orderMail);
    if (config_->exec() == QDialog::Accepted)
        purchasing::storeOrderMailSettings(ws, config_->settings());
}

void PurchasingActions::BestelltextClick()
{
    app::Workspace &ws = form_.workspace();
    QStringList columns;
    // The column titles are offered translated, in listColumnTitles order.
    for (const QString &title : articles::listColumnTitles())
        columns << ws.translator.translate(title);
    text_->show(ws.articleSettings.orderMail, columns);
    if (text_->exec() == QDialog::Accepted)
        purchasing::storeOrderMailSettings(ws, text_->settings());
}

}  // namespace morvane::ui
