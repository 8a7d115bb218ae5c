/*
 * Connects the main window's booking controls, found by object name, and its menu check marks,
 * found by caption through menuItemName, to the core booking functions. A press of the booking
 * button builds a BookingRequest from the selected row, the quantity field, the direction buttons,
 * the user combo and the menu options, and hands it to bookChosenArticle. The outcome is then
 * written back to the fields, the list is reloaded and reselected, and label and order-mail wishes
 * are met or noted. Prompt windows are created once in the constructor and keyed by prompt code,
 * and askValue routes typed prompts to them. Every std::function hook is tested before it is
 * called.
 */
#include "ui/booking/booking_actions.h"

#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/booking/booking_operation.h"
#include "core/booking/quantity_field.h"
#include "core/booking/whole_pieces.h"
#include "core/settings/rights.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/booking/abfrage_reihen_form.h"
#include "ui/booking/kunde_eingeben_form.h"
#include "ui/booking/menge_form.h"
#include "ui/booking/value_prompt_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace morvane::ui {

using booking::Direction;

namespace {

// The switch captions of "Beim Buchen einzugeben" by prompt code; the
// quantity prompt has one switch for both directions.
const char *promptSwitchName(int code)
{
    // Gives the word used in the menu captions "<name> beim Abbuchen eingeben" and "<name> beim
    // Zubuchen eingeben". Codes not listed, such as the quantity prompt, give nullptr.
    switch (code) {
    case booking::PromptBatch: return "Chargennummer";
    case booking::PromptCustomer: return "Kunde";
    case booking::PromptCostCentre: return "Kostenstelle";
    case booking::PromptDelNoteNo: return "Lieferscheinnummer";
    case booking::PromptFreeText: return "Freitext";
    case booking::PromptSerialNo: return "Seriennummer";
    case booking::PromptPallet: return "Palettennummer";
    case booking::PromptStoragePlace: return "Stellplatz";
    case booking::PromptDelivDate: return "Lieferdatum";
    case booking::PromptPrice: return "Preis";
    default: return nullptr;
    }
}

// The prompt windows of the program, by prompt code.
const char *promptWindowName(int code)
{
    // Gives the object names of the generic value prompt windows. Any code not listed gets the
    // shared name ValuePromptForm.
    switch (code) {
    case booking::PromptBatch: return "ChargennummerForm";
    case booking::PromptCostCentre: return "KostenstelleForm";
    case booking::PromptDelNoteNo: return "LieferscheinNummerForm";
    case booking::PromptFreeText: return "FreitextForm";
    case booking::PromptSerialNo: return "Seriennummerform";
    case booking::PromptPallet: return "PalettennummerForm";
    case booking::PromptStoragePlace: return "StellPlatzForm";
    case booking::PromptDelivDate: return "LieferdatumForm";
    case booking::PromptPrice: return "PreisEingebenForm";
    default: return "ValuePromptForm";
    }
}

// These captions are needed twice: for reading the check mark and for connecting the toggled slot.
// Keeping one spelling keeps the lookup and the connection in step.
const char *const kMengeAufNull = "Menge auf 0 voreinstellen und so neue Mengeneingabe erzwingen";
const char *const kGanzeStueck = "Mengeneingabe nur in ganzen Stück möglich";

}  // namespace

BookingActions::BookingActions(TMainForm &form, const settings::Session &session, AddressForm &customers)
    : QObject(&form), form_(form), ws_(form.workspace()), session_(session), view_(form.articleView())
{
    setObjectName(QStringLiteral("BookingActions"));
    // findChild returns null when no child has the name. That is why direction, setDirection,
    // focusNow and the connections below test these pointers.
    MengeEd = form.findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd"));
    AbgangCheck = form.findChild<QRadioButton *>(QStringLiteral("AbgangCheck"));
    ZugangCheck = form.findChild<QRadioButton *>(QStringLiteral("ZugangCheck"));
    ArtNrEd = form.findChild<QLineEdit *>(QStringLiteral("ArtNrEd"));

    mengeForm_ = new TMengeForm(ws_.translator, &form);
    kundeForm_ = new TKundeUbernehmenForm(customers, &form);
    // Creates one TValuePromptForm per prompt code. Quantity and customer are skipped because
    // askValue answers them with mengeForm_ and kundeForm_. The flag is true only for the
    // delivery-date form, which askValue also uses as the fallback for date prompts.
    for (int code = 0; code <= booking::kPromptCount; ++code) {
        if (code == booking::PromptQuantity || code == booking::PromptCustomer)
            continue;
        promptForms_[code] = new TValuePromptForm(QLatin1String(promptWindowName(code)),
                                                  code == booking::PromptDelivDate, ws_.translator, &form);
    }
    orderForm_ = new TAbfrageReihenForm(ws_.translator, &form);

    // The buttons and menu items are optional. Each connection is made only when the control was
    // found.
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("BuchenBtn")))
        connect(b, &QPushButton::clicked, this, &BookingActions::BuchenBtnClick);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("UndoBtn")))
        connect(b, &QPushButton::clicked, this, &BookingActions::UndoBtnClick);
    if (QAction *a = action("Reihenfolge der Abfragen festlegen..."))
        connect(a, &QAction::triggered, this, &BookingActions::ReihenfolgederAbfragenfestlegen1Click);
    if (QAction *a = action("Reihenfolge der Abfragen auf Voreinstellung setzen..."))
        connect(a, &QAction::triggered, this, &BookingActions::ReihenfolgederAbfragenaufVoreinstellungsetzen1Click);
    // These two items are connected to toggled rather than triggered. Programmatic setChecked
    // calls, such as the stored check mark at start or the check mark taken back after a failed
    // conversion, then also reach the slots.
    if (QAction *a = action(kGanzeStueck))
        connect(a, &QAction::toggled, this, &BookingActions::MengeneingabenuringanzenStckmglich1Click);
    if (QAction *a = action(kMengeAufNull))
        connect(a, &QAction::toggled, this, &BookingActions::MengenFelderUmstellen);

    // The next scan belongs in the scan field: back there a moment after the
    // direction or the quantity was touched, at once after Enter.
    for (QRadioButton *r : {AbgangCheck, ZugangCheck})
        if (r)
            connect(r, &QRadioButton::clicked, this, [this] {
                // focusScanField takes a delay in milliseconds: one second after a direction
                // click, and three seconds after a quantity change or a click into its text.
                if (focusScanField)
                    focusScanField(1000);
            });
    if (MengeEd) {
        connect(MengeEd, &QDoubleSpinBox::valueChanged, this, [this] {
            if (focusScanField)
                focusScanField(3000);
        });
        // The filter goes on the spin box for the Enter key and on its inner line edit for mouse
        // presses. eventFilter tells the two apart by the watched object.
        MengeEd->installEventFilter(this);
        if (auto *typed = MengeEd->findChild<QLineEdit *>())
            typed->installEventFilter(this);
    }
}

BookingActions::~BookingActions() = default;

bool BookingActions::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press in the typed text restarts the same three-second return to the scan field that
    // a value change starts.
    if (event->type() == QEvent::MouseButtonPress && MengeEd && watched == MengeEd->findChild<QLineEdit *>()) {
        if (focusScanField)
            focusScanField(3000);
    } else if (watched == MengeEd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter moves focus at once and is consumed by returning true, so the spin box itself
        // never sees the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNow();
            return true;
        }
    }
    // All other events pass through unchanged.
    return QObject::eventFilter(watched, event);
}

QAction *BookingActions::action(const char *caption) const
{
    // The object name is derived from the caption by menuItemName, so every caption used in this
    // file has to match its menu text exactly.
    return form_.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
}

bool BookingActions::checked(const char *caption) const
{
    const QAction *a = action(caption);
    // A menu item that cannot be found counts as unchecked.
    return a && a->isChecked();
}

booking::BookingOptions BookingActions::bookingOptions() const
{
    booking::BookingOptions o;
    o.notBelowZero = checked("Bestand kann nicht unter 0 fallen");
    o.notAboveOne = checked("Bestand kann nicht über 1 gehen");
    o.autoDirectionByStock = checked("Bei Bestand 0 automatisch zubuchen, bei Bestand 1 abbuchen");
    o.wholePieces = checked(kGanzeStueck);
    o.noMinimumWarning = checked("Keine Warnung beim Unterschreiten der Mindestmenge");
    o.orderMailOnMinimum = checked("Beim Unterschreiten der Mindestmenge Bestell Email aufrufen");
    // The three last-booking-date items are tested in order. When neither of the first two is
    // checked, the date is set on issue only.
    if (checked("Datum der letzten Buchung nur beim Zubuchen setzen"))
        o.lastBookingDate = booking::LastBookingDate::OnReceiptOnly;
    else if (checked("Datum der letzten Buchung beim Zubuchen und Abbuchen setzen"))
        o.lastBookingDate = booking::LastBookingDate::OnBoth;
    else
        o.lastBookingDate = booking::LastBookingDate::OnIssueOnly;
    o.lastBookingWithTime = checked("Auch die Zeit der letzten Buchung speichern");
    if (groupSumRule)
        o.groupSum = groupSumRule();
    o.batchOnReceipt = checked("Chargennummer beim Zubuchen aus Datum und Artikelnummer erzeugen");
    o.batchOnIssue = checked("Chargennummer beim Wegbuchen aus Datum und Artikelnummer erzeugen");
    o.expiryOnReceipt = checked("Haltbarkeitsdatum beim Zubuchen aus Datum und Haltbarkeit berechnen");
    o.expiryOnIssue = checked("Haltbarkeitsdatum beim Wegbuchen aus Datum und Haltbarkeit berechnen");
    // Reads five free-column switches with captions numbered from 1. For example, k = 0 reads
    // "Freie Spalte 1 im Protokoll aufführen".
    for (int k = 0; k < 5; ++k)
        o.freeColumnInProtocol[k] =
            checked(QStringLiteral("Freie Spalte %1 im Protokoll aufführen").arg(k + 1).toUtf8().constData());
    o.threePriceDecimals = checked("EK Preise und VK Preise mit 3 Nachkommastellen");
    o.labelOnIssue = checked("Beim Abbuchen automatisch Barcode Etikett drucken");
    o.lastCustomerToFreeColumn = checked("Letzten Kunden in die erste freie Spalte eintragen");
    // The zero reset wins over both "Menge auf 1" items. If none of them is checked, quantityReset
    // keeps the value BookingOptions starts with.
    if (checked(kMengeAufNull))
        o.quantityReset = booking::QuantityReset::Zero;
    else if (checked("Menge auf 1 zurücksetzen und Menge verringern aktivieren"))
        o.quantityReset = booking::QuantityReset::OneAndIssue;
    else if (checked("Menge auf 1 zurücksetzen"))
        o.quantityReset = booking::QuantityReset::One;
    if (externalCommand)
        o.command = externalCommand();
    return o;
}

booking::PromptSwitches BookingActions::promptSwitches() const
{
    booking::PromptSwitches s;
    // One menu item decides the quantity prompt for both directions.
    const bool quantity = checked("Menge nach dem Scannen des Barcodes eingeben");
    s.onIssue[booking::PromptQuantity] = s.onReceipt[booking::PromptQuantity] = quantity;
    // Every code from PromptBatch to kPromptCount reads two items built from its switch name. For
    // example, "Kostenstelle beim Abbuchen eingeben" sets onIssue and "Kostenstelle beim Zubuchen
    // eingeben" sets onReceipt.
    for (int code = booking::PromptBatch; code <= booking::kPromptCount; ++code) {
        const QString name = QString::fromUtf8(promptSwitchName(code));
        s.onIssue[std::size_t(code)] = checked((name + QStringLiteral(" beim Abbuchen eingeben")).toUtf8().constData());
        s.onReceipt[std::size_t(code)] = checked((name + QStringLiteral(" beim Zubuchen eingeben")).toUtf8().constData());
    }
    // Whether a customer is required is held by the customer form, not by the menu.
    s.customerRequired = kundeForm_->customerRequired();
    return s;
}

TValuePromptForm *BookingActions::promptForm(int code) const
{
    const auto it = promptForms_.find(code);
    // Gives null for the codes that got no form in the constructor, such as quantity and customer.
    return it == promptForms_.end() ? nullptr : it->second;
}

std::optional<base::ValueAnswer> BookingActions::askValue(const base::ValuePrompt &prompt)
{
    // Quantity and customer prompts have dedicated dialogs. Every other kind is looked up by
    // prompt.code.
    if (prompt.kind == base::ValuePrompt::Kind::Quantity)
        return mengeForm_->ask(prompt);
    if (prompt.kind == base::ValuePrompt::Kind::Customer)
        return kundeForm_->ask(prompt);
    TValuePromptForm *form = promptForm(prompt.code);
    // Falls back when no form exists for the code, or when the form's date editor does not match
    // whether the prompt asks for a date. Date prompts then use the delivery-date form and all
    // others use the form for code 0.
    if (!form || (prompt.kind == base::ValuePrompt::Kind::Date) != (form->DateEdit1 != nullptr))
        form = promptForm(prompt.kind == base::ValuePrompt::Kind::Date ? booking::PromptDelivDate : 0);
    return form->ask(prompt);
}

Direction BookingActions::direction() const
{
    // Receipt only when the Zugang button exists and is checked. Otherwise issue, including when
    // neither button was found.
    return ZugangCheck && ZugangCheck->isChecked() ? Direction::Receipt : Direction::Issue;
}

void BookingActions::setDirection(Direction direction)
{
    // When the wanted button is missing, nothing is changed.
    if (QRadioButton *r = direction == Direction::Issue ? AbgangCheck : ZugangCheck)
        r->setChecked(true);
}

int BookingActions::selectedRow() const
{
    // With several rows selected, the lowest row index wins rather than the first one clicked:
    // rows 7 and 3 give 3.
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    int first = rows.first().row();
    for (const QModelIndex &index : rows)
        first = std::min(first, index.row());
    return first;
}

void BookingActions::selectRow(int row)
{
    QAbstractItemModel *model = view_->model();
    // Rows out of range, including -1 from a failed lookup, leave the selection untouched.
    if (row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    // ClearAndSelect together with Rows replaces any earlier selection with the whole row and
    // makes that row current.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void BookingActions::afterBooking(int row)
{
    // The list is reloaded before selecting, so the row index refers to the re-read list.
    if (reloadList)
        reloadList();
    selectRow(row);
}

QString BookingActions::currentUser() const
{
    const auto *users = form_.findChild<QComboBox *>(QStringLiteral("BenutzerCombo"));
    // Gives an empty name when the combo box is absent.
    return users ? users->currentText() : QString();
}

void BookingActions::focusNow()
{
    // The scan field gets focus only when it can take it. A hidden or disabled field is left
    // alone.
    if (ArtNrEd && ArtNrEd->isVisible() && ArtNrEd->isEnabled())
        ArtNrEd->setFocus();
}

booking::BookingRequest BookingActions::chosenRequest()
{
    booking::BookingRequest request;
    // selectedRow gives -1 when nothing is selected.
    request.article = articles::ArticleIdentity::of(ws_.articles, selectedRow());
    request.options = bookingOptions();
    // The spin box value is passed through quantityValue with the field rules derived from the
    // same options the booking will use.
    request.quantity = booking::quantityValue(MengeEd->value(), booking::quantityField(request.options, {}));
    request.direction = direction();
    request.userName = currentUser();
    request.switches = promptSwitches();
    // Holds a pointer to the member, so what the prompts remember outlives this request and
    // carries over to the next booking.
    request.memory = &memory_;
    request.launcher = launcher;
    return request;
}

void BookingActions::BuchenBtnClick()
{
    // The article is taken by its identity now, before any dialog opens:
    // the list may be re-read while the prompts wait for the user.
    const booking::BookingRequest request = chosenRequest();
    const booking::BookingOutcome outcome = booking::bookChosenArticle(ws_, session_, request);
    // When there is no article, the click is handed to handleScan and neither the fields nor the
    // list are updated.
    if (outcome.noArticle) {
        if (handleScan)
            handleScan();
        focusNow();
        return;
    }
    // The outcome decides what the quantity field and the direction buttons show for the next
    // booking.
    MengeEd->setValue(outcome.fieldQuantity.toDouble());
    setDirection(outcome.fieldDirection);
    showBooked(outcome, request.article);
    focusNow();
}

void BookingActions::showBooked(const booking::BookingOutcome &outcome, const articles::ArticleIdentity &article)
{
    // Uses the row the booking reports. Otherwise the identity is searched in the list; a -1 from
    // that search is ignored by selectRow.
    afterBooking(outcome.row >= 0 ? outcome.row : article.find(ws_.articles));
    // The booking is over and its marker gone: the label may open windows.
    booking::BookingOutcome unmet = outcome;
    // Looked up again after afterBooking reloaded the list, so the index fits the re-read
    // articles.
    const int booked = article.find(ws_.articles);
    if (unmet.labelWanted && printLabel && booked >= 0) {
        printLabel(ws_.articles[std::size_t(booked)],
                   checked("Zeige Barcode Konfigurationsfenster beim automatischen Barcode Drucken"));
        // Met wishes are cleared only in the copy. noteSkippedWishes then gets just the wishes
        // left over, such as a wanted label when printLabel is unset.
        unmet.labelWanted = false;
    }
    if (unmet.orderMailWanted && orderMail && booked >= 0) {
        orderMail(article);
        unmet.orderMailWanted = false;
    }
    booking::noteSkippedWishes(ws_, unmet);
}

booking::BookingOutcome BookingActions::undoBooking(const booking::JournalRecord &record)
{
    // Uses fresh options and the current user. The list then shows the reported row, or keeps the
    // current selection when none is reported.
    const booking::BookingOutcome outcome =
        booking::UndoBooking(ws_, session_, bookingOptions(), record, currentUser(), launcher);
    afterBooking(outcome.row >= 0 ? outcome.row : selectedRow());
    return outcome;
}

void BookingActions::UndoBtnClick()
{
    // Same flow as undoBooking, except that UndoLastBooking chooses the record to reverse itself.
    const booking::BookingOutcome outcome =
        booking::UndoLastBooking(ws_, session_, bookingOptions(), currentUser(), launcher);
    afterBooking(outcome.row >= 0 ? outcome.row : selectedRow());
    focusNow();
}

void BookingActions::ReihenfolgederAbfragenfestlegen1Click()
{
    // The lambda returns true only when the dialog was accepted and the order was written.
    articles::SharedAccess::inWritePhase(ws_, [this] {
        auto &order = ws_.articleSettings.abfragen;
        // Only the first kPromptPositions entries are shown and written back. Extra codes from the
        // dialog are dropped, and a shorter answer leaves the remaining entries as they were.
        orderForm_->setOrder(std::vector<int>(order.begin(), order.begin() + booking::kPromptPositions));
        if (orderForm_->exec() != QDialog::Accepted)
            return false;
        const std::vector<int> codes = orderForm_->order();
        for (std::size_t i = 0; i < codes.size() && i < std::size_t(booking::kPromptPositions); ++i)
            order[i] = codes[i];
        return true;
    });
}

void BookingActions::ReihenfolgederAbfragenaufVoreinstellungsetzen1Click()
{
    articles::SharedAccess::inWritePhase(ws_, [this] {
        // Replaces the whole order with the default, with no dialog and no confirmation.
        ws_.articleSettings.abfragen = articles::ArticleFileSettings::defaultPromptOrder();
        return true;
    });
}

void BookingActions::MengenFelderUmstellen()
{
    // The rules come from the current check marks with an empty decimal value. The same decimals
    // are passed on to the article dialog so that both fields agree.
    const booking::QuantityField f = booking::quantityField(bookingOptions(), base::Decimal());
    if (MengeEd) {
        MengeEd->setDecimals(f.decimals);
        MengeEd->setRange(f.minimum.toDouble(), f.maximum.toDouble());
    }
    if (articleQuantityDecimals)
        articleQuantityDecimals(f.decimals);
}

void BookingActions::MengeneingabenuringanzenStckmglich1Click(bool on)
{
    // converting_ is set while the check mark is taken back below. This stops the toggled signal
    // caused by that call from rerunning this slot.
    if (converting_)
        return;
    // At start the stored check mark only sets the fields.
    if (on && started_) {
        // Turning the mode off never converts. Only turning it on after started runs
        // switchToWholePieces on the workspace.
        const booking::WholePiecesResult result = booking::switchToWholePieces(ws_);
        if (reloadList)
            reloadList();
        // Any result other than Converted takes the check mark back off, which re-enters this slot
        // and returns at once.
        if (result != booking::WholePiecesResult::Converted) {
            converting_ = true;
            if (QAction *a = action(kGanzeStueck))
                a->setChecked(false);
            converting_ = false;
        }
    }
    // Runs on every non-re-entrant call, after any take-back, so the fields follow the final state
    // of the check mark.
    MengenFelderUmstellen();
}

}  // namespace morvane::ui
