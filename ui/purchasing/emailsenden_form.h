#pragma once

#include "core/purchasing/order_mail.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// "Bestell-Email an Lieferanten senden...": the order mail for checking and
// editing before it is sent. It holds no lock: the write phase starts after
// the window closed.
class TemailsendenForm final : public QDialog {
    Q_OBJECT
public:
    TemailsendenForm(i18n::Translator &translator, QWidget *parent = nullptr);

    // Shows the draft; the user's changes go back into it. "Alle Emails ohne
    // Nachfrage senden" is offered only in runs over several suppliers.
    purchasing::Review review(purchasing::OrderMailDraft &draft, bool severalSuppliers);
    bool printAfterSending() const;

    // "Drucken": set by the owner, prints the mail as the window shows it.
    std::function<void(const purchasing::OrderMailDraft &)> print;

    QLineEdit *Edit1;  // "Empfänger:"
    QLineEdit *Edit3;  // "Kopie an:"
    QLineEdit *Edit2;  // "Betreff:"
    QPlainTextEdit *Memo1;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QPushButton *SendBtn;
    QPushButton *AbbrechenBtn;
    QPushButton *DruckenBtn;
    QPushButton *AlleBtn;

private:
    void takeInto(purchasing::OrderMailDraft &draft) const;

    purchasing::OrderMailDraft shown_;
    purchasing::Review answer_ = purchasing::Review::Cancel;
};

}  // namespace morvane::ui
