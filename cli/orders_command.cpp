// morvane-cli orders propose | mail-settings ... | mail SUPPLIER_EMAIL|--all [--dry-run]
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/base/csv.h"
#include "core/purchasing/order_mail.h"
#include "core/purchasing/smtp_mailer.h"
#include "core/settings/options_store.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace morvane::cli {

namespace {

const char *const kUsage =
    "orders propose | orders mail-settings --server HOST --port P --user U --password-file F --from ADDRESS "
    "[--starttls on|off] | orders mail SUPPLIER_EMAIL|--all [--dry-run]";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The stream is static and buffered, so it is flushed to put the usage text out at once.
int usageOfOrders()
{
    err() << "usage: morvane-cli [--data DIR] " << kUsage << "\n";
    err().flush();
    return 2;
}

// The result of OpenFile is not checked: the commands go on with whatever articles were read.
std::unique_ptr<app::Workspace> openWorkspace(CliContext &context)
{
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    articles::OpenFile(*ws);
    return ws;
}

// Writes a CSV with a header line, UTF-8 text and CRLF line ends straight to stdout as bytes, so
// no text stream alters the line ends.
int propose(CliContext &context)
{
    auto ws = openWorkspace(context);
    QByteArray out = base::csv::joinLine({QStringLiteral("number"), QStringLiteral("name"),
                                          QStringLiteral("supplier"), QStringLiteral("quantity")})
                         .toUtf8()
                     + "\r\n";
    for (const purchasing::OrderProposal &p : purchasing::orderProposals(*ws))
        out += base::csv::joinLine({p.number, p.name, p.supplier, p.quantity.text}).toUtf8() + "\r\n";
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    return 0;
}

int mailSettings(CliContext &context, const QStringList &args)
{
    QString server, user, passwordFile, from;
    std::optional<int> port;
    bool startTls = false;
    // Options come in pairs, so a value that starts with "--" is still taken as a value; an option
    // without a value gives usage.
    for (int i = 0; i < args.size(); i += 2) {
        const QString &option = args[i];
        if (i + 1 >= args.size())
            return usageOfOrders();
        const QString &value = args[i + 1];
        if (option == u"--server")
            server = value;
        else if (option == u"--port") {
            bool ok = false;
            const int p = value.toInt(&ok);
            // "0", "70000" or "abc" are refused with code 2.
            if (!ok || p < 1 || p > 65535) {
                err() << "not a port: " << value << "\n";
                return 2;
            }
            port = p;
        } else if (option == u"--user")
            user = value;
        else if (option == u"--password-file")
            passwordFile = value;
        else if (option == u"--from")
            from = value;
        else if (option == u"--starttls" && (value == u"on" || value == u"off"))
            startTls = value == u"on";
        else
            return usageOfOrders();
    }
    // Server, port, user, password file and sender are all required; STARTTLS is off unless
    // "--starttls on" is given.
    if (server.isEmpty() || !port || user.isEmpty() || passwordFile.isEmpty() || from.isEmpty())
        return usageOfOrders();
    if (!purchasing::isMailAddress(from)) {
        err() << "not an e-mail address: " << from << "\n";
        return 1;
    }
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "cannot read " << passwordFile << ": " << file.errorString() << "\n";
        return 1;
    }
    QString password = QString::fromUtf8(file.readAll());
    // Only trailing line ends are removed, e.g. "secret\r\n" becomes "secret"; spaces and other
    // whitespace are kept.
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);

    auto ws = openWorkspace(context);
    // Starting from the stored settings keeps every field this command does not set.
    purchasing::OrderMailSettings m = ws->articleSettings.orderMail;
    m.useDesktopMailProgram = false;
    m.useAlternativeSmtp = false;
    m.smtpServer = server;
    m.smtpPort = *port;
    m.userName = user;
    m.password = password;
    m.senderAddress = from;
    m.useStartTls = startTls;
    // Anything other than Saved, such as another workstation holding the data, gives code 1.
    if (purchasing::storeOrderMailSettings(*ws, m) != articles::SharedAccess::Change::Saved) {
        err() << "the settings could not be stored\n";
        return 1;
    }
    return 0;
}

void printDraft(const purchasing::OrderMailDraft &draft, const purchasing::OrderMailSettings &settings)
{
    const purchasing::MailMessage m = purchasing::mailOf(draft, settings);
    QTextStream out(stdout);
    out << "From: " << m.from << "\nTo: " << m.to << "\nSubject: " << m.subject << "\n\n";
    QString body = m.body;
    // The mail body's CRLF line ends are turned into plain newlines for the terminal.
    out << body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n\n";
}

int mail(CliContext &context, const QStringList &args)
{
    QString supplier;
    bool all = false;
    bool dryRun = false;
    for (const QString &arg : args) {
        if (arg == u"--all")
            all = true;
        else if (arg == u"--dry-run")
            dryRun = true;
        else if (!arg.startsWith(u'-') && supplier.isEmpty())
            supplier = arg;
        else
            return usageOfOrders();
    }
    // Exactly one of a supplier address and --all must be given; both or neither give usage.
    if (all == !supplier.isEmpty())
        return usageOfOrders();

    auto ws = openWorkspace(context);
    purchasing::OrderRun run;
    run.settings = ws->articleSettings.orderMail;
    // Nobody reads a confirmation here: the exit code says it.
    run.settings.noSentConfirmation = true;
    // The user name comes from the USER environment variable and is empty when it is unset.
    run.userName = qEnvironmentVariable("USER");
    purchasing::SmtpMailer smtp(purchasing::SmtpSettings::from(run.settings));
    // The mailer lives on this function's stack, so run must not be used after it returns.
    run.mailer = &smtp;
    if (dryRun) {
        // Shown, not sent: nothing is booked.
        run.review = [&](purchasing::OrderMailDraft &draft) {
            // The draft is shown with the same settings a real mail would use.
            printDraft(draft, run.settings);
            return purchasing::Review::Cancel;
        };
    }

    const QStringList suppliers = all ? purchasing::supplierAddresses(ws->articles) : QStringList{supplier};
    int mails = 0;
    bool failed = false;
    for (const QString &s : suppliers) {
        // Suppliers without rows to order are skipped and not counted in mails.
        if (purchasing::supplierRows(*ws, s).empty())
            continue;
        ++mails;
        const purchasing::OrderOutcome out = purchasing::orderFromSupplier(*ws, s, run);
        // In a dry run every review cancels, so the outcome is not reported.
        if (dryRun)
            continue;
        if (out.result == purchasing::OrderResult::Booked) {
            QTextStream(stdout) << s << "\n";
            continue;
        }
        failed = true;
        // The reason was shown with message 52 already.
        const QString who = QString(s).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        switch (out.result) {
        case purchasing::OrderResult::AccessRefused: err() << who << ": another workstation is changing the data\n"; break;
        case purchasing::OrderResult::IoError: err() << who << ": the order could not be stored\n"; break;
        default: err() << who << ": not sent\n"; break;
        }
        err().flush();
    }
    // With --all, finding nothing to order is still success; for a single supplier it is code 1.
    if (mails == 0 && !all) {
        err() << "nothing to order from " << supplier << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}

int runOrders(CliContext &context, const QStringList &args)
{
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    // "propose" takes no further arguments; the other verbs get the rest.
    if (verb == u"propose" && rest.isEmpty())
        return propose(context);
    if (verb == u"mail-settings")
        return mailSettings(context, rest);
    if (verb == u"mail")
        return mail(context, rest);
    return usageOfOrders();
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("orders"), runOrders, kUsage);

}  // namespace morvane::cli
