// What a workstation's window does when another one saved the article list:
// the change detection reads the list again, refreshes the table and keeps
// the marked article and the scroll position; then the window is painted.
#include "core/app/folders.h"
#include "core/app/workspace.h"
#include "core/articles/article_io.h"
#include "core/articles/sample_articles.h"
#include "core/base/clock.h"
#include "core/base/scripted_prompter.h"
#include "bench/main_window_start.h"
#include "ui/app/main_form.h"
#include "ui/articles/article_table_model.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace morvane;
using namespace morvane::articles;

namespace {

// Sets up a second Workspace as the other workstation and has it write the article file into a
// temporary folder. It then starts the main window on that folder and marks and scrolls to one
// row. Each iteration changes a quantity in the other workspace and saves it, untimed, and then
// times the refresh and the paint. After the loop it checks that the marked row, the scroll
// position and the last saved quantity are still there.
void RefreshAfterAnotherSave(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir data;
    QTemporaryDir userHome;
    // Per-user data that the window looks up through the XDG data path lands in a fresh temporary
    // folder.
    qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
    const QString folder = data.path() + u'/';
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    // The other workstation.
    app::Workspace other(app::Folders{folder, folder, folder}, clock, prompter);
    other.articles = generateSampleArticles(count, 1);
    if (SaveFile(other) != SaveResult::Saved)
        return state.SkipWithError("cannot write the article file");

    ui::TMainForm form(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
    if (!bench::showUntilStarted(form, 20000))
        return state.SkipWithError("the window did not start");
    // The marked row is three quarters down the list: 7500 for 10,000 articles and 75000 for
    // 100,000.
    const int markedRow = count * 3 / 4;
    form.articleView()->selectRow(markedRow);
    form.articleView()->scrollTo(form.articleModel()->index(markedRow, 0));
    // The selection and scroll take effect only once events are processed, so the scroll bar value
    // is read afterwards; the final check compares against it.
    QApplication::processEvents();
    const int scroll = form.articleView()->verticalScrollBar()->value();

    // Counts up by one per iteration, so every save writes a different value (1, 2, 3, …), and
    // after the loop it holds the value the refreshed list must show.
    int quantity = 0;
    for (auto _ : state) {
        // Editing and saving on the other workstation are outside the measurement; only the
        // refresh, the event processing and the grab are timed.
        state.PauseTiming();
        // A booking elsewhere: one quantity changes, the list is saved.
        other.articles[std::size_t(markedRow)].setField(Menge, QString::number(++quantity));
        SaveFile(other);
        state.ResumeTiming();
        // The refresh is started by calling Timer2Timer directly, and processing events lets the
        // table update before grab() paints the whole window.
        form.Timer2Timer();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.grab());
    }
    const QModelIndex current = form.articleView()->currentIndex();
    if (current.row() != markedRow || form.articleView()->verticalScrollBar()->value() != scroll
        || form.workspace().articles[std::size_t(markedRow)].view(Menge) != QString::number(quantity))
        state.SkipWithError("the refreshed list lost the marked article, the scroll position or the change");
}

}  // namespace

// Real time is measured rather than CPU time, at 10,000 and 100,000 articles.
BENCHMARK(RefreshAfterAnotherSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform when none is set, so no display is needed; QApplication
    // must exist before any benchmark creates widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
