#pragma once

#include "core/barcode/custom_ean.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace morvane::barcode::testing_support {

// The symbol drawn at a whole number of pixels per module (Security on),
// with a white margin, as a PNG in a temporary folder.
QImage renderSymbol(TCustomEAN &ean, int modulePx = 3, int height = 160, int margin = 40);
QString savePng(const QImage &image, const QString &name);

// Output of the command-line decoders; the test fails with the install
// command when a decoder is missing.
QStringList zbarimg(const QString &png, const QStringList &extraOptions = {});
QString zxingReader(const QString &png);
// Many pictures at once, one process per decoder, both decoders at the same
// time: what each read, by picture path. zbar gives "TYPE:data" lines,
// ZXing the contents (an add-on after a blank).
struct BatchReadings {
    QHash<QString, QStringList> zbar;
    QHash<QString, QStringList> zxing;
};
BatchReadings decodeAll(const QStringList &pngs);
// Runs a program and returns its standard output; fails the test when it
// cannot start.
QString runTool(const QString &program, const QStringList &args, const QString &installHint,
                const QByteArray &stdinData = {});

}  // namespace morvane::barcode::testing_support
