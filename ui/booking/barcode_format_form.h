/*
 * Declares the scanner file format dialog on top of SettingsDialog, with its controls as public
 * members and setFormat and format converting to and from ScannerFileFormat.
 */
#pragma once

#include "core/booking/scan_settings.h"
#include "ui/base/settings_dialog.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace morvane::ui {

// "Format der Barcode Scanner Datei einstellen".
class TBarcodeFormatForm final : public SettingsDialog {
    Q_OBJECT
public:
    TBarcodeFormatForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setFormat(const booking::ScannerFileFormat &f);
    booking::ScannerFileFormat format() const;

    // Created in the constructor with the dialog as parent, which owns them.
    QLineEdit *TrennzeichenEd;
    QSpinBox *SpalteBarcodeEd;
    QSpinBox *SpalteMengeEd;
    QCheckBox *MengeNichtCheck;
    QCheckBox *ZusammenfassenCheck;
};

}  // namespace morvane::ui
