#pragma once

#include "ui/base/settings_dialog.h"

#include "core/purchasing/order_mail_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace morvane::ui {

// "Text für Bestell-Email": the opening and closing text of an order mail
// and one extra list column per article.
class TBestellTextForm final : public SettingsDialog {
    Q_OBJECT
public:
    TBestellTextForm(i18n::Translator &translator, QWidget *parent = nullptr);

    // `columns`: the list's column captions, the name column first.
    void show(const purchasing::OrderMailSettings &settings, const QStringList &columns);
    purchasing::OrderMailSettings settings() const;

    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;
    QCheckBox *AddFieldCheck;
    QComboBox *ComboBox1;
    QLineEdit *BezEd;

private:
    purchasing::OrderMailSettings shown_;
};

}  // namespace morvane::ui
