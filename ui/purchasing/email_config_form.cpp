/*
 * Builds the mail settings window from named widgets, fills it from an OrderMailSettings value and
 * reads the edited values back. show() keeps the given value in shown_ and sets every control from
 * it; settings() starts from that copy and overwrites only the fields the window edits, so any
 * other fields keep what show() was given. The second radio button drives enableSmtp, which turns
 * the SMTP-only controls on or off. Call show() before the window is used and settings() after,
 * since settings() builds on shown_.
 */
#include "ui/purchasing/email_config_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <typename W>
W *named(const char *name, W *w)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

TEmailConfigForm::TEmailConfigForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("EmailConfigForm", "Email Einstellungen...", translator, parent)
{
    RadioButton1 = named("RadioButton1", new QRadioButton(QString::fromUtf8(
        "Senden über Standard-Emailprogramm - keine weiteren Einstellungen erforderlich"), this));
    RadioButton2 = named("RadioButton2", new QRadioButton(QStringLiteral("Email direkt über SMTP senden"), this));
    AlternateEmailSendCheck = named("AlternateEmailSendCheck", new QCheckBox(QString::fromUtf8(
        "Benutze alternative SMTP Komponente (z.B. für Microsoft Exchange Server)"), this));
    Edit1 = named("Edit1", new QLineEdit(this));
    PortEd = named("PortEd", new QSpinBox(this));
    // Limits the port to the TCP port numbers; a stored value outside 1 to 65535 is clamped by
    // QSpinBox when show() sets it.
    PortEd->setRange(1, 65535);
    Edit2 = named("Edit2", new QLineEdit(this));
    Edit3 = named("Edit3", new QLineEdit(this));
    // Only the display is masked; settings() still reads the typed text as it is.
    Edit3->setEchoMode(QLineEdit::Password);
    Edit4 = named("Edit4", new QLineEdit(this));
    Edit5 = named("Edit5", new QLineEdit(this));
    Edit6 = named("Edit6", new QLineEdit(this));
    AutoSendCheck = named("AutoSendCheck", new QCheckBox(
        QStringLiteral("Beim Unterschreiten des Mindestbestands Email ohne Nachfrage versenden"), this));
    NoSendMessageCheck = named("NoSendMessageCheck", new QCheckBox(
        QStringLiteral("Kein Bestätigungsfenster anzeigen, dass die Email gesendet wurde"), this));
    AddInternArtikelnumberCheck = named("AddInternArtikelnumberCheck", new QCheckBox(QString::fromUtf8(
        "Interne Artikelnummer zusätzlich zur Lieferantenartikelnummer in die Email einfügen"), this));
    StartTLSCheck = named("StartTLSCheck", new QCheckBox(QString::fromUtf8(
        "Verschlüsselte Verbindung über STARTTLS"), this));

    auto *layout = new QVBoxLayout;
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(AlternateEmailSendCheck);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("SMTP Server"), Edit1);
    form->addRow(QStringLiteral("SMTP Port:"), PortEd);
    form->addRow(QStringLiteral("Benutzername:"), Edit2);
    form->addRow(QStringLiteral("Passwort:"), Edit3);
    form->addRow(QStringLiteral("Absender Email-Adresse:"), Edit4);
    form->addRow(QStringLiteral("Absender Name:"), Edit5);
    form->addRow(QString::fromUtf8("Email-Adresse für Kopie der Bestellung:"), Edit6);
    layout->addLayout(form);
    for (QCheckBox *c : {StartTLSCheck, AutoSendCheck, NoSendMessageCheck, AddInternArtikelnumberCheck})
        layout->addWidget(c);
    // Only RadioButton2 is watched: both radio buttons have this window as parent and so are
    // auto-exclusive, so any switch between them toggles RadioButton2 as well.
    connect(RadioButton2, &QRadioButton::toggled, this, &TEmailConfigForm::enableSmtp);
    finish(layout);
}

void TEmailConfigForm::enableSmtp()
{
    // Edit6 and the auto-send, confirmation and internal-number boxes are not in this list, so
    // they stay usable with the desktop mail program too.
    const bool smtp = RadioButton2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{AlternateEmailSendCheck, Edit1, PortEd, Edit2, Edit3, Edit4,
                                                       Edit5, StartTLSCheck})
        w->setEnabled(smtp);
}

void TEmailConfigForm::show(const purchasing::OrderMailSettings &s)
{
    // Kept so settings() can hand back the fields that have no control here unchanged.
    shown_ = s;
    RadioButton1->setChecked(s.useDesktopMailProgram);
    RadioButton2->setChecked(!s.useDesktopMailProgram);
    AlternateEmailSendCheck->setChecked(s.useAlternativeSmtp);
    Edit1->setText(s.smtpServer);
    PortEd->setValue(s.smtpPort);
    Edit2->setText(s.userName);
    Edit3->setText(s.password);
    Edit4->setText(s.senderAddress);
    Edit5->setText(s.senderName);
    Edit6->setText(s.copyAddress);
    AutoSendCheck->setChecked(s.sendWithoutAskingBelowMinimum);
    NoSendMessageCheck->setChecked(s.noSentConfirmation);
    AddInternArtikelnumberCheck->setChecked(s.includeInternalArticleNumber);
    StartTLSCheck->setChecked(s.useStartTls);
    // Needed because toggled fires only on a change of state: on a first show with the desktop
    // program, RadioButton2 is already unchecked, no signal comes, and without this call the SMTP
    // controls would stay enabled.
    enableSmtp();
}

purchasing::OrderMailSettings TEmailConfigForm::settings() const
{
    // Copy first, then overwrite: a field the window has no control for keeps its shown value.
    purchasing::OrderMailSettings s = shown_;
    s.useDesktopMailProgram = RadioButton1->isChecked();
    s.useAlternativeSmtp = AlternateEmailSendCheck->isChecked();
    // Server, sender address and copy address are trimmed; user name, password and sender name are
    // taken as typed, spaces included.
    s.smtpServer = Edit1->text().trimmed();
    s.smtpPort = PortEd->value();
    s.userName = Edit2->text();
    s.password = Edit3->text();
    s.senderAddress = Edit4->text().trimmed();
    s.senderName = Edit5->text();
    s.copyAddress = Edit6->text().trimmed();
    s.sendWithoutAskingBelowMinimum = AutoSendCheck->isChecked();
    s.noSentConfirmation = NoSendMessageCheck->isChecked();
    s.includeInternalArticleNumber = AddInternArtikelnumberCheck->isChecked();
    s.useStartTls = StartTLSCheck->isChecked();
    return s;
}

}  // namespace morvane::ui
