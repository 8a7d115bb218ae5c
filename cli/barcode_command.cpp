// morvane-cli barcode: validate, complete and draw one symbol through the
// program's own barcode engine, onto a PNG picture or an A4 PDF page.
#include "cli/command_registry.h"
#include "core/barcode/barcode_type_info.h"
#include "core/barcode/custom_ean.h"
#include "core/printing/pdf_canvas.h"
#include "core/printing/pdf_sample.h"
#include "ui/printing/qt_canvas.h"

#include <QImage>
#include <QTextStream>

namespace morvane::cli {

namespace {

using barcode::TCustomEAN;
using barcode::TTypBarCode;

// Accepts either the display name from BarcodeTypeInfo or the BarcodeTypeName of a type. It tries
// every index from 0 up to kTypBarCodeCount − 1 and returns the first match.
std::optional<TTypBarCode> typeNamed(const QString &name)
{
    for (int i = 0; i < barcode::kTypBarCodeCount; ++i) {
        const auto type = barcode::typBarCodeFromInt(i);
        if (barcode::BarcodeTypeInfo(type, {}).Name == name || barcode::BarcodeTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

// Returns the word after the named flag. If the flag is missing or is the last word, fallback is
// returned; for example, a trailing "--png" produces no picture.
QString option(const QStringList &args, const char *name, const QString &fallback = {})
{
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

int runBarcode(CliContext &, const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString typeName = option(args, "--type");
    // The list prints display names, starting at index 1.
    if (typeName == QLatin1String("list")) {
        for (int i = 1; i < barcode::kTypBarCodeCount; ++i)
            out << barcode::BarcodeTypeInfo(barcode::typBarCodeFromInt(i), {}).Name << "\n";
        return 0;
    }
    const auto type = typeNamed(typeName);
    if (!type) {
        err << "unknown symbology \"" << typeName << "\" (see --type list)\n";
        return 2;
    }
    QString text = option(args, "--text");
    // An add-on is appended after a space, so "--text X --addon Y" is checked and drawn as "X Y".
    if (const QString addon = option(args, "--addon"); !addon.isEmpty())
        text += u' ' + addon;

    TCustomEAN ean;
    ean.SetTypBarCode(*type);
    // The text is checked before it is set, and a refusal prints the engine's own error text.
    if (!ean.CheckBarCode(text)) {
        err << ean.LastPaintErrorText() << "\n";
        return 1;
    }
    ean.SetBarCode(text);
    ean.ShowLabels = !args.contains(QStringLiteral("--no-labels"));
    // Some types validate but have no drawing (nothing would reach paper).
    if (ean.BuildBarPattern(ean.BarCode()).empty()) {
        err << "cannot draw " << typeName << ": " << ean.LastPaintErrorText() << "\n";
        return 1;
    }
    // The completed code is printed before any drawing, so it appears even if a picture fails
    // later.
    out << ean.BarCode() << "\n";

    bool ok = true;
    // A value that is not a number becomes 0 through toInt and is then clamped, so "--module x"
    // gives 1 and "--height x" gives 10.
    const int module = std::clamp(option(args, "--module", QStringLiteral("3")).toInt(&ok), 1, 50);
    const int height = std::clamp(option(args, "--height", QStringLiteral("120")).toInt(&ok), 10, 5000);
    const int symbolWidth = ean.MinWidth() * module;
    // Quiet zone of 12 modules on each side. For example, if MinWidth() were 95 with module 3, the
    // symbol is 285 px wide, the quiet zone 36 px, and the picture 357 × 192 px at the default
    // height of 120.
    const int quiet = 12 * module;

    if (const QString png = option(args, "--png"); !png.isEmpty()) {
        QImage image(symbolWidth + 2 * quiet, height + 2 * quiet, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            printing::QtCanvas canvas(image);
            ean.Security = true;  // whole modules, so every bar is sharp
            ean.PrintToCanvas(canvas, {quiet, quiet, quiet + symbolWidth, quiet + height});
        }
        // Exit 1 follows either a paint error reported by the engine or a failed save.
        if (ean.LastPaintError() != barcode::erOK || !image.save(png)) {
            err << "cannot draw " << png << ": " << ean.LastPaintErrorText() << "\n";
            return 1;
        }
    }
    if (const QString pdfPath = option(args, "--pdf"); !pdfPath.isEmpty()) {
        printing::PdfCanvas pdf;
        pdf.setPageSize(printing::PdfCanvas::pageSizeFromPrinter({0, 0}, 0, 0));
        if (!pdf.beginDoc(pdfPath)) {
            err << "cannot create " << pdfPath << "\n";
            return 1;
        }
        // Page units are points: two per module prints at a size every
        // scanner reads.
        ean.Security = true;
        // The PDF ignores --module: the width is always MinWidth() × 2 points, placed 72 points in
        // from the top-left corner, while --height still gives the height in points.
        const int width = ean.MinWidth() * 2;
        ean.PrintToCanvas(pdf, {72, 72, 72 + width, 72 + height});
        if (ean.LastPaintError() != barcode::erOK) {
            // On a paint error, the started document is aborted rather than ended.
            pdf.abort();
            err << "cannot draw " << pdfPath << ": " << ean.LastPaintErrorText() << "\n";
            return 1;
        }
        if (const auto written = pdf.endDoc(); !written) {
            err << "cannot write " << pdfPath << ": " << written.error << "\n";
            return 1;
        }
    }
    return 0;
}

// Only "pdf sample OUT.pdf" is accepted; any further words go to PdfSample::write as pictures.
int runPdf(CliContext &, const QStringList &args)
{
    if (args.size() < 2 || args[0] != QLatin1String("sample"))
        return usage();
    const auto written = printing::PdfSample::write(args[1], args.mid(2));
    if (!written) {
        QTextStream(stderr) << "cannot write " << args[1] << ": " << written.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

static const CommandRegistration barcodeCommand(
    QStringLiteral("barcode"), runBarcode,
    "barcode --type NAME|list --text TEXT [--png OUT.png] [--pdf OUT.pdf] [--module N] [--height PX]"
    " [--no-labels] [--addon TEXT]");
static const CommandRegistration pdfCommand(QStringLiteral("pdf"), runPdf, "pdf sample OUT.pdf [PICTURE ...]");

}  // namespace morvane::cli
