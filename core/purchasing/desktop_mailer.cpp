/*
 * Turns a mail message into xdg-email arguments and starts that command, which opens a prefilled
 * composer; a sent report only means that the process started.
 */
#include "core/purchasing/desktop_mailer.h"

#include "core/app/process_launcher.h"

namespace morvane::purchasing {

QStringList DesktopMailer::xdgEmailArguments(const MailMessage &m)
{
    QStringList args;
    for (const QString &cc : mailAddresses(m.cc))
        args << QStringLiteral("--cc") << cc;
    if (!m.subject.isEmpty())
        args << QStringLiteral("--subject") << m.subject;
    QString body = m.body;
    // The composer gets LF line ends, so CRLF pairs become LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    // Recipients come last as plain arguments; send runs mailProblem first, and isMailAddress
    // refuses a leading '-', so no recipient is read as an option.
    args << mailAddresses(m.to);
    return args;
}

MailReport DesktopMailer::send(const MailMessage &message)
{
    MailReport report;
    // Without a recipient the composer asks for one.
    if (const auto problem = mailProblem(message, false)) {
        report.error = *problem;
        return report;
    }
    report.sent = launcher_.start(QStringLiteral("xdg-email"), xdgEmailArguments(message));
    if (!report.sent)
        report.error = QStringLiteral("xdg-email konnte nicht gestartet werden");
    return report;
}

}  // namespace morvane::purchasing
