// Lists every text the program shows: starts the main window offscreen on a
// small sample data folder, shows each of its windows once, and writes the
// source texts the translator met to <folder>/sources.txt. Each language
// table of the folder gets the new texts as rows to translate.
//
//   morvane-collect-texts I18N_FOLDER

#include "core/articles/article_io.h"
#include "core/articles/sample_articles.h"
#include "core/base/clock.h"
#include "core/base/scripted_prompter.h"
#include "core/i18n/message_table.h"
#include "tools/i18n/source_texts.h"
#include "tools/i18n/translation_table.h"
#include "ui/app/main_form.h"
#include "ui/app/window_registry.h"
#include "ui/i18n/component_translator.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace morvane;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A data folder with a few articles, so the windows that read the list have
// something to show.
bool prepareDataFolder(const QString &folder)
{
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
    ws.articles = articles::generateSampleArticles(5, 1);
    return articles::SaveFile(ws) == articles::SaveResult::Saved;
}

// Numbers, dates and arrows read the same in every language.
bool needsTranslation(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The texts the windows met, and those the code hands the translator while
// an action runs.
QStringList sourcesOf(const i18n::Dictionary &dictionary, const QDir &sourceRoot)
{
    QStringList sources;
    for (int i = 0; i < dictionary.size(); ++i)
        sources << dictionary.entry(i).texts[i18n::Dictionary::kGermanSlot];
    sources += i18n::tables::translatedLiteralsIn(
        {sourceRoot.filePath(QStringLiteral("app")), sourceRoot.filePath(QStringLiteral("core")),
         sourceRoot.filePath(QStringLiteral("ui"))});
    sources.removeIf([](const QString &text) { return !needsTranslation(text); });
    return sources;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: morvane-collect-texts I18N_FOLDER\n");
        return 2;
    }
    const QDir out(args[0]);

    // No per-user dictionary and none beside this program: every text met is new.
    QTemporaryDir userHome;
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", userHome.path().toUtf8());
    if (!prepareDataFolder(data.path() + u'/')) {
        std::fprintf(stderr, "cannot write the sample data folder\n");
        return 1;
    }

    // Whatever a window asks while it is shown is answered by closing it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);

    ui::TMainForm form(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    form.show();
    QApplication::processEvents();
    i18n::Translator &translator = form.workspace().translator;
    for (int n = 1; n <= i18n::MessageTable::kCount; ++n)
        translator.message(n);
    for (const QString &name : form.windows().made()) {
        QDialog *window = form.windows().window(name);
        window->show();
        QApplication::processEvents();
        ui::TranslateComponents(window, translator);
        window->hide();
        QApplication::processEvents();
    }
    ui::TranslateComponents(&form, translator);

    const QStringList sources = sourcesOf(form.workspace().dictionary, QDir(out.filePath(QStringLiteral(".."))));
    if (!writeFile(out.filePath(QStringLiteral("sources.txt")), i18n::tables::writeSources(sources))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(QStringLiteral("sources.txt"))));
        return 1;
    }
    int status = 0;
    for (const auto &language : i18n::tables::languages()) {
        const QString path = out.filePath(QString::fromLatin1(language.file) + QStringLiteral(".tsv"));
        QFile file(path);
        i18n::tables::Table table;
        if (file.open(QIODevice::ReadOnly))
            table = i18n::tables::parse(file.readAll());
        file.close();
        if (!table.faults.isEmpty()) {
            // A table with faults is left for its translator to mend first.
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(table.faults.join(u"; ")));
            status = 1;
            continue;
        }
        i18n::tables::addMissingRows(table, sources, language.slot);
        if (!writeFile(path, i18n::tables::write(table.rows))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            status = 1;
        }
    }
    std::printf("%lld texts\n", static_cast<long long>(sources.size()));
    return status;
}
