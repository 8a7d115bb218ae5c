/*
 * Declares the CSV booking import dialog as a SettingsDialog whose controls are public. Callers
 * can reach each control directly as well as through setSettings and settings.
 */
#pragma once

#include "core/booking/booking_import.h"
#include "ui/base/settings_dialog.h"

// Forward declarations are enough because the header holds only pointers to these types.
class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace morvane::ui {

// "Buchungen aus CSV Datei importieren": how the lines of a booking file are
// read.
class TImportBookingsForm final : public SettingsDialog {
    Q_OBJECT
public:
    TImportBookingsForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setSettings(const booking::ImportBookingsSettings &s);
    booking::ImportBookingsSettings settings() const;

    // The direction pair. setSettings always checks one of the two.
    QRadioButton *ZubuchenCheck;
    QRadioButton *AbbuchenCheck;
    QRadioButton *ArtikelNummerCheck;
    QRadioButton *BarcodeCheck;
    QRadioButton *ArtikelBezCheck;
    // Column spin boxes holding 1-based column numbers.
    QSpinBox *ArtikelbezEd;
    QSpinBox *ArtikelNrEd;
    QSpinBox *BarcodeEd;
    QSpinBox *MengeEd;
    QCheckBox *PointasDecimalCheck;
    // Each optional check box is paired with the column spin box declared right after it.
    QCheckBox *KundeCheck;
    QSpinBox *KundeEd;
    QCheckBox *KostenStelleCheck;
    QSpinBox *KosteStelleEd;
    QCheckBox *SeriennummerCheck;
    QSpinBox *SeriennummerEd;
    QCheckBox *LieferdatumCheck;
    QSpinBox *LieferdatumEd;
    QCheckBox *LieferantCheck;
    QSpinBox *LieferantEd;
    QCheckBox *IgnoreFirstLineCheck;
};

}  // namespace morvane::ui
