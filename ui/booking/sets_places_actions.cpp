/*
 * Runs the menu items for sets, storage places, bins and pallets in the main window. The
 * constructor creates the needed windows once, parented to the main form, and connects each menu
 * caption and its numbered popup twin to a handler. Most handlers read the current article row
 * from the booking actions, run a core booking function, and show the result in one of those
 * windows; handlers that read the journal's place summary stop with a message when it cannot be
 * read. Articles are found again by identity after a list reload, because rows can shift.
 */
#include "ui/booking/sets_places_actions.h"

#include "core/booking/place_move.h"
#include "core/booking/quantity_field.h"
#include "core/booking/set_booking.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_table_model.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/place_overview_form.h"
#include "ui/booking/stell_plaetze_form.h"
#include "ui/booking/verkn_form.h"
#include "core/transfer/transfer_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>

namespace morvane::ui {

namespace {

const char *const kMenge0 = "Menge0Check";

}  // namespace

SetsPlacesActions::SetsPlacesActions(TMainForm &form, const settings::Session &session)
    : QObject(&form), form_(form), ws_(form.workspace()), session_(session)
{
    setObjectName(QStringLiteral("SetsPlacesActions"));
    verknForm_ = new TVerknForm(ws_, &form);
    stellPlatzBelForm_ = new TStellPlatzBelForm(ws_, &form);
    lagerPlatzForm_ = new TLagerPlatzForm(ws_, *form.articleModel(), &form);
    stellPlaetzeForm_ = new TStellPlaetzeForm(ws_, &form);
    zeigenForm_ = new TStellplaetzezeigenForm(ws_, &form);
    reportForm_ = new TReportForm(&form);
    for (PlaceOverviewForm *overview : {static_cast<PlaceOverviewForm *>(stellPlatzBelForm_),
                                        static_cast<PlaceOverviewForm *>(lagerPlatzForm_)})
        overview->selectArticle = [this](int row) { selectArticle(row); };

    auto on = [&](const char *caption, auto slot) {
        const QString name = menuItemName(QString::fromUtf8(caption));
        // The popup's items carry the same caption under a numbered name.
        for (const QString &n : {name, name.chopped(1) + u'2'})
            if (auto *a = form.findChild<QAction *>(n))
                connect(a, &QAction::triggered, this, slot);
    };
    on("Artikel verknüpfen (Präsentkörbe...)", [this] { Artikelverknpfen1Click(); });
    on("Mögliche Mengen der Sets (verknüpfte Artikel) aus vorhandenen Bestandteilen errechnen...",
       [this] { MoeglicheMengen1Click(); });
    on("Lagerplatz Belegung...", [this] { LagerplatzBelegung1Click(); });
    on("Stellplatz Belegung...", [this] { StellplatzBelegung1Click(); });
    on("Artikel auf anderen Stellplatz buchen", [this] { ArtikelaufanderenStellplatzbuchen1Click(); });
    on("Zeige Lagerplatz und Stellplätze...", [this] { ZeigeLagerplatzundStellplaetze1Click(); });
    on("Palette finden...", [this] { Palettefinden1Click(); });
    on("Belegung der Stellplätze berechnen...", [this] { Occupancy1Click(0); });
    on("Belegung der Paletten berechnen...", [this] { Occupancy1Click(1); });
    on("Paletten zu den Artikeln berechnen (markiere aktuellen Artikel)...", [this] { Occupancy1Click(2); });
    on("Lagerplätze auf doppelte Belegung überprüfen...",
       [this] { DuplicateCheck1Click(booking::DuplicateCheck::StorageLocation); });
    on("Artikelbezeichnung auf doppelte Belegung überprüfen...",
       [this] { DuplicateCheck1Click(booking::DuplicateCheck::ArticleName); });
    on("Lieferantenartikelnummern auf doppelte Belegung überprüfen...",
       [this] { DuplicateCheck1Click(booking::DuplicateCheck::SupplierNumber); });
}

SetsPlacesActions::~SetsPlacesActions() = default;

int SetsPlacesActions::selectedRow() const
{
    // -1 when the main window has no booking actions, which every caller treats as no article
    // selected.
    return form_.bookingActions() ? form_.bookingActions()->selectedRow() : -1;
}

void SetsPlacesActions::selectArticle(int row)
{
    QTableView *view = form_.articleView();
    const QModelIndex index = view->model()->index(row, 0);
    // A row outside the model gives an invalid index, so nothing is selected.
    if (!index.isValid())
        return;
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void SetsPlacesActions::Artikelverknpfen1Click()
{
    // "CSV Import..." reads with the CSV format the user set for all imports.
    const transfer::CsvSettings csv = transfer::CsvSettings::load();
    verknForm_->csvSeparator = csv.separatorChar();
    verknForm_->csvSkipFirstLine = csv.skipFirstLine;
    verknForm_->exec();
}

void SetsPlacesActions::MoeglicheMengen1Click()
{
    // Without booking actions, quantities are computed without the whole-pieces rule.
    const bool wholePieces = form_.bookingActions() && form_.bookingActions()->bookingOptions().wholePieces;
    // The list is reloaded only when the computation changed quantities.
    if (booking::possibleSetQuantities(ws_, wholePieces) == booking::SetQuantitiesResult::Changed)
        if (reloadList)
        reloadList();
}

void SetsPlacesActions::LagerplatzBelegung1Click()
{
    lagerPlatzForm_->fill();
    lagerPlatzForm_->exec();
}

void SetsPlacesActions::StellplatzBelegung1Click()
{
    // The stored window state is restored first; its map also holds the check mark for hiding zero
    // quantities.
    const QVariantMap kept = WindowStateStorage::restore(stellPlatzBelForm_);
    const booking::PlaceSummary &summary = journal_.summary(ws_);
    if (!summary.read.ok())
        return booking::informUnreadable(ws_, summary.read);
    stellPlatzBelForm_->Menge0Check->setChecked(kept.value(QLatin1String(kMenge0)).toBool());
    stellPlatzBelForm_->fill(summary);
    stellPlatzBelForm_->exec();
    // The check mark is saved after the window closes, whether it was closed with OK or not.
    WindowStateStorage::save(stellPlatzBelForm_, {{QLatin1String(kMenge0), stellPlatzBelForm_->Menge0Check->isChecked()}});
}

void SetsPlacesActions::ArtikelaufanderenStellplatzbuchen1Click()
{
    BookingActions *booking = form_.bookingActions();
    const int row = selectedRow();
    if (!booking || row < 0)
        return;
    auto *quantity = form_.findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd"));
    auto *receipt = form_.findChild<QRadioButton *>(QStringLiteral("ZugangCheck"));
    auto *issue = form_.findChild<QRadioButton *>(QStringLiteral("AbgangCheck"));
    auto *user = form_.findChild<QComboBox *>(QStringLiteral("BenutzerCombo"));
    booking::BookingRequest request;
    request.article = articles::ArticleIdentity::of(ws_.articles, row);
    request.options = booking->bookingOptions();
    request.switches = booking->promptSwitches();
    // Without a quantity spin box the move uses a quantity of 1.
    request.quantity = booking::quantityValue(quantity ? quantity->value() : 1, booking::quantityField(request.options, {}));
    request.direction = receipt && receipt->isChecked() ? booking::Direction::Receipt : booking::Direction::Issue;
    request.userName = user ? user->currentText() : QString();
    // The move has its own prompt memory in this object, separate from that of the booking
    // actions.
    request.memory = &memory_;
    const booking::PlaceMoveOutcome out = booking::moveToOtherPlace(ws_, session_, request);
    // The core reports which direction the main window's buttons should show after the move.
    if (QRadioButton *r = out.fieldDirection == booking::Direction::Issue ? issue : receipt)
        r->setChecked(true);
    if (reloadList)
        reloadList();
    // The article is found again by identity, because the reload may have moved it to another row.
    const int again = request.article.find(ws_.articles);
    if (again >= 0)
        selectArticle(again);
}

void SetsPlacesActions::ZeigeLagerplatzundStellplaetze1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The selected row is used directly as the index into the article list.
    const articles::Article &a = ws_.articles[std::size_t(row)];
    const auto bookings = booking::binBookingsOf(ws_, a);
    if (!bookings.ok())
        return booking::informUnreadable(ws_, bookings.read);
    zeigenForm_->fill(a.field(articles::Lagerplatz), bookings.value);
    zeigenForm_->exec();
}

void SetsPlacesActions::Palettefinden1Click()
{
    base::ValuePrompt prompt;
    prompt.code = booking::PromptPallet;
    prompt.message = {0, ws_.translator.translate(booking::BookingPrompts::label(booking::PromptPallet)),
                      ws_.translator.translate(booking::BookingPrompts::caption(booking::PromptPallet)),
                      base::Icon::Question};
    const auto answer = ws_.prompter->askValue(prompt);
    // A cancelled prompt ends the search.
    if (!answer)
        return;
    const booking::PlaceSummary &summary = journal_.summary(ws_);
    if (!summary.read.ok())
        return booking::informUnreadable(ws_, summary.read);
    const auto hit = booking::findPallet(ws_, summary, answer->text);
    if (!hit) {
        ws_.inform(186, base::Icon::Error);
        return;
    }
    // The list may be read again while the message is open: the pallet's
    // article is kept by identity, not by its row.
    const articles::ArticleIdentity article =
        hit->row >= 0 ? articles::ArticleIdentity::of(ws_.articles, hit->row) : articles::ArticleIdentity{};
    ws_.prompter->inform({185, hit->text, ws_.translator.message(185), base::Icon::Information});
    if (const int row = article.valid ? article.find(ws_.articles) : -1; row >= 0)
        selectArticle(row);
}

void SetsPlacesActions::Occupancy1Click(int kind)
{
    const booking::PlaceSummary &summary = journal_.summary(ws_);
    if (!summary.read.ok())
        return booking::informUnreadable(ws_, summary.read);
    // Kind 0 fills the window with bins, kind 1 with pallets, and any other kind with the pallets
    // of each article, marking the selected article's line or -1 when none is selected.
    switch (kind) {
    case 0: stellPlaetzeForm_->fill(summary.bins, 185, 169); break;
    case 1: stellPlaetzeForm_->fill(summary.pallets, 187, 169); break;
    default: {
        const int row = selectedRow();
        stellPlaetzeForm_->fill(summary.palletsOfArticles, 169, 187,
                                row >= 0 ? booking::occupancyRowOfArticle(summary.palletsOfArticles,
                                                                           ws_.articles[std::size_t(row)])
                                         : -1);
    }
    }
    stellPlaetzeForm_->exec();
}

void SetsPlacesActions::DuplicateCheck1Click(booking::DuplicateCheck check)
{
    // The report title is translated here; the report text is built by the core for the chosen
    // check.
    reportForm_->fill(ws_.translator.translate(booking::duplicateReportTitle(check)),
                      booking::duplicateReport(ws_, check));
    reportForm_->exec();
}

}  // namespace morvane::ui
