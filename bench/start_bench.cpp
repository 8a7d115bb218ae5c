// From starting the program to the first painted main window with its
// article list: every window is made, the list read and shown.
#include "core/app/folders.h"
#include "core/app/workspace.h"
#include "core/articles/article_io.h"
#include "core/articles/sample_articles.h"
#include "core/base/clock.h"
#include "core/base/scripted_prompter.h"
#include "bench/main_window_start.h"
#include "ui/app/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

// Writes an article file with the given number of generated articles once, untimed. Each iteration
// then builds a new main window on that folder, waits until its start sequence has finished, grabs
// it and reports the elapsed time by hand.
void StartToFirstPaint(benchmark::State &state)
{
    QTemporaryDir data;
    QTemporaryDir userHome;
    // Data and config lookups through the XDG paths go to an empty temporary folder, so every
    // start sees the same per-user state.
    qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", userHome.path().toUtf8());
    const QString folder = data.path() + u'/';
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
    ws.articles = articles::generateSampleArticles(int(state.range(0)), 1);
    if (articles::SaveFile(ws) != articles::SaveResult::Saved)
        return state.SkipWithError("cannot write the article file");

    for (auto _ : state) {
        // Started before the window is constructed, so constructing the windows and reading and
        // showing the list are all counted.
        QElapsedTimer clockStart;
        clockStart.start();
        ui::TMainForm form(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        if (!bench::showUntilStarted(form, 30000))
            return state.SkipWithError("the window did not start");
        benchmark::DoNotOptimize(form.grab());
        // The manual time is given in seconds, converted from nanoseconds.
        state.SetIterationTime(double(clockStart.nsecsElapsed()) / 1e9);
        // The window is closed before the next iteration builds a new one.
        form.close();
    }
}

}  // namespace

// Five iterations, timed by hand rather than by the framework.
BENCHMARK(StartToFirstPaint)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
