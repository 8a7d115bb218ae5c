// Builds the shipped "translate.dat" from the language tables.
//
//   morvane-make-dictionary I18N_FOLDER OUTPUT_FILE

#include "tools/i18n/translation_table.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: morvane-make-dictionary I18N_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    QStringList faults;
    // Faults from every file are gathered first; any fault ends the run with status 1 before
    // output is written.
    const auto dictionary = morvane::i18n::tables::buildDictionary(args[0], &faults);
    if (!faults.isEmpty()) {
        for (const QString &fault : faults)
            std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    // QSaveFile replaces the output only on commit, so a failed write keeps the old file.
    QSaveFile file(args[1]);
    const QByteArray bytes = dictionary.serialize();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
