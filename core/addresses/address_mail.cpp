/*
 * Builds a mail to the current address and hands it to the desktop mail program. compose takes its
 * texts either from the table's current record or from the edit controls, and send checks them
 * with isAcceptable and the purchasing address check before DesktopMailer launches the message.
 */
#include "core/addresses/address_mail.h"

#include "core/app/process_launcher.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"
#include "core/purchasing/desktop_mailer.h"

namespace morvane::addresses {

namespace {

bool hasControl(const QString &text)
{
    // C0 controls, DEL and the Unicode line and paragraph separators all count as breaks.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

}  // namespace

AddressMail AddressMailer::compose(const QString &salutation, const QString &firstName, const QString &surname,
                                   const QString &address)
{
    AddressMail mail;
    mail.address = address.trimmed();
    mail.recipientName = salutation;
    // A space follows only a non-empty part, so "Frau", "", "Weber" gives "Frau Weber"; an empty
    // surname leaves a trailing space.
    if (!salutation.isEmpty())
        mail.recipientName += u' ';
    mail.recipientName += firstName;
    if (!firstName.isEmpty())
        mail.recipientName += u' ';
    mail.recipientName += surname;
    // Only the exact salutations "Herr" and "Frau" get an opening line; any other text leaves the
    // body empty.
    if (salutation == u"Herr")
        mail.body = QStringLiteral("Sehr geehrter Herr ") + surname + u',';
    else if (salutation == u"Frau")
        mail.body = QStringLiteral("Sehr geehrte Frau ") + surname + u',';
    return mail;
}

AddressMail AddressMailer::compose(const dbase::Table &table, const QStringList &editTexts)
{
    const int salutation = table.fieldIndex(u"Anrede");
    const int firstName = table.fieldIndex(u"Vorname");
    const int surname = table.fieldIndex(u"Name");
    const int address = table.fieldIndex(u"Email");
    // eof and bof both true means there is no current record; then, or when a field read fails,
    // the edit texts are used, and value() answers an empty text for a missing index.
    if (salutation >= 0 && firstName >= 0 && surname >= 0 && address >= 0 && !(table.eof() && table.bof())) {
        try {
            return compose(table.fieldText(salutation), table.fieldText(firstName), table.fieldText(surname),
                           table.fieldText(address));
        } catch (const dbase::DbfError &) {
        }
    }
    return compose(editTexts.value(3), editTexts.value(2), editTexts.value(1), editTexts.value(11));
}

bool AddressMailer::isAcceptable(const AddressMail &mail)
{
    if (hasControl(mail.address) || hasControl(mail.recipientName) || hasControl(mail.body))
        return false;
    // An address starting with "-" could be read as an option by the launched program.
    return !mail.address.startsWith(u'-');
}

MailResult AddressMailer::send(const AddressMail &mail, app::ProcessLauncher &launcher)
{
    // An empty address skips isMailAddress and goes on to the mailer; recipientName is not passed
    // into the message.
    if (!isAcceptable(mail) || (!mail.address.isEmpty() && !purchasing::isMailAddress(mail.address)))
        return MailResult::Invalid;
    purchasing::MailMessage message;
    message.to = mail.address;
    message.body = mail.body;
    return purchasing::DesktopMailer(launcher).send(message).sent ? MailResult::Started : MailResult::LaunchFailed;
}

}  // namespace morvane::addresses
