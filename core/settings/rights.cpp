/*
 * Turns the administrator's switches, the current user's right flags, the read-only flag and the
 * administrator login into yes/no answers, and those into enable and show instructions for the
 * main window. Rights keeps references to an Options and a Session, so it must not outlive them.
 * GrayOutFunctions builds one Rights, records each decision as a GrayOutItem plus two flags, and
 * leaves applying them to the caller.
 */
#include "core/settings/rights.h"

namespace morvane::settings {

void Session::clearUser()
{
    // Resetting the flags to allRights means a workstation without a logged-in user is limited
    // only by the administrator's switches.
    aktuser = 0;
    userName.clear();
    aktusercheck = allRights();
    aktusercannotwrite = false;
}

bool Rights::mayChange(int right) const
{
    // The administrator login overrides even a switch that is off. For anyone else all three
    // conditions must hold: switch on, right on, but a read-only user still gets false.
    return (adminSwitch(right) && session_.right(right) && !session_.aktusercannotwrite) || session_.isloggedin;
}

bool Rights::mayUse(int right) const
{
    // Differs from mayChange only by ignoring the read-only flag, so a read-only user may still
    // export or make backups.
    return (adminSwitch(right) && session_.right(right)) || session_.isloggedin;
}

bool Rights::purchasePricesVisible(bool ekHiddenInDialog) const
{
    // Here the administrator login does not override the switch or the dialog flag: with either of
    // them set against prices, even the administrator sees none.
    return !ekHiddenInDialog && adminSwitch(RightEkPreiseSichtbar)
           && (session_.right(RightEkPreiseSichtbar) || session_.isloggedin);
}

bool Rights::mayReplaceAllByImport() const
{
    // A user who may delete and import but lacks the export right gets false.
    return session_.isloggedin
           || (mayChange(RightExport) && mayChange(RightImport) && mayChange(RightLoeschen));
}

GrayOut GrayOutFunctions(const Options &options, const Session &session, bool ekHiddenInDialog)
{
    const Rights r(options, session);
    using T = GrayOutItem::Target;
    using E = GrayOutItem::Effect;
    GrayOut g;
    // Items are appended in call order, so the list always has the same order and length.
    auto add = [&g](T target, const char *name, E effect, bool on) {
        g.items.push_back({target, QString::fromUtf8(name), effect, on});
    };

    add(T::Button, "DelBtn", E::Enable, r.mayChange(RightLoeschen));
    add(T::MenuItem, "Alle Artikel mit Menge und Mindestbestand 0 löschen...", E::Enable, r.mayChange(RightLoeschen));
    add(T::Button, "NewArtikelBtn", E::Enable, r.mayChange(RightHinzufuegen));
    add(T::MenuItem, "Artikel duplizieren...", E::Enable, r.mayChange(RightHinzufuegen));
    add(T::Button, "EditArtikelBtn", E::Enable, r.mayChange(RightBearbeiten));
    // In-place renaming follows the same edit right as the edit button.
    g.inPlaceNameEditing = r.mayChange(RightBearbeiten);
    add(T::MenuItem, "Importieren...", E::Enable, r.mayChange(RightImport));
    add(T::MenuItem, "Alle Artikel löschen und Datei importieren...", E::Enable, r.mayReplaceAllByImport());
    add(T::MenuItem, "Exportieren...", E::Enable, r.mayUse(RightExport));
    add(T::MenuItem, "Backup der Artikel...", E::Enable, r.mayUse(RightBackupAnlegen));
    add(T::MenuItem, "Backup der Optionen...", E::Enable, r.mayUse(RightBackupAnlegen));
    add(T::MenuItem, "Backup der Artikel einladen...", E::Enable, r.mayChange(RightBackupZurueckspielen));
    add(T::MenuItem, "Backup der Optionen einladen...", E::Enable, r.mayChange(RightBackupZurueckspielen));
    add(T::MenuItem, "Alle Bestände auf 0 setzen", E::Enable, r.mayChange(RightBestaendeAufNull));
    g.showPurchasePrice = r.purchasePricesVisible(ekHiddenInDialog);

    // Top menus go through menuVisible, so a read-only user loses them as well.
    add(T::TopMenu, "Datei", E::Show, r.menuVisible(RightDateiMenu));
    // The print button shares the file menu's right.
    add(T::Button, "PrintBtn", E::Enable, r.menuVisible(RightDateiMenu));
    add(T::TopMenu, "Einstellungen", E::Show, r.menuVisible(RightEinstellungenMenu));
    add(T::TopMenu, "Barcodes", E::Show, r.menuVisible(RightBarcodesMenu));
    add(T::TopMenu, "Funktionen", E::Show, r.menuVisible(RightFunktionenMenu));
    add(T::TopMenu, "Kunden", E::Show, r.menuVisible(RightKundenMenu));
    add(T::TopMenu, "Sprache", E::Show, r.menuVisible(RightSpracheMenu));
    add(T::TopMenu, "Suche", E::Show, r.menuVisible(RightSuchenMenu));
    add(T::TopMenu, "Hilfe", E::Show, r.menuVisible(RightHilfeMenu));
    return g;
}

}  // namespace morvane::settings
