/*
 * Shows one order mail draft in a modal window for editing and turns the user's choice into a
 * purchasing::Review. review() copies the draft into shown_ and the controls, runs exec, and only
 * on acceptance writes the edits back through takeInto. The send buttons store their answer in
 * answer_ before accepting, which lets review() tell Send from SendAll. Line breaks are CRLF in
 * the draft and LF in the editor. The print button prints a copy built the same way without
 * closing the window.
 */
#include "ui/purchasing/emailsenden_form.h"

#include "ui/i18n/component_translator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

TemailsendenForm::TemailsendenForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("emailsendenForm"));
    setWindowTitle(QStringLiteral("Bestell-Email an Lieferanten senden..."));
    auto make = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = make("Edit1");
    Edit3 = make("Edit3");
    Edit2 = make("Edit2");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    auto check = [this](const char *name, const char *caption, bool on) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        return c;
    };
    CheckBox1 = check("CheckBox1", "Hersteller in Betreff einfügen", true);
    CheckBox2 = check("CheckBox2", "Lieferanten Email-Adresse in Betreff der Blindkopie einfügen", true);
    CheckBox3 = check("CheckBox3", "Automatisch ausdrucken nach dem Versenden", false);
    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    SendBtn = button("SendBtn", "Email senden");
    AbbrechenBtn = button("AbbrechenBtn", "Abbrechen");
    DruckenBtn = button("DruckenBtn", "Drucken");
    AlleBtn = button("AlleBtn", "Alle Emails ohne Nachfrage senden");
    // Return in a line edit presses Send.
    SendBtn->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Empfänger:"), Edit1);
    form->addRow(QStringLiteral("Kopie an:"), Edit3);
    form->addRow(QStringLiteral("Betreff:"), Edit2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {SendBtn, AlleBtn, DruckenBtn, AbbrechenBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Memo1, 1);
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        layout->addWidget(c);
    layout->addLayout(buttons);
    resize(560, 520);

    connect(SendBtn, &QPushButton::clicked, this, [this] {
        // answer_ must be set before accept(), since review() reads it once exec returns.
        answer_ = purchasing::Review::Send;
        accept();
    });
    connect(AlleBtn, &QPushButton::clicked, this, [this] {
        answer_ = purchasing::Review::SendAll;
        accept();
    });
    // Rejection makes review() return Cancel whatever answer_ holds.
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DruckenBtn, &QPushButton::clicked, this, [this] {
        // Built on shown_, so fields without a control keep the values given to review(); the
        // caller's draft is not touched by printing.
        purchasing::OrderMailDraft draft = shown_;
        takeInto(draft);
        // print is optional; when the owner left it empty the button does nothing.
        if (print)
            print(draft);
    });
    TranslateComponents(this, translator);
}

void TemailsendenForm::takeInto(purchasing::OrderMailDraft &draft) const
{
    draft.recipient = Edit1->text();
    draft.copyTo = Edit3->text();
    draft.subject = Edit2->text();
    // The editor works with LF; each becomes CRLF, e.g. "a\nb" turns into "a\r\nb". CheckBox3 is
    // not part of the draft and is read through printAfterSending.
    draft.text = Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    draft.manufacturerInSubject = CheckBox1->isChecked();
    draft.supplierInCopySubject = CheckBox2->isChecked();
}

purchasing::Review TemailsendenForm::review(purchasing::OrderMailDraft &draft, bool severalSuppliers)
{
    shown_ = draft;
    Edit1->setText(draft.recipient);
    Edit3->setText(draft.copyTo);
    Edit2->setText(draft.subject);
    QString text = draft.text;
    // CRLF becomes LF for the editor; takeInto reverses it, so a text whose breaks are all CRLF
    // comes back unchanged, while a lone LF comes back as CRLF.
    Memo1->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    AlleBtn->setVisible(severalSuppliers);
    // Reset on each call so an answer from an earlier run cannot carry over; Escape or closing the
    // window rejects and yields Cancel.
    answer_ = purchasing::Review::Cancel;
    if (exec() != QDialog::Accepted)
        return purchasing::Review::Cancel;
    // Edits reach the caller's draft only here; after Cancel the draft is as it was passed in.
    takeInto(draft);
    return answer_;
}

bool TemailsendenForm::printAfterSending() const
{
    // review() does not reset this box, so its state carries over from an earlier run of the same
    // window.
    return CheckBox3->isChecked();
}

}  // namespace morvane::ui
