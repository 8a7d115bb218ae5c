/*
 * Builds the main window's menu bar and the article context menu in code, and names every menu and
 * item from its caption so that other code can find it with findChild. MenuBuilder adds items to
 * one menu. It turns flags into visibility, checkability and check state, and makes the items
 * added between beginGroup and endGroup exclusive radio items. Items created Hidden carry a
 * property that marks them as hidden in the delivered state, and showAllFunctions later shows or
 * re-hides just those. Names must be unique within the window, so the order of building decides
 * which of two items with the same caption gets the plain name.
 */
#include "ui/app/main_menu.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>

namespace morvane::ui {

namespace {

// Name of the dynamic property set on actions and widgets that are hidden in the delivered state.
// showAllFunctions only touches objects where it is true.
const char *const kDeliveredHidden = "deliveredHidden";

// Bit flags for MenuBuilder::item and submenu, combined with |. Shown is zero, so it is the
// absence of Hidden rather than a bit of its own.
enum Flags : unsigned {
    Shown = 0,
    Hidden = 1,
    // Makes the item checkable but leaves it unchecked.
    Checkable = 2,
    // Makes the item checkable and checked as well, so Hidden | Checked gives a hidden, ticked
    // option without also passing Checkable.
    Checked = 4,
};

// Adds captioned items and submenus to one QMenu. It is copied by value for each submenu, and the
// copy starts without a radio group, so a group never reaches into a nested menu.
class MenuBuilder {
public:
    MenuBuilder(QMainWindow *window, QMenu *menu) : window_(window), menu_(menu) {}

    // Returns the new action so that callers can connect it, although here callers find items
    // later by name.
    QAction *item(const QString &caption, unsigned flags = Shown, const QKeySequence &shortcut = {})
    {
        QAction *action = menu_->addAction(caption);
        // The name must be given before any later item's uniqueName runs, because that search is
        // what detects the collision.
        action->setObjectName(uniqueName(caption));
        setDeliveredVisible(action, !(flags & Hidden));
        // Checked alone is enough to make an item checkable. For example, flags Hidden | Checked
        // give setCheckable(true) and setChecked(true).
        if (flags & (Checkable | Checked)) {
            action->setCheckable(true);
            action->setChecked(flags & Checked);
        }
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // Inside beginGroup/endGroup every item becomes checkable, even with Shown, because an
        // exclusive group needs checkable members. With exclusivity, checking a later item
        // unchecks the earlier one.
        if (group_) {
            action->setCheckable(true);
            group_->addAction(action);
        }
        return action;
    }

    // name overrides the caption-derived name. Its one use here is the Inventur submenu.
    MenuBuilder submenu(const QString &caption, unsigned flags = Shown, const QString &name = {})
    {
        QMenu *sub = menu_->addMenu(caption);
        sub->setObjectName(name.isEmpty() ? uniqueName(caption) : name);
        // The menu's own action gets the menu name plus "Action", so the menu and its entry in the
        // parent menu can be found separately. For example, "Backup" gives Backup1 and
        // Backup1Action.
        sub->menuAction()->setObjectName(sub->objectName() + QStringLiteral("Action"));
        // The Hidden flag applies to the submenu's entry, so hiding it hides the whole branch
        // while its items keep their own flags.
        setDeliveredVisible(sub->menuAction(), !(flags & Hidden));
        return MenuBuilder(window_, sub);
    }

    // Items added until endGroup() are exclusive radio items.
    void beginGroup()
    {
        // Parented to the menu, so the menu owns and deletes it. endGroup only drops the pointer.
        group_ = new QActionGroup(menu_);
        group_->setExclusive(true);
    }
    void endGroup() { group_ = nullptr; }
    // Separators get no object name, so they never take part in name collisions.
    void separator() { menu_->addSeparator(); }
    QMenu *menu() const { return menu_; }

private:
    // Searches the whole window, including menus, their items and the popup, because findChild is
    // recursive. It replaces the trailing "1" with 2, 3 and so on until the name is free. Example:
    // the popup's "Artikel duplizieren..." finds Artikelduplizieren1 already taken by the
    // Funktionen menu and becomes Artikelduplizieren2.
    QString uniqueName(const QString &caption)
    {
        const QString base = menuItemName(caption);
        QString name = base;
        for (int n = 2; window_->findChild<QObject *>(name); ++n)
            name = base.chopped(1) + QString::number(n);
        return name;
    }

    QMainWindow *window_;
    QMenu *menu_;
    QActionGroup *group_ = nullptr;
};

// Top-level menus take menuItemName directly, without the uniqueness search, so their captions are
// assumed not to collide with earlier names.
MenuBuilder topMenu(QMainWindow *window, const QString &caption, unsigned flags = Shown)
{
    QMenu *menu = window->menuBar()->addMenu(caption);
    menu->setObjectName(menuItemName(caption));
    menu->menuAction()->setObjectName(menu->objectName() + QStringLiteral("Action"));
    setDeliveredVisible(menu->menuAction(), !(flags & Hidden));
    return MenuBuilder(window, menu);
}

// The "Datei" menu. Import, export, backup, print and quit items. The Buchungen and verknüpfte
// Artikel backups, the scanner file items and most print lists start hidden.
void fileMenu(QMainWindow *w)
{
    MenuBuilder m = topMenu(w, QStringLiteral("Datei"));
    for (const char *caption : {"Importieren...", "Alle Artikel löschen und Datei importieren...", "Exportieren...",
                                "Als HTML exportieren...", "Markierte Artikel exportieren...",
                                "Automatischen CSV Export einstellen..."})
        m.item(QString::fromUtf8(caption));
    MenuBuilder backup = m.submenu(QStringLiteral("Backup"));
    backup.item(QStringLiteral("Backup der Artikel..."));
    backup.item(QStringLiteral("Backup der Artikel einladen..."));
    backup.item(QStringLiteral("Backup der Optionen..."));
    backup.item(QStringLiteral("Backup der Optionen einladen..."));
    backup.item(QStringLiteral("Backup der Buchungen..."), Hidden);
    backup.item(QStringLiteral("Backup der Buchungen einladen..."), Hidden);
    backup.item(QString::fromUtf8("Backup der verknüpften Artikel..."), Hidden);
    backup.item(QString::fromUtf8("Backup der verknüpften Artikel einladen..."), Hidden);
    backup.item(QStringLiteral("Backup der Einstellungen in der Registry..."));
    backup.item(QStringLiteral("Backup der Registry Einstellungen einladen..."));
    backup.item(QStringLiteral("Automatische Backups einstellen..."));
    backup.item(QString::fromUtf8("Artikel und Bestände aus Buchungsdatenbank rekonstruieren..."), Hidden);
    m.separator();
    m.item(QStringLiteral("Textdatei vom Barcode Scanner einlesen..."), Hidden);
    m.item(QStringLiteral("Format der Barcode Scanner Datei einstellen..."), Hidden);
    m.item(QString::fromUtf8("Mehrere Barcodes vom Scanner per Tastatureingabe übertragen..."), Hidden);
    m.item(QString::fromUtf8("Alle Bestände auf 0 setzen"));
    m.separator();
    m.item(QStringLiteral("Drucken"));
    m.item(QString::fromUtf8("Artikel auswählen und drucken..."));
    for (const char *caption : {"Protokoll drucken", "Bestellliste drucken", "Bestellliste für eine Kategorie drucken",
                                "Buchungen drucken", "Zugänge/Abgänge drucken..."})
        m.item(QString::fromUtf8(caption), Hidden);
    m.item(QStringLiteral("Drucker einrichten"));
    m.item(QString::fromUtf8("Schriftart für den Druck..."));
    m.separator();
    m.item(QStringLiteral("Beenden"));
    m.item(QStringLiteral("Beenden ohne automatischen Export"));
}

// The "Einstellungen" menu. Checkable options and two radio groups control booking behaviour, with
// most options hidden until all functions are shown. Some defaults are set by name after creation,
// because the loops create them unchecked.
void settingsMenu(QMainWindow *w)
{
    MenuBuilder m = topMenu(w, QStringLiteral("Einstellungen"));
    m.item(QStringLiteral("Email Einstellungen..."), Hidden);
    m.item(QStringLiteral("Bestelltext einstellen..."), Hidden);
    MenuBuilder columns = m.submenu(QStringLiteral("Spalten"));
    columns.item(QStringLiteral("Spalten umsortieren..."));
    columns.item(QStringLiteral("Spalten umbennen..."));
    columns.item(QStringLiteral("Spalten ausblenden..."));
    columns.item(QStringLiteral("Spalten unter \"Artikel bearbeiten\" ausblenden..."));
    columns.item(QString::fromUtf8("Inhalt der 1. freien Spalte für neue Artikel voreinstellen..."));

    MenuBuilder after = m.submenu(QStringLiteral("Nach dem Buchen"), Hidden);
    for (const char *caption : {"Chargennummer beim Zubuchen aus Datum und Artikelnummer erzeugen",
                                "Chargennummer beim Wegbuchen aus Datum und Artikelnummer erzeugen",
                                "Haltbarkeitsdatum beim Zubuchen aus Datum und Haltbarkeit berechnen",
                                "Haltbarkeitsdatum beim Wegbuchen aus Datum und Haltbarkeit berechnen"})
        after.item(QString::fromUtf8(caption), Checkable);
    after.separator();
    // Exclusive choice of what happens to the quantity after a booking. "Menge belassen" is the
    // default.
    after.beginGroup();
    after.item(QStringLiteral("Menge belassen"), Checked);
    after.item(QStringLiteral("Menge auf 0 voreinstellen und so neue Mengeneingabe erzwingen"));
    after.item(QStringLiteral("Menge auf 1 zurücksetzen"));
    after.item(QStringLiteral("Menge auf 1 zurücksetzen und Menge verringern aktivieren"));
    after.endGroup();
    MenuBuilder prompts = m.submenu(QStringLiteral("Beim Buchen einzugeben"), Hidden);
    for (const char *caption : {"Kunde", "Kostenstelle", "Seriennummer", "Chargennummer", "Lieferdatum", "Preis",
                                "Lieferscheinnummer", "Freitext", "Palettennummer", "Stellplatz"}) {
        // Each prompt field gets two items, for issue and receipt. Example: "Preis" gives "Preis
        // beim Abbuchen eingeben" and "Preis beim Zubuchen eingeben", named
        // Preisbeimabbucheneingeben1 and Preisbeimzubucheneingeben1 (umlaut-free, so nothing is
        // dropped).
        prompts.item(QString::fromUtf8(caption) + QStringLiteral(" beim Abbuchen eingeben"), Checkable);
        prompts.item(QString::fromUtf8(caption) + QStringLiteral(" beim Zubuchen eingeben"), Checkable);
    }
    prompts.item(QStringLiteral("Menge nach dem Scannen des Barcodes eingeben"), Checkable);
    prompts.separator();
    prompts.item(QStringLiteral("Reihenfolge der Abfragen festlegen..."));
    prompts.item(QStringLiteral("Reihenfolge der Abfragen auf Voreinstellung setzen..."));
    for (const char *caption : {"Keine Warnung beim Unterschreiten der Mindestmenge",
                                "Beim Abbuchen automatisch Barcode Etikett drucken",
                                "Zeige Barcode Konfigurationsfenster beim automatischen Barcode Drucken",
                                "Mengeneingabe nur in ganzen Stück möglich", "Bestand kann nicht unter 0 fallen",
                                "Bestand kann nicht über 1 gehen", "Letzten Kunden in die erste freie Spalte eintragen",
                                "Bei Bestand 0 automatisch zubuchen, bei Bestand 1 abbuchen",
                                "Direkt im \"Artikel bearbeiten\" Fenster buchen können",
                                "EK Preise und VK Preise mit 3 Nachkommastellen"})
        m.item(QString::fromUtf8(caption), Hidden | Checkable);
    // Looks the item up by the name menuItemName gives its caption, so the caption here must match
    // the one in the loop exactly. It is the one default-on item of that loop.
    w->findChild<QAction *>(menuItemName(QString::fromUtf8("Direkt im \"Artikel bearbeiten\" Fenster buchen können")))
        ->setChecked(true);
    // Hidden | Checked, so it is hidden but already ticked, unlike the Hidden | Checkable items
    // above.
    m.item(QStringLiteral("Suchergebnisfenster anzeigen, nicht nur zum 1. Treffer springen"), Hidden | Checked);
    m.item(QStringLiteral("Deutsches Datums und Zahlenformat immer verwenden (System Einstellungen gelten nicht)"),
           Hidden | Checkable);
    m.item(QStringLiteral("CSV Format konfigurieren (Trennzeichen einstellen usw.)..."));

    MenuBuilder places = m.submenu(QString::fromUtf8("Lagerplätze"), Hidden);
    places.item(QString::fromUtf8("Keinen freien Text als Lagerplatz erlauben"), Checkable);
    places.item(QString::fromUtf8("Vorgegebene Lagerplätze..."));

    MenuBuilder extended = m.submenu(QStringLiteral("Erweitert"), Hidden);
    extended.item(QString::fromUtf8("Mehrfachauswahl fürs Löschen und Drucken erlauben"), Checked);
    extended.item(QStringLiteral("Zeile rot hinterlegen, wenn letzte Buchung mehr als 30 Tage her ist"), Checkable);
    extended.item(QStringLiteral("Anzahl der Tage einstellen, bis die Zeile rot hinterlegt wird..."));
    extended.item(QStringLiteral("Farbe nicht als Hintergrundfarbe, sondern als Ampel-Icon"), Checkable);
    extended.item(QStringLiteral("Bei Ampel Icons: Zeile rot hinterlegen, wenn Mindestbestand unterschritten"),
                  Checkable);
    extended.item(QStringLiteral("Automatisch nach X Minuten abmelden"), Checkable);
    extended.item(QStringLiteral("Minutenanzahl zum Abmelden einstellen..."));
    extended.item(QStringLiteral("Kassenfenster soll immer im Vordergrund bleiben"), Checkable);
    extended.item(QStringLiteral("Hinterlegte Verkaufspreise sind Netto Preise"), Checkable);
    extended.item(QStringLiteral("Kassenbon Einstellungen..."), Hidden);
    // Exclusive choice of which bookings set the date of the last booking. The default is issues
    // only.
    extended.beginGroup();
    extended.item(QStringLiteral("Datum der letzten Buchung nur beim Abbuchen setzen"), Checked);
    extended.item(QStringLiteral("Datum der letzten Buchung nur beim Zubuchen setzen"));
    extended.item(QStringLiteral("Datum der letzten Buchung beim Zubuchen und Abbuchen setzen"));
    extended.endGroup();
    extended.item(QStringLiteral("Auch die Zeit der letzten Buchung speichern"), Checked);

    MenuBuilder look = m.submenu(QString::fromUtf8("Aussehen der Programmoberfläche"));
    // One radio item per style name. "Windows", the first entry of styleNames, is the checked
    // default.
    look.beginGroup();
    for (const QString &style : styleNames())
        look.item(style, style == QLatin1String("Windows") ? Checked : Shown);
    look.endGroup();

    MenuBuilder protocol = m.submenu(QStringLiteral("Protokoll"), Hidden);
    // Five items, "Freie Spalte 1" to "Freie Spalte 5", one per free column.
    for (int i = 1; i <= 5; ++i)
        protocol.item(QString::fromUtf8("Freie Spalte %1 im Protokoll aufführen").arg(i), Checkable);

    for (const char *caption : {"Tastatureingaben fürs Buchen auch akzeptieren, wenn die Artikelliste aktiv ist",
                                "Für Bestellung die interne Artikelnummer verwenden, wenn keine Lieferanten Artikelnummer",
                                "Beim Unterschreiten der Mindestmenge Bestell Email aufrufen",
                                "EK-Preis nicht in Bestellemail aufführen",
                                "Bestellliste mit Hersteller statt Lieferant drucken",
                                "Kunde nur einmal eingeben für alle Buchungen einer Textdatei",
                                "Kostenstelle nur einmal eingeben für alle Buchungen einer Textdatei",
                                "Lieferanten Artikelnummer soll auch eine Buchung auslösen"})
        m.item(QString::fromUtf8(caption), Hidden | Checkable);
    // Looked up by name like the item above. These three of the preceding loop start checked while
    // staying hidden.
    for (const char *caption : {"Tastatureingaben fürs Buchen auch akzeptieren, wenn die Artikelliste aktiv ist",
                                "Kunde nur einmal eingeben für alle Buchungen einer Textdatei",
                                "Kostenstelle nur einmal eingeben für alle Buchungen einer Textdatei"})
        w->findChild<QAction *>(menuItemName(QString::fromUtf8(caption)))->setChecked(true);
}

// The "Barcodes" menu. It holds the exclusive scan-action group (issue by default), scanner input
// options, the exclusive choice of a default barcode for new articles, and automatic article
// numbering.
void barcodeMenu(QMainWindow *w)
{
    MenuBuilder m = topMenu(w, QStringLiteral("Barcodes"));
    MenuBuilder scanning = m.submenu(QStringLiteral("Beim Barcode Scannen"), Hidden);
    scanning.beginGroup();
    scanning.item(QStringLiteral("Beim Barcode Scannen den Artikel Abbuchen"), Checked);
    scanning.item(QStringLiteral("Beim Barcode Scannen nicht sofort abbuchen, sondern Zeile markieren"));
    scanning.item(QStringLiteral("Beim Barcode Scannen die Maske Artikel bearbeiten aufrufen"));
    scanning.item(QStringLiteral("Beim Barcode Scannen Bestellemail lossenden "));
    scanning.item(QStringLiteral("Barcode Scannen Feld soll als Suchfeld benutzt werden"));
    scanning.item(QStringLiteral("Stellplatz einscannen"));
    scanning.endGroup();
    for (const char *caption : {"Leertaste nicht zum Abschluss der Eingabe verwenden",
                                "Leertaste am Ende des Bacodes ignorieren",
                                "Wenn Barcode nicht existiert keinen neuen Artikel anlegen"})
        m.item(QString::fromUtf8(caption), Hidden | Checkable);
    m.item(QStringLiteral("Menge beim Barcode nach einem Komma mit übergeben"), Checked);
    m.item(QString::fromUtf8("Der erste Barcode soll die Menge verringern, der 2. Barcode erhöhen"), Hidden | Checkable);
    m.item(QStringLiteral("Einstellungen zum 2. Barcode..."), Hidden);
    m.item(QString::fromUtf8("Barcodes hinterlegen, die zwischen Menge erhöhen und verringern umschalten ohne Buchung..."),
           Hidden);
    m.item(QStringLiteral("Dialog mehrere Barcodes scannen aktivieren"), Hidden | Checkable);
    m.separator();
    // This group sits directly in the top menu, so it ends before the following checkable items.
    // Those stay independent.
    m.beginGroup();
    m.item(QStringLiteral("Barcode beim Artikel Erstellen nicht vorausfüllen"), Checked);
    m.item(QStringLiteral("Freien EAN8 Barcode beim Erstellen eines Artikels vergeben"));
    m.item(QStringLiteral("Freien EAN13 Barcode beim Erstellen eines Artikels vergeben"));
    m.endGroup();
    m.separator();
    m.item(QStringLiteral("Artikelnummer beim Erstellen eines Artikels automatisch vergeben"), Checkable);
    m.item(QStringLiteral("Artikelnummer beim Duplizieren eines Artikels automatisch vergeben"), Checkable);
    m.item(QStringLiteral("Artikelnummer beim Importieren eines Artikels automatisch vergeben"), Checkable);
}

// The "Admin" menu. It holds the administrator menu, the "Alle Funktionen anzeigen" toggle, and
// login and logout.
void adminMenu(QMainWindow *w)
{
    MenuBuilder m = topMenu(w, QStringLiteral("Admin"));
    m.item(QString::fromUtf8("Administrator Menü..."));
    m.item(QStringLiteral("Alle Funktionen anzeigen"), Checkable);
    m.item(QString::fromUtf8("Einloggen, um alle Funktionen nutzen zu können..."));
    m.item(QStringLiteral("Ausloggen"));
}

// The "Funktionen" menu. It holds barcode printing (F6), delivery note and invoice printing (F3,
// F4), batch, stock place, stocktaking, journal and VAT functions, and user management. Many items
// start hidden.
void functionsMenu(QMainWindow *w)
{
    MenuBuilder m = topMenu(w, QStringLiteral("Funktionen"));
    m.item(QStringLiteral("Barcode drucken"), Shown, QKeySequence(Qt::Key_F6));
    MenuBuilder special = m.submenu(QStringLiteral("Speziellen Eintrag als Barcode drucken"));
    special.item(QStringLiteral("Artikelnummer als Barcode drucken..."));
    special.item(QStringLiteral("Lieferanten Artikelnummer als Barcode drucken..."));
    special.item(QStringLiteral("Barcode 2 drucken..."));
    m.item(QStringLiteral("Verschiedene Barcodes drucken..."));
    m.separator();
    for (const char *caption : {"Bestellvorschläge...", "Bestellungen ansehen..."})
        m.item(QString::fromUtf8(caption), Hidden);
    m.item(QStringLiteral("Lieferscheine erfassen..."), Hidden);
    m.item(QStringLiteral("Wareneingang erfassen..."), Hidden);
    m.item(QStringLiteral("Lieferschein drucken..."), Shown, QKeySequence(Qt::Key_F3));
    m.item(QStringLiteral("Rechnung/Angebot/Lieferschein drucken..."), Shown, QKeySequence(Qt::Key_F4));
    m.item(QStringLiteral("Packliste drucken..."), Hidden);
    m.separator();
    for (const char *caption : {"Chargennummer erzeugen", "Menge aller Chargen des Artikels anzeigen...",
                                "Gesamtmengen aller Chargen in die 5. freie Spalte eintragen...",
                                "Haltbarkeitsdatum berechnen", "Haltbarkeitsdaten überprüfen..."})
        m.item(QString::fromUtf8(caption), Hidden);
    for (const char *caption : {"Lagerplätze anzeigen...", "Buchungen aus CSV Datei importieren und ausführen...",
                                "Verbrauch berechnen...", "Doppelte Artikel suchen...",
                                "Doppelte Lieferanten Artikelnummern suchen...",
                                "Alle Artikel mit Menge und Mindestbestand 0 löschen..."})
        m.item(QString::fromUtf8(caption), Hidden);
    // Its own name, so that the item "Inventur..." keeps the name Inventur1.
    MenuBuilder count = m.submenu(QStringLiteral("Inventur"), Hidden, QStringLiteral("InventurMenu1"));
    count.item(QStringLiteral("Inventur..."));
    count.item(QStringLiteral("Inventur nur eines Lagerplatzes..."));
    for (const char *caption : {"Tagesgewinnermittlung...", "Verkauf/Kasse..."})
        m.item(QString::fromUtf8(caption), Hidden);
    MenuBuilder places = m.submenu(QStringLiteral("Lagerplatz/Stellplatz Belegung"), Hidden);
    for (const char *caption : {"Lagerplatz Belegung...", "Stellplatz Belegung...", "Artikel auf anderen Stellplatz buchen"})
        places.item(QString::fromUtf8(caption));
    MenuBuilder twice = m.submenu(QStringLiteral("Auf doppelte Belegung überprüfen"), Hidden);
    for (const char *caption : {"Lagerplätze auf doppelte Belegung überprüfen...",
                                "Artikelbezeichnung auf doppelte Belegung überprüfen...",
                                "Lieferantenartikelnummern auf doppelte Belegung überprüfen..."})
        twice.item(QString::fromUtf8(caption));
    m.separator();
    m.item(QStringLiteral("Artikel duplizieren..."));
    m.item(QStringLiteral("Zeige Bild..."));
    m.item(QStringLiteral("MwSt. Satz voreinstellen..."));
    m.item(QString::fromUtf8("MwSt für alle Artikel setzen..."));
    m.separator();
    m.item(QStringLiteral("Buchungen ansehen..."));
    for (const char *caption : {"Alle Buchungen des gewählten Artikels zeigen...",
                                "Bestellungen eines Kunden auflisten...",
                                "Verbrauch des gewählten Artikels in den letzten 30 Tagen...",
                                "Verbrauch aller Artikel in den letzten xx Tagen in die x. freie Spalte eintragen...",
                                "Durchschnittlichen EK Preis aus den beim Buchen eingegebenden EK Preisen ermitteln...",
                                "Durchschnittlichen EK Preis ermitteln, Abbuchungen ignorieren...",
                                "Kunden mit den meisten Buchungen auflisten..."})
        m.item(QString::fromUtf8(caption), Hidden);
    m.item(QStringLiteral("Benutzer verwalten"));
    m.item(QString::fromUtf8("Artikel verknüpfen (Präsentkörbe...)"), Hidden);
}

// Builds the remaining top menus in menu-bar order: calculations (hidden), customers, suppliers
// (hidden), warehouses (hidden), language, the two search actions, and help.
void remainingMenus(QMainWindow *w)
{
    MenuBuilder calc = topMenu(w, QStringLiteral("Berechnungen"), Hidden);
    for (const char *caption : {"Produkt aus zwei Spalten bilden...", "Gesamtsumme aus einer Spalte bilden...",
                                "Gesamtmenge aller markierten Artikel berechnen...",
                                "Werte (z.B. Menge) von Artikeln mit gleichem Wert in einer Spalte (z.B. "
                                "Artikelnummer) addieren...",
                                "Wert des Bestandes anzeigen...", "Verkaufswert aller Waren berechnen...",
                                "Preise der markierten Artikel anpassen..."})
        calc.item(QString::fromUtf8(caption));
    for (const char *caption : {"Mögliche Mengen der Sets (verknüpfte Artikel) aus vorhandenen Bestandteilen errechnen...",
                                "Palette finden...", "Belegung der Stellplätze berechnen...",
                                "Belegung der Paletten berechnen...",
                                "Paletten zu den Artikeln berechnen (markiere aktuellen Artikel)..."})
        calc.item(QString::fromUtf8(caption));

    MenuBuilder customers = topMenu(w, QStringLiteral("Kunden"));
    customers.item(QStringLiteral("Kundenverwaltung..."));

    MenuBuilder suppliers = topMenu(w, QStringLiteral("Lieferanten"), Hidden);
    suppliers.item(QStringLiteral("Lieferantenverwaltung..."));
    suppliers.item(QString::fromUtf8("Spalte mit Lieferantennamen füllen..."));

    // 20 warehouse items form an exclusive group with "Didur 1" checked. The main window's
    // FindALagerNr reads which one is checked. Names follow the caption digits, so "Didur 3" is
    // Didur31.
    MenuBuilder warehouses = topMenu(w, QStringLiteral("Didur"), Hidden);
    warehouses.beginGroup();
    for (int i = 1; i <= 20; ++i)
        warehouses.item(QStringLiteral("Didur %1").arg(i), i == 1 ? Checked : Shown);
    warehouses.endGroup();
    warehouses.item(QStringLiteral("Didur umbenennen..."));
    warehouses.item(QStringLiteral("Kopie der markierten Artikels in einem anderen Didur erstellen..."));
    // The transfer targets repeat the captions "Didur 1" to "Didur 20" outside any group. Their
    // derived names collide with the warehouse items and take numbered suffixes from uniqueName.
    MenuBuilder transfer = warehouses.submenu(QStringLiteral("Artikel umbuchen zwischen diesem Didur und Didur"));
    for (int i = 1; i <= 20; ++i)
        transfer.item(QStringLiteral("Didur %1").arg(i));

    MenuBuilder language = topMenu(w, QStringLiteral("Sprache"));
    language.beginGroup();
    for (const char *caption : {"Deutsch", "English", "Nederlands", "Norsk", "Svenska", "Italiano", "Français",
                                "Espagnole", "Portugues", "Polski"})
        language.item(QString::fromUtf8(caption), QLatin1String(caption) == QLatin1String("Deutsch") ? Checked : Shown);
    language.endGroup();
    language.separator();
    language.item(QString::fromUtf8("Übersetzen..."));

    // Direct menu-bar actions rather than menus, with fixed names. "Suche" opens the search on
    // Ctrl+F.
    QAction *search = w->menuBar()->addAction(QStringLiteral("Suche"));
    search->setObjectName(QStringLiteral("Suche1"));
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction *again = w->menuBar()->addAction(QStringLiteral("Weitersuchen"));
    again->setObjectName(QStringLiteral("Weitersuchen1"));
    // "Weitersuchen" starts hidden in the delivered state, so showAllFunctions can reveal it.
    setDeliveredVisible(again, false);

    MenuBuilder help = topMenu(w, QStringLiteral("Hilfe"));
    help.item(QStringLiteral("Bedienungsanleitung als PDF Datei..."));
    help.item(QString::fromUtf8("Über das Programm..."));
}

}  // namespace

// Records the delivered state as a property and also applies it at once. Objects that are neither
// actions nor widgets only get the property.
void setDeliveredVisible(QObject *object, bool visible)
{
    object->setProperty(kDeliveredHidden, !visible);
    if (auto *action = qobject_cast<QAction *>(object))
        action->setVisible(visible);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setVisible(visible);
}

// With show true, every object marked hidden in the delivered state becomes visible. With false,
// those same objects are hidden again. Unmarked objects are never touched, so items shown from the
// start stay visible either way.
void showAllFunctions(QWidget *window, bool show)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->property(kDeliveredHidden).toBool())
            action->setVisible(show);
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->property(kDeliveredHidden).toBool())
            widget->setVisible(show);
}

// Keeps only ASCII letters and digits, then appends '1'. Umlauts, spaces and punctuation are
// dropped. Example: "Übersetzen..." gives bersetzen1 and "Didur 3" gives Didur31. Captions that
// differ only in dropped characters give the same base name.
QString menuItemName(const QString &caption)
{
    QString name;
    for (QChar c : caption) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
    }
    return name + u'1';
}

// Built once on first call and shared. The order is the order of the style radio items, and the
// first entry is the default.
const QStringList &styleNames()
{
    static const QStringList names = {
        QStringLiteral("Windows"), QStringLiteral("Amakrits"), QStringLiteral("Amethyst Kamri"),
        QStringLiteral("Aqua Graphite"), QStringLiteral("Aqua Light Slate"), QStringLiteral("Auric"),
        QStringLiteral("Carbon"), QStringLiteral("Charcoal Dark Slate"), QStringLiteral("Cobalt XEMedia"),
        QStringLiteral("Cyan Dusk"), QStringLiteral("Cyan Night"), QStringLiteral("Emerald Light Slate"),
        QStringLiteral("Golden Graphite"), QStringLiteral("Iceberg Classico"), QStringLiteral("Lavender Classico"),
        QStringLiteral("Metro Black"), QStringLiteral("Metro Blue"), QStringLiteral("Metro Green"),
        QStringLiteral("Sapphire Kamri"), QStringLiteral("Slate Classico"), QStringLiteral("Smokey Quartz Kamri"),
        QStringLiteral("Turquoise Gray")};
    return names;
}

// The call order fixes the order of menus in the menu bar. It also decides which duplicate caption
// keeps the plain name and which gets a numbered one.
void buildMainMenu(QMainWindow *window)
{
    fileMenu(window);
    settingsMenu(window);
    barcodeMenu(window);
    adminMenu(window);
    functionsMenu(window);
    remainingMenus(window);
}

// The popup is parented to the window, which owns it. Its names are made unique against everything
// already in the window, so items whose captions also appear in the built main menu end in 2. The
// caller shows it.
QMenu *buildArticlePopupMenu(QMainWindow *window)
{
    auto *popup = new QMenu(window);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    MenuBuilder m(window, popup);
    m.item(QStringLiteral("Barcode drucken..."));
    m.item(QStringLiteral("Barcode 2 drucken..."));
    m.item(QStringLiteral("Artikelnummer als Barcode drucken..."));
    m.item(QStringLiteral("Lieferanten Artikelnummer als Barcode drucken..."));
    m.separator();
    m.item(QStringLiteral("Artikel duplizieren..."));
    m.item(QStringLiteral("Zeige Bild..."));
    m.item(QString::fromUtf8("Öffne Link..."));
    // Only "Chargennr. erzeugen" and the loop below start hidden, so the barcode, duplicate, image
    // and link items are always shown.
    m.item(QStringLiteral("Chargennr. erzeugen"), Hidden);
    for (const char *caption : {"Chargen anzeigen...", "Alle Buchungen des gewählten Artikels zeigen...", "Lagerplätze des Artikels...",
                                "Lieferant anzeigen...", "Artikel bestellen...", "In anderes Didur umbuchen...",
                                "Auf anderen Lagerplatz umbuchen...", "Artikel auf anderen Stellplatz buchen",
                                "Zeige Lagerplatz und Stellplätze..."})
        m.item(QString::fromUtf8(caption), Hidden);
    return popup;
}

}  // namespace morvane::ui
