// morvane-cli scan CODE [CODE...] and scanfile FILE: codes as the scan field
// takes them, with the scanner settings the user stored in the window.
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/booking/scan_batch.h"
#include "core/settings/options_store.h"
#include "core/settings/users_login.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

namespace morvane::cli {

namespace {

const char *const kScanUsage = "scan CODE [CODE...]";
const char *const kScanFileUsage = "scanfile FILE";

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The workspace, the users and the scan settings a scan needs. Prompts are
// the console's: messages on stderr, questions cancelled.
struct Scanner {
    explicit Scanner(CliContext &context) : context_(context), ws(context.workspace()), ctx(*ws, session)
    {
        settings::OptionsStore::LoadOptions(*ws);
        users = settings::LoadBenutzer(ws->folders.progpath);
        ctx.users = &users;
        ctx.settings = booking::ScanSettingsStore::load();
        ctx.memory = &memory;
        ctx.index = &index;
        // Each ask-only-once series starts with the first booking.
        ctx.hooks.switchUser = [this](int user) {
            settings::applyUser(session, users, user);
            ctx.userName = session.userName;
        };
    }

    // The list as the data folder holds it now; false when it cannot be read.
    bool refresh()
    {
        context_.prompter.quiet = true;
        articles::ReadResult read = articles::ReadResult::Read;
        if (articles::SharedAccess::changedOnDisk(*ws))
            read = articles::OpenFile(*ws);
        context_.prompter.quiet = false;
        return read != articles::ReadResult::Refused;
    }

    CliContext &context_;
    std::unique_ptr<app::Workspace> ws;
    settings::Session session;
    settings::UserList users;
    booking::PromptMemory memory;
    articles::ArticleIndexCache index;
    booking::ScanContext ctx;
};

// While another workstation holds the write phase the scan is tried again a
// little later, as a patient user would.
bool busy(const booking::ScanResult &r)
{
    return r.outcome == booking::ScanOutcome::NotBooked
           && r.booking.result == booking::BookingResult::AccessRefused;
}

bool waitABit(QDeadlineTimer &deadline)
{
    if (deadline.hasExpired())
        return false;
    QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    return true;
}

int scan(CliContext &context, const QStringList &codes)
{
    if (codes.isEmpty()) {
        QTextStream(stderr) << "usage: morvane-cli [--data DIR] " << kScanUsage << "\n";
        return 2;
    }
    Scanner scanner(context);
    bool allHandled = true;
    for (const QString &code : codes) {
        QDeadlineTimer deadline(60000);
        booking::ScanResult r;
        bool stayedBusy = false;
        while (true) {
            if (!scanner.refresh()) {
                if (waitABit(deadline))
                    continue;
                stayedBusy = true;
                break;
            }
            const booking::ScanState before = scanner.ctx.state;
            r = booking::ArtNrEdKeyDown(scanner.ctx, code);
            if (!busy(r))
                break;
            scanner.ctx.state = before;
            if (!waitABit(deadline))
                break;
        }
        if (stayedBusy) {
            out() << code << ": the data folder stayed busy\n";
            allHandled = false;
            continue;
        }
        // Each article code starts from quantity 1; a control code's
        // change holds for the code after it.
        if (r.outcome != booking::ScanOutcome::SpecialCode && r.outcome != booking::ScanOutcome::UserSwitched)
            scanner.ctx.state.quantity = base::Decimal::fromInt(1);
        booking::noteSkippedWishes(*scanner.ws, r.booking);
        out() << booking::describeScan(*scanner.ws, r) << "\n";
        out().flush();
        allHandled = allHandled && r.handled();
    }
    return allHandled ? 0 : 1;
}

int scanFile(CliContext &context, const QStringList &args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: morvane-cli [--data DIR] " << kScanFileUsage << "\n";
        return 2;
    }
    Scanner scanner(context);
    if (!scanner.refresh()) {
        QTextStream(stderr) << "the article file could not be read\n";
        return 1;
    }
    const booking::BatchReport report = booking::readScannerFileAndBook(scanner.ctx, args[0]);
    if (report.unreadable) {
        QTextStream(stderr) << args[0] << ": " << report.error << "\n";
        return 1;
    }
    for (const booking::BatchLineReport &line : report.lines) {
        booking::noteSkippedWishes(*scanner.ws, line.scan.booking);
        out() << booking::describeBatchLine(*scanner.ws, line) << "\n";
    }
    out().flush();
    return report.allBooked() ? 0 : 1;
}

}  // namespace

static const CommandRegistration scanRegistration(QStringLiteral("scan"), scan, kScanUsage);
static const CommandRegistration scanFileRegistration(QStringLiteral("scanfile"), scanFile, kScanFileUsage);

}  // namespace morvane::cli
