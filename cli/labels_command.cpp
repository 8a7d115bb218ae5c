// morvane-cli labels: the barcode labels of articles laid out as the window
// "Barcode drucken" prints them, onto a PDF file of our own writer.
#include "cli/command_registry.h"
#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/printing/label_layout.h"
#include "core/printing/label_settings_file.h"
#include "core/printing/page_drawing.h"
#include "ui/printing/label_settings_storage.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

using printing::LabelBarcodeField;

constexpr const char *kUsage =
    "labels pdf OUT.pdf [--lds FILE] [--articles NUMBER,NUMBER,...] [--count N] [--skip N] "
    "[--field barcode|barcode2|number|supplier-number]";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Prints the reason first, then the usage, and returns exit code 2.
int usageOfLabels(const QString &why)
{
    err() << why << "\nusage: morvane-cli " << kUsage << "\n";
    return 2;
}

// Parses the trimmed text and accepts it only inside the inclusive range; for a range of 1 to 100,
// " 7 " gives 7 while "0" or "7x" gives nullopt.
std::optional<int> wholeNumberIn(const QString &text, printing::LabelRange range)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < range.low || n > range.high)
        return std::nullopt;
    return n;
}

std::optional<LabelBarcodeField> fieldNamed(const QString &name)
{
    if (name == QLatin1String("barcode"))
        return LabelBarcodeField::Barcode;
    if (name == QLatin1String("barcode2"))
        return LabelBarcodeField::Barcode2;
    if (name == QLatin1String("number"))
        return LabelBarcodeField::Number;
    if (name == QLatin1String("supplier-number"))
        return LabelBarcodeField::SupplierNumber;
    return std::nullopt;
}

int runLabels(CliContext &context, const QStringList &args)
{
    // args[0] must be "pdf" and args[1] is the output file; options start at index 2.
    if (args.size() < 2 || args[0] != QLatin1String("pdf"))
        return usageOfLabels(QStringLiteral("labels needs: pdf OUT.pdf"));
    const QString out = args[1];
    // Settings are layered: first the stored label settings, then an --lds file, then --count and
    // --skip on top.
    printing::LabelSettings settings = ui::loadLabelSettings();
    QString ldsPath;
    QStringList numbers;
    bool allArticles = true;
    LabelBarcodeField field = LabelBarcodeField::Barcode;
    std::optional<int> count, skip;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        // Every option takes a value, so an option standing last is rejected as needing a value
        // before its name is checked.
        if (i + 1 >= args.size())
            return usageOfLabels(QStringLiteral("%1 needs a value").arg(a));
        const QString value = args[++i];
        if (a == QLatin1String("--lds")) {
            ldsPath = value;
        } else if (a == QLatin1String("--articles")) {
            // Any --articles turns off the full list, even one like "," that names no article,
            // which leaves no rows.
            allArticles = false;
            for (const QString &n : value.split(u','))
                if (!n.trimmed().isEmpty())
                    numbers << n.trimmed();
        } else if (a == QLatin1String("--count")) {
            if (!(count = wholeNumberIn(value, printing::kCountRange)))
                return usageOfLabels(QStringLiteral("--count takes 1 to 100"));
        } else if (a == QLatin1String("--skip")) {
            if (!(skip = wholeNumberIn(value, printing::kSkipRange)))
                return usageOfLabels(QStringLiteral("--skip takes 0 to 100"));
        } else if (a == QLatin1String("--field")) {
            const auto f = fieldNamed(value);
            if (!f)
                return usageOfLabels(QStringLiteral("unknown field \"%1\"").arg(value));
            field = *f;
        } else {
            return usageOfLabels(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }

    if (!ldsPath.isEmpty()) {
        // The file is read over the current settings and replaces them only on success.
        const auto loaded = printing::LabelSettingsFile::load(ldsPath, settings);
        if (!loaded.ok) {
            err() << "cannot read label settings " << ldsPath << ": " << loaded.error << "\n";
            return 1;
        }
        settings = loaded.settings;
    }
    if (count)
        settings.Anzahl = *count;
    if (skip)
        settings.sprung = *skip;

    auto ws = context.workspace();
    // Prompts raised while the article file opens are silenced; the flag is reset right after,
    // before any error is printed.
    context.prompter.quiet = true;
    const articles::ReadResult read = articles::OpenFile(*ws);
    context.prompter.quiet = false;
    if (read != articles::ReadResult::Read) {
        err() << "cannot read the article list in " << context.dataFolder << "\n";
        return 1;
    }
    std::vector<int> rows;
    // Without --articles every row in file order, 0 to n-1; with it only the named rows, in the
    // given order, a number named twice giving its labels twice.
    if (allArticles) {
        for (int row = 0; row < int(ws->articles.size()); ++row)
            rows.push_back(row);
    }
    for (const QString &number : numbers) {
        const int row = articles::findArticleByNumber(ws->articles, number);
        if (row < 0) {
            err() << "no article with number " << number << "\n";
            return 1;
        }
        rows.push_back(row);
    }
    // The job takes today's date as text in the workspace's date format.
    const printing::LabelJob job =
        printing::labelJobFor(ws->articles, rows, field, ws->format.formatDate(ws->clock.today()));

    // A4 in points, turned when the settings say landscape.
    printing::PageGeometry paper{{595, 842}, 72, 72};
    // Swapping turns the page into 842 by 595 points.
    if (settings.orientation == 0)
        std::swap(paper.page.width, paper.page.height);
    printing::LabelRunReport report;
    const auto written = printing::printToPdf(out, paper, [&](printing::Canvas &canvas, int page, bool printing) {
        return printing::outputbarcodes(canvas, job, settings, page, printing, &report);
    });
    // Pictures that could not be read are reported even when the PDF was written, and do not
    // change the exit code.
    for (const QString &picture : report.unreadablePictures)
        err() << "picture left out, cannot be read: " << picture << "\n";
    if (!written) {
        err() << "cannot write " << out << ": " << written.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

static const CommandRegistration labelsCommand(QStringLiteral("labels"), runLabels, kUsage);

}  // namespace morvane::cli
