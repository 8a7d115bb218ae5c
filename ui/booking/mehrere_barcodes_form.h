#pragma once

#include "core/booking/scan_settings.h"
#include "ui/base/settings_dialog.h"

#include <QStringList>

class QCheckBox;
class QPlainTextEdit;

namespace morvane::ui {

// "Mehrere Barcodes vom Barcode Scanner per Tastatureingabe übertragen": a
// scanner types many codes, one per line, booked after OK.
class TMehrereBarcodesForm final : public SettingsDialog {
    Q_OBJECT
public:
    TMehrereBarcodesForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setSettings(const booking::MultiCodeSettings &s);
    booking::MultiCodeSettings settings() const;
    QStringList codes() const;

    QPlainTextEdit *Memo1;
    QCheckBox *KundeCheck;
    QCheckBox *KostenCheck;
    QCheckBox *AbfragenCheck;

protected:
    void showEvent(QShowEvent *event) override;
};

}  // namespace morvane::ui
