/*
 * Makes the program's single instance of each listed dialog at start and records it under the
 * class name the table gives it. createAll first gathers the dialogs already living under the main
 * window. It then walks the table in order: a maker builds a new dialog, whose own child dialogs
 * join the gathered set for later entries, and an entry without a maker takes the gathered dialog
 * of its class. Each dialog found is stored, appended to the made list and passed to
 * WindowStateStorage::keepState.
 */
#include "ui/app/window_registry.h"

#include "ui/app/about_box.h"
#include "ui/app/admin_form.h"
#include "ui/app/main_form.h"
#include "ui/app/window_state.h"
#include "ui/articles/sort_spalte_form.h"
#include "ui/articles/spalten_ausblenden_form.h"
#include "ui/articles/spalten_umbenennen_form.h"
#include "ui/base/number_setting_form.h"
#include "ui/i18n/translate_form.h"
#include "ui/printing/drucken_form.h"
#include "ui/printing/label_actions.h"
#include "ui/printing/print_settings_forms.h"
#include "ui/printing/verschiedene_barcodes_form.h"

#include <QDialog>

namespace morvane::ui {

namespace {

// Everything after the last colon is kept, so "morvane::ui::TAboutBox" becomes "TAboutBox". A name
// without a colon stays whole, because lastIndexOf gives -1 and mid(0) returns the full string.
QString plainClassName(const QObject *object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

}  // namespace

// The table is a function-local static, so the returned span stays valid for the whole run. An
// entry without a maker can only find a dialog that was under the main window from the start or
// was made by an entry above it.
std::span<const WindowRegistry::Entry> WindowRegistry::entries()
{
    // To add a window: made by its owner as a child of the main window, it
    // needs nothing here but its line; made here, its line gets a maker.
    static const Entry list[] = {
        {"TAdminForm", [](TMainForm &f) -> QDialog * { return new TAdminForm(f.workspace(), &f); }},
        {"TNeuerArtikelForm", nullptr},
        {"TDruckenForm", [](TMainForm &f) -> QDialog * { return f.labelActions()->DruckenForm(); }},
        {"TemailsendenForm", nullptr},
        {"TEmailConfigForm", nullptr},
        {"TBestellTextForm", nullptr},
        {"TAdminPassForm", nullptr},
        {"TIndividuellDruckenForm", nullptr},
        {"TBuchungenForm", nullptr},
        {"TBuchungForm", nullptr},
        {"TBenutzerForm", nullptr},
        {"TBenutzerVerwaltungForm", nullptr},
        {"TVerschiedeneBarcodesForm",
         [](TMainForm &f) -> QDialog * { return f.labelActions()->VerschiedeneBarcodesForm(); }},
        {"TTranslateForm", [](TMainForm &f) -> QDialog * { return new TTranslateForm(f.workspace(), &f); }},
        {"TSearchForm", nullptr},
        {"TWertdesBestandesForm", nullptr},
        {"TVerknForm", nullptr},
        {"TSortSpalteForm", [](TMainForm &f) -> QDialog * { return new TSortSpalteForm(&f); }},
        {"TKundeForm", nullptr},
        {"TSpaltenUmbenennenForm", [](TMainForm &f) -> QDialog * { return new TSpaltenUmbenennenForm(f.workspace(), &f); }},
        {"TZeigeBildForm", nullptr},
        {"TZusatzTexteForm", nullptr},
        {"TZusatzBilderForm", nullptr},
        {"TInventurForm", nullptr},
        {"TTagesGewinnForm", nullptr},
        {"TChooseKatForm", nullptr},
        {"TKasseForm", nullptr},
        {"TKassenbestandForm", nullptr},
        {"TBezahlterBetragEd", nullptr},
        {"TWechselGeldForm", nullptr},
        {"TPrintBonForm", nullptr},
        {"TKassenbonForm", nullptr},
        {"TArtikeleingebenForm", nullptr},
        {"TMwstDefaultForm", nullptr},
        {"TRabattForm", nullptr},
        {"TAboutBox", [](TMainForm &f) -> QDialog * { return new TAboutBox(&f); }},
        {"TEinloggenForm", nullptr},
        {"TAutoExportForm", nullptr},
        {"TKostenstelleForm", nullptr},
        {"TFreierBarcodeForm", nullptr},
        {"TSpaltenVoreinstellenForm", nullptr},
        {"TSeriennummerform", nullptr},
        {"TVerbrauchForm", nullptr},
        {"TLieferscheineForm", nullptr},
        {"TProduktBerechnenForm", nullptr},
        {"TSummeForm", nullptr},
        {"TSuchErgebnisseForm", nullptr},
        {"TImportBookingsForm", nullptr},
        {"TPrintPreviewForm", nullptr},
        {"TLagerplaetzeForm", nullptr},
        {"TSpaltenAusblendenForm", [](TMainForm &f) -> QDialog * { return new TSpaltenAusblendenForm(&f); }},
        {"TZusatzTexte2Form", nullptr},
        {"TZusatzBarcodeForm", nullptr},
        {"TAuswahlDruckenForm", nullptr},
        {"TLieferscheinDruckenForm", nullptr},
        {"TLieferDruckForm", nullptr},
        {"TSelectArtikelForm", nullptr},
        {"TAutoBackupForm", nullptr},
        {"TBarcodePreviewForm", nullptr},
        {"TBuchPrintPreForm", nullptr},
        {"TLieferdatumForm", nullptr},
        {"TBarcodeFormatForm", nullptr},
        {"TMehrereBarcodesForm", nullptr},
        {"TDoppelteArtikelForm", nullptr},
        {"TDoppelteLieferantenArtikelnummernForm", nullptr},
        {"TProtokollDruckenForm", nullptr},
        {"TNewArtForm", nullptr},
        {"TRechnungsForm", nullptr},
        {"THaltBarPruefForm", nullptr},
        {"THaltBarShowForm", nullptr},
        {"TPreisEingebenForm", nullptr},
        {"TPrintOrderListForm", nullptr},
        {"TFreitextForm", nullptr},
        {"TLieferscheinNummerForm", nullptr},
        {"TAusblendenForm", nullptr},
        {"TZugangForm", nullptr},
        {"TMengeForm", nullptr},
        {"TCSVFormatForm", nullptr},
        {"TChargenForm", nullptr},
        {"TAnzahlderTageForm", [](TMainForm &f) -> QDialog * { return new TAnzahlderTageForm(&f); }},
        {"TBesteKundenForm", nullptr},
        {"TPalettennummerForm", nullptr},
        {"TStellPlatzForm", nullptr},
        {"TStellPlaetzeForm", nullptr},
        {"TKommandoForm", nullptr},
        {"TPicSizeForm", nullptr},
        {"TBarcodeSettingsForm", nullptr},
        {"TBarCodeSettings2Form", nullptr},
        {"TDruckeForm", nullptr},
        {"TFeldLangeForm", nullptr},
        {"TSortFeldForm", nullptr},
        {"TKundenForm", nullptr},
        {"TNeueFelderForm", nullptr},
        {"TSpaltenBreiteForm", nullptr},
        {"TSpaltenBreite2Form", nullptr},
        {"TDruckRandForm", [](TMainForm &f) -> QDialog * { return new TDruckRandForm(f.workspace().translator, &f); }},
        {"TBuchSpaltenAusblendenForm", nullptr},
        {"TZweiterBarcodeForm", nullptr},
        {"TLagerPlatzForm", nullptr},
        {"TLagerUmbennenForm", nullptr},
        {"TWareneingangForm", nullptr},
        {"TStellplaetzezeigenForm", nullptr},
        {"TPacklisteForm", nullptr},
        {"TPrintPackliistForm", nullptr},
        {"TSpezielleBarcodesForm", nullptr},
        {"TLagerplatzwahlForm", nullptr},
        {"TStellPlatzBelForm", nullptr},
        {"TWordVorlageForm", nullptr},
        {"TLieferantenForm", nullptr},
        {"TSelectLieferForm", nullptr},
        {"TVorgLagerplatzForm", nullptr},
        {"TPreisaendernForm", nullptr},
        {"TAbfrageReihenForm", nullptr},
        {"TBarcodeErsteStellenForm", nullptr},
        {"TKundeUbernehmenForm", nullptr},
        {"TPreiseAnpassenForm", nullptr},
        {"TLagerForm", nullptr},
        {"TSpalteLieferantFForm", nullptr},
        {"TInventurDruckenForm", nullptr},
        {"TInventurPrintPreForm", nullptr},
        {"TMinutenForm", nullptr},
        {"TLogoForm", nullptr},
        {"TBestellungForm", nullptr},
        {"TWerteAddierenForm", nullptr},
        {"TEditTextbauForm", nullptr},
    };
    return list;
}

// Must run after the main window and its area handlers have built their dialogs, because entries
// without a maker only look among dialogs that already exist.
void WindowRegistry::createAll()
{
    // The windows the handlers made while the main window was built.
    QHash<QString, QDialog *> owned;
    // findChildren searches all descendants, not just direct children. When two dialogs share a
    // class name, the first one found is kept, so lookups by class stay stable.
    auto takeUp = [&owned](QObject *under) {
        for (QDialog *dialog : under->findChildren<QDialog *>()) {
            const QString name = plainClassName(dialog);
            if (!owned.contains(name))
                owned.insert(name, dialog);
        }
    };
    takeUp(&form_);
    for (const Entry &entry : entries()) {
        const QString name = QLatin1String(entry.className);
        // A null result, whether from a class this build never made or from a maker, skips the
        // entry, so it is left out of both windows_ and made_.
        QDialog *window = entry.make ? entry.make(form_) : owned.value(name);
        if (!window)
            continue;
        // The windows a window made here owns come later in the list.
        if (entry.make)
            takeUp(window);
        // The hash key and the made list both use the table's class name, so made() follows table
        // order.
        windows_.insert(name, window);
        made_ << name;
        // keepState returns early for a dialog that has no object name or was already handled. A
        // dialog its owner registered first is therefore not restored twice.
        WindowStateStorage::keepState(window);
    }
}

}  // namespace morvane::ui
