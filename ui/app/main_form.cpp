/*
 * Builds and drives the program's main window: a menu, a booking panel with a scan field, an
 * article table over the shared workspace, a protocol memo, and user and button panels. The
 * constructor creates the workspace and layout and then the action handlers. The handlers hold no
 * pointers to each other; this window joins them by filling their callback members with lambdas.
 * The start sequence runs once, after the first show: data folder, article file, options,
 * translations, protocol and login. Only after a completed login does Timer2 start polling the
 * article file for changes made elsewhere. Column changes are written inside a shared write phase,
 * and closing saves the window state and may export.
 */
#include "ui/app/main_form.h"

#include "core/addresses/supplier_names.h"
#include "core/app/data_folder.h"
#include "core/articles/article_io.h"
#include "core/articles/article_sort.h"
#include "core/articles/article_identity.h"
#include "core/articles/column_renaming.h"
#include "core/articles/shared_access.h"
#include "core/booking/quantity_field.h"
#include "core/i18n/message_table.h"
#include "core/settings/admin_options_file.h"
#include "core/settings/options_store.h"
#include "core/settings/rights.h"
#include "core/warehouses/warehouse_switch.h"
#include "ui/addresses/address_actions.h"
#include "ui/addresses/kunden_form.h"
#include "ui/addresses/lieferant_form.h"
#include "ui/app/about_box.h"
#include "ui/app/admin_form.h"
#include "ui/base/number_setting_form.h"
#include "ui/base/number_spin_box.h"
#include "ui/app/main_menu.h"
#include "ui/app/printer_slots.h"
#include "ui/base/standard_buttons.h"
#include "ui/i18n/qt_translations.h"
#include "ui/purchasing/order_document_actions.h"
#include "ui/purchasing/purchasing_actions.h"
#include "ui/printing/label_actions.h"
#include "ui/printing/list_print_actions.h"
#include "ui/sales/delivery_note_form.h"
#include "ui/sales/document_actions.h"
#include "ui/sales/tages_gewinn_form.h"
#include "ui/sales/till_form.h"
#include "ui/printing/print_settings_forms.h"
#include "ui/app/program_style.h"
#include "ui/app/window_registry.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_actions.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/articles/search_actions.h"
#include "ui/articles/sort_spalte_form.h"
#include "ui/articles/spalten_ausblenden_form.h"
#include "ui/articles/spalten_umbenennen_form.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/buchung_form.h"
#include "ui/booking/scan_actions.h"
#include "ui/booking/inventory_actions.h"
#include "ui/booking/sets_places_actions.h"
#include "ui/booking/journal_actions.h"
#include "ui/i18n/component_translator.h"
#include "ui/i18n/translate_form.h"
#include "ui/settings/admin_pass_form.h"
#include "ui/settings/benutzer_verwaltung_form.h"
#include "ui/settings/einloggen_form.h"
#include "ui/settings/user_actions.h"
#include "ui/transfer/transfer_actions.h"
#include "ui/warehouses/warehouse_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace morvane::ui {

using namespace articles;

namespace {

// Creates a push button with the given caption, parents it to parent and appends it to layout. The
// object name lets the button be found by name as a child of the window.
QPushButton *button(QWidget *parent, QLayout *layout, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

// The timers are members; as children they can also be found by name.
void setTimer(QObject *window, QTimer &timer, const char *name, int interval)
{
    timer.setParent(window);
    timer.setObjectName(QLatin1String(name));
    timer.setInterval(interval);
}

}  // namespace

TMainForm::TMainForm(const app::CommandLine &commandLine, QWidget *parent)
    : QMainWindow(parent), commandLine_(commandLine), prompter_(this)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Korvell Tessaro 1.0"));
    installStandardButtonCaptions();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Clears the standard buttons' pointer to ws_->translator, set in FormShow, before the
    // members, ws_ among them, are destroyed after this body.
    setStandardButtonLanguage(nullptr);
}

// Finds a menu action through the object name that menuItemName derives from its caption. Callers
// dereference the result at once, so every caption passed here must match an item made by
// buildMainMenu.
QAction *TMainForm::action(const char *caption) const
{
    return findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
}

void TMainForm::FormCreate()
{
    // The program folder, with a trailing slash, fills the first two folder entries; the third
    // comes from GetProgramDir.
    const QString programFolder = app::withTrailingSlash(QCoreApplication::applicationDirPath());
    app::Folders folders{programFolder, programFolder, app::withTrailingSlash(app::GetProgramDir(false, programFolder))};
    // The workspace holds the state every handler shares: folders, options, articles, formats and
    // translator.
    ws_ = std::make_unique<app::Workspace>(folders, clock_, prompter_);
    ws_->format = base::FormatSettings::fromLocale(QLocale::system());
    ws_->loadDictionary();
    ws_->translator.awaitLanguage();
    // Every protocol line the workspace reports is appended to the memo at the bottom of the
    // window.
    ws_->protocolListener = [this](const QString &line) { ProtokollMemo->appendPlainText(line); };

    // Menu and layout come before connectMenu and the handlers, because action() and the lambdas
    // dereference the menu items and widgets without null checks.
    buildMainMenu(this);
    buildLayout();
    connectMenu();
    // Creation follows the dependencies: article and booking handlers take the user session, and
    // booking takes the customer form of the address handler, so the user and address handlers
    // come first.
    userActions_ = new UserActions(*this);
    articleActions_ = new ArticleActions(*this, userActions_->session());
    userActions_->setArticleActions(articleActions_);
    articleActions_->saveOptions = [this] { settings::OptionsStore::SaveOptions(*ws_); };
    articleActions_->rightsChanged = [this] { userActions_->GrayOutFunctions(); };
    articleActions_->reloadList = [this] { reloadList(); };
    addressActions_ = new AddressActions(*this);
    articleActions_->supplierEmails = [this] { return addresses::SupplierNames::emails(addressActions_->suppliers()); };
    // The supplier dialog opens preset to the current email. It yields the chosen email, or no
    // value when it is cancelled.
    articleActions_->NeuerArtikelForm()->chooseSupplier = [this](const QString &current) -> std::optional<QString> {
        TLieferantForm *pick = addressActions_->LieferantForm();
        pick->setEmail(current);
        if (pick->exec() != QDialog::Accepted)
            return std::nullopt;
        return pick->email();
    };
    bookingActions_ = new BookingActions(*this, userActions_->session(), *addressActions_->KundenForm());
    bookingActions_->reloadList = [this] { reloadList(); };
    // Booking asks for the scan field to get the focus back after ms milliseconds; Timer3 does
    // this, with ms overriding its 3-second interval.
    bookingActions_->focusScanField = [this](int ms) { Timer3.start(ms); };
    bookingActions_->articleQuantityDecimals = [this](int decimals) {
        articleActions_->NeuerArtikelForm()->setQuantityDecimals(decimals);
    };
    prompter_.translator = &ws_->translator;
    prompter_.valueDialogs = [this](const base::ValuePrompt &prompt) { return bookingActions_->askValue(prompt); };
    // Needs bookingActions_ and userActions_, so it runs after both exist. The scanner's search
    // callback is set later, once the search handler exists.
    wireScanner();
    // The journal gets five callbacks, in this order: the selected row, undoing a journal record,
    // reloading the list, whether the session may edit bookings, and opening the customer
    // administration.
    journalActions_ = new JournalActions(
        this, *ws_, printer0_,
        {[this] { return bookingActions_->selectedRow(); },
         [this](const booking::JournalRecord &record) { bookingActions_->undoBooking(record); },
         [this] { reloadList(); },
         [this] {
             return settings::Rights(ws_->options, userActions_->session()).mayChange(settings::RightBuchungenBearbeiten);
         },
         [this] { addressActions_->Kundenverwaltung1Click(); }});
    // The lambda reads journalActions_ only when it is called; the journal handler exists from the
    // line above onwards.
    bookingActions_->externalCommand = [this] { return journalActions_->externalCommand(); };
    new ListPrintActions(*this);
    // The document window goes in first because the delivery-note window is given what it returns.
    installDeliveryNoteWindow(*this, installDocumentWindow(*this));
    TKasseForm *till = installTillWindow(*this);
    installDailyProfitWindow(*this);
    searchActions_ = new SearchActions(*this);
    // Till wiring needs the search handler, so it waits until searchActions_ exists.
    connectTillWindow(*till, *searchActions_, *addressActions_);
    bookingActions_->groupSumRule = [this] { return searchActions_->groupSumRule(); };
    articleActions_->groupSumRule = [this] { return searchActions_->groupSumRule(); };
    // Scan searches drop both flags and pass only the text.
    scanActions_->search = [this](const QString &text, bool, bool) { searchActions_->scanSearch(text); };
    articleActions_->bookSelected = [this] { bookingActions_->BuchenBtnClick(); };
    labelActions_ = new LabelActions(*this, *ws_, printer0_, [this] { return bookingActions_->selectedRow(); });
    (new SetsPlacesActions(*this, userActions_->session()))->reloadList = [this] { reloadList(); };
    new InventoryActions(*this, userActions_->session());
    labelActions_->wireArticleDialog(*articleActions_->NeuerArtikelForm());
    labelActions_->wireJournal(*journalActions_->journalForm());
    bookingActions_->printLabel = [this](const articles::Article &article, bool showSettings) {
        labelActions_->printArticleLabel(article, showSettings);
    };
    warehouseActions_ = new WarehouseActions(*this, userActions_->session());
    purchasingActions_ = new PurchasingActions(*this);
    new OrderDocumentActions(*this);
    bookingActions_->orderMail = [this](const articles::ArticleIdentity &article) {
        purchasingActions_->orderArticle(article, true);
    };
    // Booking orders by article identity, scanning by row; the row is turned into an identity
    // against the current article list.
    scanActions_->orderMail = [this](int row) {
        purchasingActions_->orderArticle(articles::ArticleIdentity::of(ws_->articles, row), true, true);
    };
    action("Bedienungsanleitung als PDF Datei...")->setVisible(true);
    // Loads the general printer settings into printer0_, which the journal and label handlers were
    // handed above.
    PrinterSlots::load(PrinterSlots::General, printer0_);
    new TransferActions(*this);
    // Last, when every handler has made its windows.
    windows_ = std::make_unique<WindowRegistry>(*this);
    windows_->createAll();
    // Both dialogs come from the registry, so they must have been made by createAll.
    AboutBox = windows_->get<TAboutBox>(QStringLiteral("TAboutBox"));
    AnzahlderTageForm = windows_->get<TAnzahlderTageForm>(QStringLiteral("TAnzahlderTageForm"));
    // The delivered size, unless the stored state of the last run has one.
    resize(1100, 700);
    // The stored state is read once: the memo height is applied in FormShow, and the last user is
    // offered at login.
    const QVariantMap stored = WindowStateStorage::restore(this);
    // A missing key converts to 0, which FormShow and closeEvent treat as no stored height.
    memoHeight_ = stored.value(QStringLiteral("ProtokollMemoHeight")).toInt();
    lastUser_ = stored.value(QStringLiteral("BenutzerCombo")).toString();
    // FindALagerNr reads the checked item of the warehouse menu as it stands at this point.
    ws_->files = warehouses::WarehouseFiles::forWarehouse(FindALagerNr());
    applyCheckedStyle();

    // Intervals in milliseconds. Timer1 clears the scan field, Timer2 polls the article file every
    // second, Timer3 refocuses the scan field, and Timer7 opens the multi-barcode dialog after a
    // login.
    setTimer(this, Timer1, "Timer1", 100);
    setTimer(this, Timer2, "Timer2", 1000);
    setTimer(this, Timer3, "Timer3", 3000);
    setTimer(this, Timer7, "Timer7", 100);
    // Timer1, Timer3 and Timer7 stop on their first timeout, so each start gives one delayed
    // action; Timer2 keeps repeating until it is stopped.
    connect(&Timer1, &QTimer::timeout, this, [this] { ArtNrEd->clear(); Timer1.stop(); });
    connect(&Timer7, &QTimer::timeout, this, [this] {
        Timer7.stop();
        scanActions_->MehrereBarcodesClick();
    });
    connect(&Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    connect(&Timer3, &QTimer::timeout, this, [this] {
        Timer3.stop();
        // The focus moves only if the scan field can take it, which it cannot while its booking
        // panel is hidden.
        if (ArtNrEd->isVisible() && ArtNrEd->isEnabled())
            ArtNrEd->setFocus();
    });
}

void TMainForm::wireScanner()
{
    scanActions_ = new ScanActions(*this, *ws_, userActions_->session(), *bookingActions_);
    scanActions_->users = [this] { return &userActions_->users(); };
    // Selects the user at index user in BenutzerCombo. When that user is already selected, no
    // change signal would fire, so the login handler is called directly.
    scanActions_->switchUser = [this](int user) {
        if (BenutzerCombo->currentIndex() != user)
            BenutzerCombo->setCurrentIndex(user);  // the change runs the login
        else
            userActions_->BenutzerComboChange();
    };
    scanActions_->newArticle = [this](const QString &code) { articleActions_->NewArtikelWithBarcode(code); };
    scanActions_->editArticle = [this] { articleActions_->EditArtikelBtnClick(); };
    // The scan field is cleared 100 ms later through Timer1.
    scanActions_->clearScanFieldSoon = [this] { Timer1.start(); };
    scanActions_->saveOptions = [this] { settings::OptionsStore::SaveOptions(*ws_); };
    bookingActions_->handleScan = [this] { scanActions_->ArtNrEdEnter(); };
    // After a login, the multi-barcode dialog opens 100 ms later, but only while its menu option
    // is checked.
    userActions_->loggedIn = [this] {
        if (action("Dialog mehrere Barcodes scannen aktivieren")->isChecked())
            Timer7.start();
    };
}

// Counts only the checkable items of the Didur1 menu, starting at 1, and returns the position of
// the first checked one. For example, a separator followed by items A and a checked B gives 2.
// With nothing checked the result is WarehouseFiles::kFirst.
int TMainForm::FindALagerNr() const
{
    int number = 0;
    for (const QAction *a : findChild<QMenu *>(QStringLiteral("Didur1"))->actions()) {
        if (!a->isCheckable())
            continue;
        ++number;
        if (a->isChecked())
            return number;
    }
    return warehouses::WarehouseFiles::kFirst;
}

void TMainForm::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);

    TopPanel = new QWidget(central);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    auto *top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(0, 0, 0, 0);
    button(TopPanel, top, QStringLiteral("Lieferschein drucken..."), "LieferscheinDruckenBtn");
    button(TopPanel, top, QStringLiteral("Rechnung/Angebot/Lieferschein drucken..."), "RechnungBtn");
    button(TopPanel, top, QStringLiteral("Kundenverwaltung..."), "BitBtn1");
    top->addStretch();
    layout->addWidget(TopPanel);

    BookingPanel = new QWidget(central);
    BookingPanel->setObjectName(QStringLiteral("BookingPanel"));
    auto *booking = new QHBoxLayout(BookingPanel);
    booking->setContentsMargins(0, 0, 0, 0);
    // Decreasing the quantity is the preset booking direction.
    AbgangCheck = new QRadioButton(QStringLiteral("Menge verringern "), BookingPanel);
    AbgangCheck->setObjectName(QStringLiteral("AbgangCheck"));
    AbgangCheck->setChecked(true);
    ZugangCheck = new QRadioButton(QStringLiteral("Menge erhöhen"), BookingPanel);
    ZugangCheck->setObjectName(QStringLiteral("ZugangCheck"));
    booking->addWidget(AbgangCheck);
    booking->addWidget(ZugangCheck);
    booking->addWidget(new QLabel(QStringLiteral("Menge:"), BookingPanel));
    MengeEd = new QDoubleSpinBox(BookingPanel);
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
    // Range, decimals and preset of the quantity field come from the default booking options with
    // a preset of 1.
    const booking::QuantityField quantity = booking::quantityField(booking::BookingOptions(), base::Decimal::fromInt(1));
    MengeEd->setRange(quantity.minimum.toDouble(), quantity.maximum.toDouble());
    MengeEd->setDecimals(quantity.decimals);
    MengeEd->setValue(quantity.preset.toDouble());
    booking->addWidget(MengeEd);
    // The long caption wraps, so the shown booking panel fits a small screen.
    auto *scanLabel =
        new QLabel(QStringLiteral("Artikelnummer/Barcode Eingabe für Barcode Scanner oder Hand Eingabe:"), BookingPanel);
    scanLabel->setWordWrap(true);
    booking->addWidget(scanLabel, 1);
    ArtNrEd = new QLineEdit(BookingPanel);
    ArtNrEd->setObjectName(QStringLiteral("ArtNrEd"));
    ArtNrEd->setMinimumWidth(140);
    booking->addWidget(ArtNrEd, 2);
    auto *hint = new QLabel(QStringLiteral("Eingabe mit [Enter] oder [Leer]") + u'\n' + QStringLiteral("abschließen."),
                            BookingPanel);
    booking->addWidget(hint);
    button(BookingPanel, booking, QStringLiteral("Mehrere Barcodes..."), "MehrereBarcodesBtn");
    button(BookingPanel, booking, QStringLiteral("Verkauf/Kasse..."), "KasseBtn");
    setDeliveredVisible(BookingPanel, false);
    layout->addWidget(BookingPanel);

    model_ = new ArticleTableModel(*ws_, this);
    ListView1 = new QTableView(central);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->verticalHeader()->setVisible(false);
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is fixed at the font height plus 6 pixels; for example, a 14-pixel font gives
    // 20-pixel rows.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu *popup = buildArticlePopupMenu(this);
    // The request position is in viewport coordinates, so it is mapped to global coordinates
    // before the popup opens there.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TMainForm::ListView1ColumnClick);
    // Somebody working in the list keeps the focus there.
    connect(ListView1, &QAbstractItemView::pressed, this, [this] { Timer3.stop(); });
    // Width drags are recorded into the article settings' field widths by ColumnResized.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionResized, this, &TMainForm::ColumnResized);
    auto *selectAll = new QShortcut(QKeySequence::SelectAll, ListView1);
    // Ctrl+A selects all rows only while multiple selection is enabled; otherwise the shortcut
    // does nothing.
    connect(selectAll, &QShortcut::activated, this, [this] {
        if (ws_->listOptions.mehrfachauswahl)
            ListView1->selectAll();
    });

    ProtokollMemo = new QPlainTextEdit(central);
    ProtokollMemo->setObjectName(QStringLiteral("ProtokollMemo"));
    ProtokollMemo->setPlainText(QStringLiteral("Protokoll"));
    ProtokollMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDeliveredVisible(ProtokollMemo, false);
    // Reading the protocol is a short visit: the next scan goes to the scan
    // field again, a little later than after touching the booking controls.
    ProtokollMemo->installEventFilter(this);
    ProtokollMemo->viewport()->installEventFilter(this);

    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(ListView1);
    Splitter1->addWidget(ProtokollMemo);
    // Only the list stretches when the window grows; the memo keeps its height.
    Splitter1->setStretchFactor(0, 1);
    layout->addWidget(Splitter1, 1);

    auto *bottom = new QWidget(central);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    button(bottom, bottomLayout, QStringLiteral("Neuer Artikel"), "NewArtikelBtn");
    button(bottom, bottomLayout, QStringLiteral("Artikel bearbeiten..."), "EditArtikelBtn");
    button(bottom, bottomLayout, QStringLiteral("Artikel löschen"), "DelBtn");
    button(bottom, bottomLayout, QStringLiteral("Drucken..."), "PrintBtn");
    BottomBookingPanel = new QWidget(bottom);
    BottomBookingPanel->setObjectName(QStringLiteral("BottomBookingPanel"));
    auto *users = new QHBoxLayout(BottomBookingPanel);
    users->setContentsMargins(0, 0, 0, 0);
    button(BottomBookingPanel, users, QStringLiteral("Abgang/Zugang buchen"), "BuchenBtn");
    button(BottomBookingPanel, users, QStringLiteral("Rückgängig"), "UndoBtn");
    button(BottomBookingPanel, users, QStringLiteral("Buchungen...."), "BuchungenBtn");
    users->addWidget(new QLabel(QStringLiteral("Benutzer:"), BottomBookingPanel));
    BenutzerCombo = new QComboBox(BottomBookingPanel);
    BenutzerCombo->setObjectName(QStringLiteral("BenutzerCombo"));
    // After a user is chosen, the focus goes back to the scan field 3 seconds later.
    connect(BenutzerCombo, &QComboBox::activated, this, [this] { Timer3.start(3000); });
    users->addWidget(BenutzerCombo);
    button(BottomBookingPanel, users, QStringLiteral("Benutzer..."), "BenutzerBearbeiten");
    button(BottomBookingPanel, users, QStringLiteral("Ausloggen"), "AusloggenBtn");
    setDeliveredVisible(BottomBookingPanel, false);
    bottomLayout->addWidget(BottomBookingPanel);
    bottomLayout->addStretch();
    layout->addWidget(bottom);

    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
}

void TMainForm::connectMenu()
{
    connect(action("Beenden"), &QAction::triggered, this, &QWidget::close);
    connect(action("Beenden ohne automatischen Export"), &QAction::triggered, this, [this] {
        // The flag is read in closeEvent, where it suppresses the export on close.
        noautoexport_ = true;
        close();
    });
    connect(action("Spalten umsortieren..."), &QAction::triggered, this, &TMainForm::SpaltenUmsortieren1Click);
    connect(action("Spalten umbennen..."), &QAction::triggered, this, &TMainForm::SpaltenUmbennen1Click);
    connect(action("Spalten ausblenden..."), &QAction::triggered, this, &TMainForm::SpaltenAusblenden1Click);
    connect(action("Bedienungsanleitung als PDF Datei..."), &QAction::triggered, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ws_->folders.realprogpath + QStringLiteral("morvane.pdf")));
    });
    // Each language item carries its slot number as the property slot. FormShow checks the item
    // whose slot equals options.language.
    const std::pair<const char *, int> languages[] = {{"Deutsch", 3}, {"English", 1}, {"Nederlands", 2}, {"Norsk", 4},
                                                      {"Svenska", 5}, {"Italiano", 6}, {"Français", 7},
                                                      {"Espagnole", 8}, {"Portugues", 9}, {"Polski", 10}};
    for (const auto &[caption, slot] : languages) {
        QAction *item = action(caption);
        item->setProperty("slot", slot);
        // slot = slot copies the structured binding into the lambda, because a structured binding
        // cannot be captured directly before C++20.
        connect(item, &QAction::triggered, this, [this, slot = slot] { LanguageClick(slot); });
    }
    connect(action("Drucker einrichten"), &QAction::triggered, this, &TMainForm::Druckereinrichten1Click);
    connect(action("Schriftart für den Druck..."), &QAction::triggered, this, [this] { FontForPrinting(this); });
    connect(action("Übersetzen..."), &QAction::triggered, this, &TMainForm::bersetzen1Click);
    connect(action("Administrator Menü..."), &QAction::triggered, this, &TMainForm::AdministratorMen1Click);
    connect(action("Über das Programm..."), &QAction::triggered, this, [this] { AboutBox->exec(); });
    connect(action("Anzahl der Tage einstellen, bis die Zeile rot hinterlegt wird..."), &QAction::triggered, this,
            &TMainForm::AnzahlderTageeinstellen1Click);
    // Revealing the hidden functions is the administrator's, for this run.
    action("Alle Funktionen anzeigen")->setProperty(WindowStateStorage::kNotStored, true);
    // A non-admin's check is undone while signals are blocked, so this handler does not run again
    // for the uncheck.
    connect(action("Alle Funktionen anzeigen"), &QAction::toggled, this, [this](bool on) {
        if (on && !IsAdmin()) {
            const QSignalBlocker quiet(action("Alle Funktionen anzeigen"));
            action("Alle Funktionen anzeigen")->setChecked(false);
            return;
        }
        showAllFunctions(this, on);
    });
    connect(action("Deutsches Datums und Zahlenformat immer verwenden (System Einstellungen gelten nicht)"),
            &QAction::toggled, this, &TMainForm::GermanFormatCheckClick);
    // Any style item reapplies whichever style item is checked.
    for (const QString &style : styleNames())
        connect(findChild<QAction *>(menuItemName(style)), &QAction::triggered, this, &TMainForm::applyCheckedStyle);
    // Each of these options rereads all four check states in ListOptionChanged.
    for (const char *option : {"Mehrfachauswahl fürs Löschen und Drucken erlauben",
                               "Zeile rot hinterlegen, wenn letzte Buchung mehr als 30 Tage her ist",
                               "Farbe nicht als Hintergrundfarbe, sondern als Ampel-Icon",
                               "Bei Ampel Icons: Zeile rot hinterlegen, wenn Mindestbestand unterschritten"})
        connect(action(option), &QAction::toggled, this, &TMainForm::ListOptionChanged);
}

// Cancel leaves both the stored count and the list threshold unchanged. On OK the count is saved
// with the dialog's state, and the viewport repaint shows the new row colours at once.
void TMainForm::AnzahlderTageeinstellen1Click()
{
    if (AnzahlderTageForm->exec() != QDialog::Accepted)
        return;
    AnzahlderTageForm->saveState();
    ws_->listOptions.tageBisRot = AnzahlderTageForm->value();
    ListView1->viewport()->update();
}

void TMainForm::ListOptionChanged()
{
    // All four options are taken from their menu check states, so the call can repeat without harm
    // and the options always match the menu.
    ListOptions &o = ws_->listOptions;
    o.mehrfachauswahl = action("Mehrfachauswahl fürs Löschen und Drucken erlauben")->isChecked();
    o.rotWennLetzteBuchungAlt = action("Zeile rot hinterlegen, wenn letzte Buchung mehr als 30 Tage her ist")->isChecked();
    o.farbeAlsAmpelIcon = action("Farbe nicht als Hintergrundfarbe, sondern als Ampel-Icon")->isChecked();
    o.rotWennMindestbestandUnterschritten =
        action("Bei Ampel Icons: Zeile rot hinterlegen, wenn Mindestbestand unterschritten")->isChecked();
    // Switching to single selection also turns Ctrl+A into a no-op, through the check in the
    // shortcut above.
    ListView1->setSelectionMode(o.mehrfachauswahl ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
    ListView1->viewport()->update();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs the start sequence; later shows do nothing more.
    if (!isnotfirst_) {
        isnotfirst_ = true;
        // Let the window appear first; the start sequence may ask questions.
        QTimer::singleShot(0, this, &TMainForm::FormShow);
    }
}

void TMainForm::FormShow()
{
    // Restored before the first reloadList below, so the list colours use the stored count from
    // the start.
    AnzahlderTageForm->restoreState();
    ws_->listOptions.tageBisRot = AnzahlderTageForm->value();
    const QString adminFile = ws_->folders.appdatapath + QStringLiteral("adminoptions.dat");
    // The data folder is decided from the admin options file and the command line before any data
    // file is opened.
    const app::DataFolderChoice choice = settings::AdminOptionsFile::load(adminFile);
    const app::DataFolderDecision decision = app::chooseDataFolder(*ws_, choice, commandLine_);
    ws_->folders.progpath = decision.progpath;
    if (commandLine_.showPath)
        showDataFolder();
    // Menu states are turned into list options and number formats before the articles are opened
    // and shown.
    ListOptionChanged();
    GermanFormatCheckClick();

    // The read result is not checked here; showReadState below reports a failure in the status
    // bar.
    OpenFile(*ws_);
    articleActions_->BlendeSpaltenAus();
    settings::OptionsStore::LoadOptions(*ws_);
    // The language comes from the options just loaded, so translations follow LoadOptions.
    loadQtTranslations(ws_->options.language);
    setStandardButtonLanguage(&ws_->translator);
    // Checking the item does not trigger it, so nothing is announced or saved.
    for (QAction *language : findChild<QMenu *>(QStringLiteral("Sprache1"))->actions()) {
        if (language->property("slot").toInt() == ws_->options.language)
            language->setChecked(true);
    }

    // Each message number from 1 through kCount is requested once, before the components are
    // translated and the dictionary is saved if changed.
    for (int n = 1; n <= i18n::MessageTable::kCount; ++n)
        ws_->translator.message(n);
    TranslateComponents(this, ws_->translator);
    reloadList();
    colinited_ = true;
    bookingActions_->MengenFelderUmstellen();
    bookingActions_->started();
    loadProtocol();

    QApplication::setApplicationName(ws_->translator.translate(QStringLiteral("Morvane")));
    oldmaincaption_ = windowTitle();
    // The title is built from the caption kept in oldmaincaption_, so ChangeTheLager replaces the
    // warehouse suffix instead of appending another.
    setWindowTitle(oldmaincaption_ + QStringLiteral(" - ") + warehouses::warehouseName(ws_->translator, ws_->files.alagernr));
    if (memoHeight_ > 0)
        Splitter1->setSizes({std::max(1, Splitter1->height() - memoHeight_), memoHeight_});
    showReadState();
    const QList<QWidget *> windows{articleActions_->NeuerArtikelForm(), userActions_->EinloggenForm(),
                                   userActions_->AdminPassForm(), userActions_->BenutzerVerwaltungForm()};
    // Some of these windows may not exist; only the ones that do are translated.
    for (QWidget *window : windows) {
        if (window)
            TranslateComponents(window, ws_->translator);
    }
    ws_->saveDictionaryIfChanged();
    addressActions_->openTables();
    userActions_->LoadBenutzer();
    // The login offers the user who worked here last.
    if (!lastUser_.isEmpty() && BenutzerCombo->findText(lastUser_, Qt::MatchExactly) >= 0)
        userActions_->selectInChoice(lastUser_);
    userActions_->startLogin();
    if (!isVisible())
        return;  // the start login was cancelled and closed the window
    // Search and change polling start only after a login that left the window open.
    searchActions_->started();
    Timer2.start();
}

void TMainForm::ChangeTheLager()
{
    // The change detection never runs while the files change under it.
    const bool detecting = Timer2.isActive();
    // Polling resumes only if it was running before, so a switch during the start sequence does
    // not start it early.
    Timer2.stop();
    // The journal window opens the new warehouse's journal when it is shown next.
    journalActions_->journalForm()->table().close();
    warehouses::switchWarehouse(*ws_, FindALagerNr());
    // A warehouse without a protocol shows none, not the previous one's.
    ProtokollMemo->setPlainText(ws_->readProtocol());
    reloadList();
    // Replaces the warehouse suffix of the title, based on the caption kept at the start.
    setWindowTitle(oldmaincaption_ + QStringLiteral(" - ") + warehouses::warehouseName(ws_->translator, ws_->files.alagernr));
    if (detecting)
        Timer2.start();
}

void TMainForm::showDataFolder()
{
    // The message shows the current data folder under the translated heading.
    ws_->prompter->inform({0, ws_->folders.progpath, ws_->translator.translate(QStringLiteral("Datenbankverzeichnis")),
                           base::Icon::Information});
}

void TMainForm::loadProtocol()
{
    const QString protocol = ws_->readProtocol();
    // Unlike ChangeTheLager, an empty protocol here keeps the memo's preset text.
    if (!protocol.isEmpty())
        ProtokollMemo->setPlainText(protocol);
}

void TMainForm::applyColumnLayout()
{
    QHeaderView *header = ListView1->horizontalHeader();
    // Header signals are blocked, so setColumnWidth does not reach ColumnResized and write the
    // same widths back.
    const QSignalBlocker block(header);
    for (int c = 0; c < kListColumnCount; ++c) {
        const int width = ws_->articleSettings.listColumnWidth(c);
        // A width of 0 or less hides the column; only positive widths are applied.
        ListView1->setColumnHidden(c, width <= 0);
        if (width > 0)
            ListView1->setColumnWidth(c, width);
    }
    header->setSortIndicatorShown(true);
    // sortdir true shows a descending indicator, false an ascending one.
    header->setSortIndicator(ws_->articleSettings.sortspalte,
                             ws_->articleSettings.sortdir ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TMainForm::reloadList()
{
    // The column layout is reapplied after every model reload.
    model_->reload();
    applyColumnLayout();
}

void TMainForm::ColumnResized(int column, int, int newWidth)
{
    // Zero widths, as produced when a column is hidden, are ignored, so hiding never stores a
    // width.
    if (column < 0 || column >= kListColumnCount || newWidth <= 0)
        return;
    // Column 0 maps to field 0, and column c above 0 maps to field spalte[c-1]+1. For example,
    // column 3 with spalte[2] equal to 5 writes fieldWidths[6].
    const std::size_t field = column == 0 ? 0 : std::size_t(ws_->articleSettings.spalte.at(column - 1) + 1);
    ws_->articleSettings.fieldWidths[field] = newWidth;
}

void TMainForm::showReadState()
{
    // A file that cannot be read is told once in a message; until it reads
    // again the status bar says so, while the list keeps trying.
    if (!ws_->articleReadFailure.isEmpty())
        statusBar()->showMessage(ws_->translator.translate(QStringLiteral("Artikeldatei nicht lesbar, neuer Versuch läuft: "))
                                 + ws_->articleFilePath() + QStringLiteral(" (") + ws_->articleReadFailure + u')');
    else
        statusBar()->showMessage(ws_->translator.translate(QStringLiteral("Datenbankverzeichnis: ")) + ws_->folders.progpath);
}

void TMainForm::Timer2Timer()
{
    // While somebody logs in, the list waits.
    if (userActions_->EinloggenForm()->isVisible() || !SharedAccess::changedOnDisk(*ws_))
        return;
    const QModelIndex current = ListView1->currentIndex();
    // The marked article, not its row: rows above it may come and go, and
    // the next click on "Abgang/Zugang buchen" must book what the user marked.
    const articles::ArticleIdentity marked =
        articles::ArticleIdentity::of(ws_->articles, current.isValid() ? current.row() : -1);
    // The scroll offset is saved before the reload resets it.
    const int scroll = ListView1->verticalScrollBar()->value();
    if (QFile::exists(ws_->markerPath()))
        return;  // another workstation is busy; try again next time
    const ReadResult read = OpenFile(*ws_);
    showReadState();
    // Only a full read reloads the list; any other result leaves the list and its selection as
    // they were.
    if (read != ReadResult::Read)
        return;
    reloadList();
    const int rows = model_->rowCount();
    // The marked article is found again by identity. If it is gone, the current index stays
    // wherever the reload left it.
    if (const int target = marked.find(ws_->articles); target >= 0)
        ListView1->selectionModel()->setCurrentIndex(model_->index(target, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The scroll offset is restored only when the list has rows.
    if (rows > 0)
        ListView1->verticalScrollBar()->setValue(scroll);
}

void TMainForm::ListView1ColumnClick(int column)
{
    // Sorting saves the article file: a read-only user may not.
    if (!settings::Rights(ws_->options, userActions_->session()).mayChange(settings::RightSortieren))
        return;
    // The lambda's true return tells the write phase that something changed.
    SharedAccess::inWritePhase(*ws_, [&] {
        ArticleFileSettings &s = ws_->articleSettings;
        ArticleSort::columnClicked(column, s.sortspalte, s.sortdir);
        // The wait cursor covers only the sort; it is restored before the phase ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ArticleSort::sort(ws_->articles, s.sortspalte, s.sortdir, s.spalte, ws_->format);
        QApplication::restoreOverrideCursor();
        return true;
    });
    reloadList();
}

// The column dialogs are answered first and the write phase is taken after:
// no other workstation waits while the dialog is open.
void TMainForm::SpaltenUmsortieren1Click()
{
    auto &dialog = *windows_->get<TSortSpalteForm>(QStringLiteral("TSortSpalteForm"));
    dialog.load(*model_, ws_->articleSettings.spalte);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen map is copied out before the write phase, which may replace ws_->articleSettings.
    const articles::ColumnMap chosen = dialog.result();
    SharedAccess::inWritePhase(*ws_, [&] {
        ws_->articleSettings.spalte = chosen;
        return true;
    });
    reloadList();
}

void TMainForm::SpaltenAusblenden1Click()
{
    auto &dialog = *windows_->get<TSpaltenAusblendenForm>(QStringLiteral("TSpaltenAusblendenForm"));
    dialog.load(*model_, ws_->articleSettings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The widths the user changed, by field: the phase may re-read settings
    // in which another workstation moved the columns meanwhile.
    const articles::ArticleFileSettings shown = ws_->articleSettings;
    articles::ArticleFileSettings chosen = shown;
    dialog.applyTo(chosen);
    SharedAccess::inWritePhase(*ws_, [&] {
        bool changed = false;
        // Only the widths that differ from what the dialog showed are written, so columns another
        // workstation changed meanwhile keep theirs. It returns false when nothing differs.
        for (std::size_t f = 0; f < chosen.fieldWidths.size(); ++f) {
            if (chosen.fieldWidths[f] != shown.fieldWidths[f]) {
                ws_->articleSettings.fieldWidths[f] = chosen.fieldWidths[f];
                changed = true;
            }
        }
        return changed;
    });
    reloadList();
}

void TMainForm::SpaltenUmbennen1Click()
{
    auto &dialog = *windows_->get<TSpaltenUmbenennenForm>(QStringLiteral("TSpaltenUmbenennenForm"));
    dialog.FillStringGrid(*ws_);
    // The titles are read before the dialog runs, so renameColumns gets both the old and the new
    // titles.
    const QStringList shown = dialog.titles();
    if (dialog.exec() != QDialog::Accepted)
        return;
    articles::renameColumns(*ws_, shown, dialog.titles());
}

void TMainForm::LanguageClick(int slot)
{
    ws_->options.language = slot;
    ws_->translator.setLanguage(slot);
    ws_->inform(1, base::Icon::Information, ws_->translator.message(2));
    // The new language is saved with the options at once.
    settings::OptionsStore::SaveOptions(*ws_);
}

void TMainForm::bersetzen1Click()
{
    windows_->window(QStringLiteral("TTranslateForm"))->exec();
    // Dictionary changes made in the dialog are saved before the message is shown.
    ws_->saveDictionaryIfChanged();
    ws_->inform(1, base::Icon::Information, ws_->translator.message(2));
}

bool TMainForm::IsAdmin()
{
    return userActions_->IsAdmin();
}

void TMainForm::AdministratorMen1Click()
{
    // Does nothing, silently, for a user who is not an admin.
    if (!IsAdmin())
        return;
    const QString adminFile = ws_->folders.appdatapath + QStringLiteral("adminoptions.dat");
    app::DataFolderChoice choice = settings::AdminOptionsFile::load(adminFile);
    auto &form = *windows_->get<TAdminForm>(QStringLiteral("TAdminForm"));
    form.load(ws_->options, choice, app::GetProgramDir(false, ws_->folders.realprogpath));
    if (form.exec() != QDialog::Accepted)
        return;
    // Options and the admin file change only on OK. GrayOutFunctions runs before the save, so new
    // rights take effect at once.
    form.applyTo(ws_->options, choice);
    userActions_->GrayOutFunctions();
    settings::OptionsStore::SaveOptions(*ws_);
    settings::AdminOptionsFile::save(adminFile, choice);
}

void TMainForm::GermanFormatCheckClick()
{
    // Switching the option off keeps the formats until the next start.
    if (action("Deutsches Datums und Zahlenformat immer verwenden (System Einstellungen gelten nicht)")->isChecked())
        ws_->format = base::FormatSettings::german();
    useProgramNumbers(this, ws_->format);
    ListView1->viewport()->update();
}

void TMainForm::Druckereinrichten1Click()
{
    QPrintDialog dialog(&printer0_, this);
    if (dialog.exec() == QDialog::Accepted)
        PrinterSlots::save(PrinterSlots::General, printer0_);
}

void TMainForm::applyCheckedStyle()
{
    // The first checked style wins; with none checked, the current style stays.
    for (const QString &style : styleNames()) {
        if (findChild<QAction *>(menuItemName(style))->isChecked()) {
            SetProgramStyle(style);
            return;
        }
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool memo = watched == ProtokollMemo || (ProtokollMemo && watched == ProtokollMemo->viewport());
    // Clicks and keys in the memo or its viewport delay the refocus to 5 seconds. The event is
    // always passed on, never consumed.
    if (memo && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        Timer3.start(5000);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Polling stops first, so no reload runs while the state is saved.
    Timer2.stop();
    // A hidden memo has no height of its own: the stored one stays.
    if (ProtokollMemo->isVisible())
        memoHeight_ = ProtokollMemo->height();
    QVariantMap values;
    // A height of 0 is not written, so an earlier stored height stays.
    if (memoHeight_ > 0)
        values.insert(QStringLiteral("ProtokollMemoHeight"), memoHeight_);
    // The current user name is stored so that the next start can offer it at login.
    values.insert(QStringLiteral("BenutzerCombo"), BenutzerCombo->currentText());
    WindowStateStorage::save(this, values);
    WindowStateStorage::saveOpenWindows(this);
    ws_->saveDictionaryIfChanged();
    // The export runs unless the window was closed through Beenden ohne automatischen Export, and
    // only when an export callback is set.
    if (!noautoexport_ && exportAtClose)
        exportAtClose();
    // Closing is never refused.
    event->accept();
}

}  // namespace morvane::ui
