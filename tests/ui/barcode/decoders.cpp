/*
 * Draws barcode symbols into images and reads pictures back with the external decoders zbarimg and
 * ZXingReader, so tests can check that symbols scan. Programs are looked up on PATH; a missing one
 * fails the test with an install command and yields empty output. decodeAll starts zbar on every
 * picture in the background, reads ZXing in groups meanwhile, and then parses zbar's XML. Results
 * are keyed by picture path.
 */
#include "decoders.h"

#include "ui/printing/qt_canvas.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace morvane::barcode::testing_support {

QImage renderSymbol(TCustomEAN &ean, int modulePx, int height, int margin)
{
    // Width is MinWidth() - 1 modules, at least 1, of modulePx each. For example, MinWidth 96 at 3
    // px gives 285 px plus 2 × 40 margin = 365 px wide, and 160 + 80 = 240 px high.
    const int modules = ean.MinWidth() - 1;
    const int width = std::max(modules, 1) * modulePx;
    QImage image(width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The canvas exists only in this block, so it is gone before the image is returned.
        printing::QtCanvas canvas(image);
        // Sets Security on the caller's object, which stays changed after the call.
        ean.Security = true;
        ean.PrintToCanvas(canvas, {margin, margin, margin + width, margin + height});
    }
    return image;
}

QString savePng(const QImage &image, const QString &name)
{
    // One folder for the whole test process, removed at exit; saving a name twice overwrites the
    // earlier picture.
    static QTemporaryDir dir;
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

namespace {

QStringList zbarOptions()
{
    // Turns on the EAN-2/EAN-5 add-ons, UPC-A and UPC-E, and interleaved 2 of 5 down to length 2;
    // -q keeps only the decoded lines.
    return {QStringLiteral("--nodbus"), QStringLiteral("-q"), QStringLiteral("-Sean2.enable"),
            QStringLiteral("-Sean5.enable"), QStringLiteral("-Supca.enable"), QStringLiteral("-Supce.enable"),
            QStringLiteral("-Si25.min-length=2")};
}

bool startTool(QProcess &p, const QString &program, const QStringList &args, const QString &installHint,
               const QByteArray &stdinData = {})
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing; install it with: " << installHint.toStdString();
        return false;
    }
    // The executable is started by full path, and ADD_FAILURE records a non-fatal failure, so the
    // caller carries on with empty results.
    p.start(exe, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " did not start";
        return false;
    }
    if (!stdinData.isEmpty())
        p.write(stdinData);
    // Closing stdin, even when nothing was written, lets a tool that reads its input see the end.
    p.closeWriteChannel();
    return true;
}

}  // namespace

QString runTool(const QString &program, const QStringList &args, const QString &installHint,
                const QByteArray &stdinData)
{
    QProcess p;
    if (!startTool(p, program, args, installHint, stdinData))
        return {};
    // Waits up to 60 s; whatever stdout holds by then is returned, including an empty string after
    // a failed start.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList zbarimg(const QString &png, const QStringList &extraOptions)
{
    QStringList args = zbarOptions();
    args += extraOptions;
    args << png;
    const QString out = runTool(QStringLiteral("zbarimg"), args, QStringLiteral("apt-get install -y zbar-tools"));
    // One entry per decoded symbol; empty lines are dropped.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

namespace {

// "path FORMAT "content"" per symbol; the paths are ours and hold no blank.
void readZxingLines(const QByteArray &output, QHash<QString, QStringList> &out)
{
    for (const QString &line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        // For `/t/a.png EAN-13 "123"`, the key is the text before the first blank and the value is
        // what lies between the first quote and the closing one. Lines without a quote or not
        // ending in one are skipped.
        const qsizetype quote = line.indexOf(u'"');
        const qsizetype blank = line.indexOf(u' ');
        if (quote < 0 || blank < 0 || !line.endsWith(u'"'))
            continue;
        out[line.left(blank)] << line.mid(quote + 1, line.size() - quote - 2);
    }
}

// ZXingReader 1.4 stops at an internal assertion when its extra pass over a
// downscaled copy finds a symbol again (large pictures), losing the buffered
// answers of all the others: -noscale reads at full resolution only, the
// stricter test anyway. Groups that still end abnormally are read again
// picture by picture, so one failure does not hide the rest.
void zxingInGroups(const QStringList &pngs, QHash<QString, QStringList> &out)
{
    // 24 pictures per process; if the tool is missing, the rest are skipped because the failure is
    // already recorded.
    constexpr qsizetype kGroup = 24;
    for (qsizetype at = 0; at < pngs.size(); at += kGroup) {
        const QStringList group = pngs.mid(at, kGroup);
        QProcess p;
        if (!startTool(p, QStringLiteral("ZXingReader"), QStringList{QStringLiteral("-1"), QStringLiteral("-noscale")} << group,
                       QStringLiteral("apt-get install -y zxing-cpp-tools")))
            return;
        p.waitForFinished(300000);
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            readZxingLines(p.readAllStandardOutput(), out);
            continue;
        }
        // After a group ends abnormally, each picture is read alone; a failed run adds its error
        // text as a reading for that picture, so the comparison shows it.
        for (const QString &png : group) {
            QProcess one;
            // No install hint here, since the tool was found for the group.
            startTool(one, QStringLiteral("ZXingReader"), {QStringLiteral("-1"), QStringLiteral("-noscale"), png}, {});
            one.waitForFinished(60000);
            readZxingLines(one.readAllStandardOutput(), out);
            if (one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0)
                out[png] << QStringLiteral("(ZXingReader failed: %1)")
                                .arg(QString::fromUtf8(one.readAllStandardError()).trimmed());
        }
    }
}

}  // namespace

BatchReadings decodeAll(const QStringList &pngs)
{
    BatchReadings out;
    // An empty list starts no process.
    if (pngs.isEmpty())
        return out;
    QProcess zbar;
    // zbar is started first but read only after every ZXing group has finished, so both decoders
    // run at the same time.
    const bool zbarRuns = startTool(zbar, QStringLiteral("zbarimg"), zbarOptions() << QStringLiteral("--xml") << pngs,
                                    QStringLiteral("apt-get install -y zbar-tools"));
    zxingInGroups(pngs, out.zxing);
    if (zbarRuns) {
        zbar.waitForFinished(300000);
        QXmlStreamReader xml(zbar.readAllStandardOutput());
        QString source;
        QString type;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // source and type persist across elements, so each data element is filed under the
            // most recent picture path and symbol type as "TYPE:data".
            if (xml.name() == QLatin1String("source"))
                source = xml.attributes().value(QLatin1String("href")).toString();
            else if (xml.name() == QLatin1String("symbol"))
                type = xml.attributes().value(QLatin1String("type")).toString();
            else if (xml.name() == QLatin1String("data"))
                out.zbar[source] << type + u':' + xml.readElementText();
        }
    }
    return out;
}

QString zxingReader(const QString &png)
{
    // Unlike decodeAll, this reads a single picture with scaling left on and returns the trimmed
    // output.
    return runTool(QStringLiteral("ZXingReader"), {QStringLiteral("-1"), png},
                   QStringLiteral("apt-get install -y zxing-cpp-tools"))
        .trimmed();
}

}  // namespace morvane::barcode::testing_support
