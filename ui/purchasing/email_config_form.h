#pragma once

#include "ui/base/settings_dialog.h"

#include "core/purchasing/order_mail_settings.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace morvane::ui {

// "Email Einstellungen...": how order mails leave the program. The window
// only shows and collects the values; they are stored with the article file
// by the caller.
class TEmailConfigForm final : public SettingsDialog {
    Q_OBJECT
public:
    TEmailConfigForm(i18n::Translator &translator, QWidget *parent = nullptr);

    void show(const purchasing::OrderMailSettings &settings);
    // The shown settings with the window's values taken over.
    purchasing::OrderMailSettings settings() const;

    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QCheckBox *AlternateEmailSendCheck;
    QLineEdit *Edit1;
    QSpinBox *PortEd;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QCheckBox *AutoSendCheck;
    QCheckBox *NoSendMessageCheck;
    QCheckBox *AddInternArtikelnumberCheck;
    QCheckBox *StartTLSCheck;

private:
    void enableSmtp();
    purchasing::OrderMailSettings shown_;
};

}  // namespace morvane::ui
