/*
 * Connects the journal menu items and the main window's BuchungenBtn to handlers. These open the
 * booking journal, filter it by article or customer, compute consumption, average purchase prices
 * or best customers, rebuild articles from the journal, or print it. The three dialogs are created
 * once, parented to the window, and reused. Filters are set just before the journal is shown and
 * cleared after its modal run. A change that ends in JournalChange::Saved is reported through
 * articlesChanged, and each callback is checked for being set before it is called.
 */
#include "ui/booking/journal_actions.h"

#include "core/booking/booking_prompts.h"
#include "core/booking/journal_evaluations.h"
#include "core/booking/journal_filter.h"
#include "ui/app/main_menu.h"
#include "ui/booking/beste_kunden_form.h"
#include "ui/booking/buchung_form.h"
#include "ui/booking/buchungen_form.h"
#include "ui/booking/verbrauch_form.h"

#include <QAction>
#include <QMainWindow>
#include <QPushButton>


namespace morvane::ui {

// The three forms have the window as their Qt parent, so the window deletes them; this object's
// destructor is defaulted and frees none of them.
JournalActions::JournalActions(QMainWindow *window, app::Workspace &ws, QPrinter &printer, Callbacks callbacks)
    : QObject(window), window_(window), ws_(ws), printer_(printer), callbacks_(std::move(callbacks)),
      form_(new TBuchungForm(ws, printer, window)), verbrauch_(new TVerbrauchForm(ws, {}, window)),
      besteKunden_(new TBesteKundenForm({}, ws.translator, window))
{
    // The journal form's hooks forward to the callbacks and do nothing when a callback is unset.
    form_->onUndo = [this](const booking::JournalRecord &record) {
        if (callbacks_.undo)
            callbacks_.undo(record);
    };
    form_->onCustomers = [this] {
        if (callbacks_.openCustomers)
            callbacks_.openCustomers();
    };
    connectItem("Buchungen ansehen...", [this] { BuchungenAnsehenClick(); });
    // The button is optional: without a BuchungenBtn the menu item alone opens the journal.
    if (auto *button = window->findChild<QPushButton *>(QStringLiteral("BuchungenBtn")))
        connect(button, &QPushButton::clicked, this, &JournalActions::BuchungenAnsehenClick);
    connectItem("Alle Buchungen des gewählten Artikels zeigen...", [this] { AlleBuchungenDesArtikelsClick(); });
    connectItem("Bestellungen eines Kunden auflisten...", [this] { BestellungenEinesKundenClick(); });
    connectItem("Verbrauch des gewählten Artikels in den letzten 30 Tagen...", [this] { VerbrauchDesArtikelsClick(); });
    connectItem("Verbrauch aller Artikel in den letzten xx Tagen in die x. freie Spalte eintragen...",
                [this] { VerbrauchAllerArtikelClick(); });
    // The flag is passed unchanged as partial to writeAveragePurchasePrices; the second item
    // passes false.
    connectItem("Durchschnittlichen EK Preis aus den beim Buchen eingegebenden EK Preisen ermitteln...",
                [this] { DurchschnittEkClick(true); });
    connectItem("Durchschnittlichen EK Preis ermitteln, Abbuchungen ignorieren...",
                [this] { DurchschnittEkClick(false); });
    connectItem("Kunden mit den meisten Buchungen auflisten...", [this] { BesteKundenClick(); });
    connectItem("Artikel und Bestände aus Buchungsdatenbank rekonstruieren...", [this] { RekonstruierenClick(); });
    connectItem("Buchungen drucken", [this] { BuchungenDruckenClick(); });
}

JournalActions::~JournalActions() = default;

// Every action whose object name matches the caption's menu name is connected, so a caption with
// no matching action is silently skipped.
void JournalActions::connectItem(const char *caption, const std::function<void()> &handler)
{
    // The list popup repeats some items of the main menu under the same name.
    for (QAction *a : window_->findChildren<QAction *>(menuItemName(QString::fromUtf8(caption))))
        connect(a, &QAction::triggered, this, handler);
}

booking::ExternalCommand JournalActions::externalCommand() const
{
    return form_->externalCommand();
}

void JournalActions::showJournal()
{
    // The grid counts as not editable when no journalEditable callback is set; the window runs
    // modally only if reopen succeeds.
    if (form_->reopen(callbacks_.journalEditable && callbacks_.journalEditable()).ok())
        form_->exec();
}

void JournalActions::BuchungenAnsehenClick()
{
    showJournal();
}

void JournalActions::AlleBuchungenDesArtikelsClick()
{
    const int row = callbacks_.selectedRow ? callbacks_.selectedRow() : -1;
    // A selectedRow of -1, or an index past the end of the article list, ends the click without
    // showing anything.
    if (row < 0 || std::size_t(row) >= ws_.articles.size())
        return;
    form_->setFilter(booking::JournalFilter::forArticle(ws_.articles[std::size_t(row)]));
    showJournal();
    // Cleared after the modal run returns, so the next plain "Buchungen ansehen" shows the whole
    // journal again.
    form_->clearFilter();
}

std::optional<QStringList> JournalActions::customers()
{
    // An unreadable journal is reported through informUnreadable and yields no list; otherwise the
    // names are deduplicated and sorted with the format's collation locale.
    const auto customers = booking::journalCustomers(ws_);
    if (!customers.ok()) {
        booking::informUnreadable(ws_, customers.read);
        return std::nullopt;
    }
    return booking::sortedDistinct(customers.value, ws_.format.collationLocale);
}

void JournalActions::BestellungenEinesKundenClick()
{
    // The customer dialog of the bookings, with the journal's customers.
    base::ValuePrompt prompt;
    prompt.kind = base::ValuePrompt::Kind::Customer;
    // Message 51 supplies both the message number and its translated text.
    prompt.message = ws_.translator.makeMessage(51, base::Icon::Question, ws_.translator.message(51));
    const auto choices = customers();
    // A journal that cannot be read has already been reported, so the prompt is never shown.
    if (!choices)
        return;
    prompt.choices = *choices;
    const std::optional<base::ValueAnswer> answer = ws_.prompter->askValue(prompt);
    if (!answer)
        return;
    // The answer is trimmed, so blanks typed before or after the name play no part in the filter.
    form_->setFilter(booking::JournalFilter::forCustomer(answer->text.trimmed()));
    showJournal();
    form_->clearFilter();
}

void JournalActions::VerbrauchDesArtikelsClick()
{
    const int row = callbacks_.selectedRow ? callbacks_.selectedRow() : -1;
    if (row < 0 || std::size_t(row) >= ws_.articles.size())
        return;
    const auto used = booking::consumption(ws_, ws_.articles[std::size_t(row)], {30, {}, false});
    if (!used.ok())
        return booking::informUnreadable(ws_, used.read);
    // The consumption is shown with the workspace's decimal separator.
    ws_.inform(46, base::Icon::Information, ws_.translator.message(47), used.value.toString(ws_.format.decimalSeparator));
}

void JournalActions::VerbrauchAllerArtikelClick()
{
    const auto choices = customers();
    if (!choices)
        return;
    // The consumption dialog gets the journal's customers anew on each call; its query and the
    // chosen free column then go to writeConsumptionColumn, and a cancel writes nothing.
    verbrauch_->load(*choices);
    if (verbrauch_->exec() != QDialog::Accepted)
        return;
    if (booking::writeConsumptionColumn(ws_, verbrauch_->query(), verbrauch_->freeColumn())
            == booking::JournalChange::Saved
        && callbacks_.articlesChanged)
        callbacks_.articlesChanged();
}

void JournalActions::DurchschnittEkClick(bool partial)
{
    if (booking::writeAveragePurchasePrices(ws_, partial) == booking::JournalChange::Saved
        && callbacks_.articlesChanged)
        callbacks_.articlesChanged();
}

void JournalActions::BesteKundenClick()
{
    const auto best = booking::bestCustomers(ws_);
    if (!best.ok())
        return booking::informUnreadable(ws_, best.read);
    besteKunden_->load(best.value);
    besteKunden_->exec();
}

void JournalActions::RekonstruierenClick()
{
    if (booking::reconstructFromJournal(ws_) == booking::JournalChange::Saved && callbacks_.articlesChanged)
        callbacks_.articlesChanged();
}

void JournalActions::BuchungenDruckenClick()
{
    // The whole journal, as the window shows it without a filter.
    if (!form_->reopen(false).ok())
        return;
    form_->clearFilter();
    // The print form reads the journal form's own source, so it sees the table that reopen has
    // just loaded.
    TBuchungenForm *print = form_->printForm();
    print->setSource(form_->journalSource());
    print->exec();
    // Opened for the printout only: the hidden journal window holds no table.
    if (!form_->isVisible())
        form_->releaseTable();
}

}  // namespace morvane::ui
