/*
 * Runs many scans in a row, from a scanner file or from typed lines, passing each through
 * ArtNrEdKeyDown and gathering one line report per line into a BatchReport. A BatchScope held for
 * the whole call sets the ask-only-once flags and the file name on the shared context, and resets
 * them however the call returns. A progress callback is asked before each line and may stop the
 * batch, which the report then marks as stopped. The two describe functions turn a line report
 * into text: one in fixed English, one through the translator.
 */
#include "core/booking/scan_batch.h"

#include <QFileInfo>

namespace morvane::booking {

namespace {

// Sets the ask-only-once series for a batch and clears it, and the file
// name, on every way out.
class BatchScope {
public:
    // Uses the context's own memory when it has one, else scratch_. Because scratch_ is declared
    // before memory_, it is built before the reference binds to it.
    BatchScope(ScanContext &ctx, bool customerOnce, bool costCentreOnce, const QString &fileName)
        : ctx_(ctx), memory_(ctx.memory ? *ctx.memory : scratch_)
    {
        ctx_.memory = &memory_;
        memory_.showkundeonlyonce = customerOnce;
        memory_.isthefirstkunde = true;
        memory_.showkostenonlyonce = costCentreOnce;
        memory_.isthefirstkosten = true;
        ctx_.barcodefilename = fileName;
    }
    ~BatchScope()
    {
        memory_.showkundeonlyonce = false;
        memory_.isthefirstkunde = true;
        memory_.showkostenonlyonce = false;
        memory_.isthefirstkosten = true;
        ctx_.barcodefilename.clear();
        // Only a pointer to the scratch memory is removed, since that memory dies with the scope;
        // a caller's memory stays set.
        if (ctx_.memory == &scratch_)
            ctx_.memory = nullptr;
    }
    BatchScope(const BatchScope &) = delete;
    BatchScope &operator=(const BatchScope &) = delete;

private:
    ScanContext &ctx_;
    PromptMemory scratch_;
    PromptMemory &memory_;
};

bool goOn(const BatchProgress &progress, int done, int total, BatchReport &report)
{
    // An empty callback never stops the batch.
    if (progress && !progress(done, total)) {
        report.stopped = true;
        return false;
    }
    return true;
}

}  // namespace

int BatchReport::booked() const
{
    int n = 0;
    for (const BatchLineReport &l : lines)
        n += l.booked() ? 1 : 0;
    return n;
}

bool BatchReport::allBooked() const
{
    // Empty lines are left out of the check, so a file holding only empty lines counts as all
    // booked.
    if (unreadable || stopped)
        return false;
    for (const BatchLineReport &l : lines) {
        if (!l.booked() && !l.empty())
            return false;
    }
    return true;
}

BatchReport readScannerFileAndBook(ScanContext &ctx, const QString &path, const BatchProgress &progress)
{
    BatchReport report;
    const ScanOptions &o = ctx.settings.options;
    BatchScope scope(ctx, o.customerOnceForFile, o.costCentreOnceForFile, QFileInfo(path).fileName());
    ScannerFileContent content = readScannerFile(path, ctx.settings.fileFormat);
    if (!content.error.isEmpty()) {
        report.unreadable = true;
        report.error = content.error;
        // The scope's destructor still clears the flags and the file name on this early return.
        ctx.ws.inform(13, base::Icon::Error, {}, u' ' + QFileInfo(path).fileName());
        return report;
    }
    if (ctx.settings.fileFormat.summing)
        content.lines = sumScannerLines(std::move(content.lines), ctx.ws.format);
    const int total = int(content.lines.size());
    for (int i = 0; i < total; ++i) {
        if (!goOn(progress, i, total, report))
            break;
        const ScannerLine &line = content.lines[std::size_t(i)];
        BatchLineReport lr;
        lr.lineNo = line.lineNo;
        lr.code = line.code;
        if (line.quantity) {
            // A quantity that is no number books nothing on this line.
            const auto q = scannerQuantity(*line.quantity, ctx.ws.format);
            // A parsed quantity is handed on as text with the workspace's separator; an unparsed
            // one goes to checkQuantity as the raw text.
            const auto checked =
                checkQuantity(ctx.ws, q ? q->toString(ctx.ws.format.decimalSeparator) : *line.quantity,
                              ctx.bookingOptions);
            if (!checked) {
                lr.quantityRefused = true;
                report.lines.push_back(std::move(lr));
                continue;
            }
            // The checked quantity stays in the field state, so a later line without a quantity
            // books with whatever the field holds after the line before.
            ctx.state.quantity = *checked;
        }
        lr.scan = ArtNrEdKeyDown(ctx, line.code);
        report.lines.push_back(std::move(lr));
    }
    // This last call reports completion, and its answer is not used.
    if (progress && !report.stopped)
        progress(total, total);
    return report;
}

BatchReport scanSeveralCodes(ScanContext &ctx, const QStringList &lines, bool customerOnce, bool costCentreOnce,
                             const BatchProgress &progress)
{
    BatchReport report;
    BatchScope scope(ctx, customerOnce, costCentreOnce, {});
    const int total = int(lines.size());
    for (int i = 0; i < total; ++i) {
        if (!goOn(progress, i, total, report))
            break;
        QString line = lines[i];
        // Cuts one trailing carriage return, as lines of CRLF text split at line feeds keep one.
        if (line.endsWith(u'\r'))
            line.chop(1);
        BatchLineReport lr;
        // Line numbers count from 1 over all given lines, empty ones included.
        lr.lineNo = i + 1;
        lr.code = line;
        // No quantity is read here; a comma suffix is split by ArtNrEdKeyDown only when
        // commaQuantity is on.
        lr.scan = ArtNrEdKeyDown(ctx, line);
        report.lines.push_back(std::move(lr));
    }
    if (progress && !report.stopped)
        progress(total, total);
    return report;
}

QString describeBatchLine(app::Workspace &ws, const BatchLineReport &line)
{
    const QString prefix = QStringLiteral("line %1: ").arg(line.lineNo);
    if (line.quantityRefused)
        return prefix + QStringLiteral("%1: quantity is no bookable number").arg(line.code);
    if (line.empty())
        return prefix + QStringLiteral("empty");
    return prefix + describeScan(ws, line.scan);
}

}  // namespace morvane::booking

namespace morvane::booking {

QString batchLineFailure(app::Workspace &ws, const BatchLineReport &line)
{
    if (line.booked() || line.empty())
        return {};
    i18n::Translator &t = ws.translator;
    QString why;
    if (line.quantityRefused) {
        why = t.translate(QStringLiteral("Die Menge ist keine gültige Zahl."));
    } else {
        switch (line.scan.outcome) {
        // All four unknown-code outcomes share message 107.
        case ScanOutcome::NewArticle:
        case ScanOutcome::NotFound:
        case ScanOutcome::NotAllowed:
        case ScanOutcome::UnknownCode: why = t.message(107); break;
        case ScanOutcome::ChoiceCancelled:
            why = t.translate(QStringLiteral("Die Auswahl des Artikels wurde abgebrochen."));
            break;
        case ScanOutcome::QuantityRefused: why = t.message(123); break;
        default: why = t.translate(QStringLiteral("Nicht gebucht.")); break;
        }
    }
    return t.translate(QStringLiteral("Zeile")) + u' ' + QString::number(line.lineNo) + QStringLiteral(": ")
           + line.code + QStringLiteral(" - ") + why;
}

}  // namespace morvane::booking
