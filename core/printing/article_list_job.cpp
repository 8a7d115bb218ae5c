#include "core/printing/article_list_job.h"

#include "core/articles/column_titles.h"
#include "core/booking/stock_of_day.h"
#include "core/printing/picture.h"

#include <QDir>

namespace morvane::printing {

namespace {

std::array<QString, kPrintColumnCount> currentTitles(app::Workspace &ws)
{
    std::array<QString, kPrintColumnCount> titles;
    for (int k = 0; k < kPrintColumnCount; ++k)
        titles[std::size_t(k)] = ws.translator.translate(articles::listColumnTitles()[std::size_t(k)]);
    return titles;
}

}  // namespace

ArticleListInput articleListInput(app::Workspace &ws, const ArticleListSettings &settings, std::vector<bool> marked)
{
    ArticleListInput in;
    in.articles = &ws.articles;
    in.marked = std::move(marked);
    in.spaltedruck = ws.articleSettings.spaltedruck;
    in.titles = currentTitles(ws);
    in.today = ws.clock.now().date();
    const QString folder = ws.folders.progpath;
    in.loadPicture = [folder](const QString &path) {
        return Picture::load(QDir(folder).absoluteFilePath(path)).image;
    };
    if (settings.tracing()) {
        std::vector<bool> wanted(ws.articles.size());
        for (std::size_t r = 0; r < ws.articles.size(); ++r)
            wanted[r] = passesRowFilter(settings, ws.articles[r], r < in.marked.size() && in.marked[r]);
        in.traced = booking::stockOfDay(ws.articles, wanted, booking::stockJournal(ws), settings.day,
                                        settings.traceDeliveryDate, ws.format);
    }
    return in;
}

std::optional<std::array<bool, kPrintColumnCount>> columnsByTitle(app::Workspace &ws, const QStringList &titles,
                                                                 QString *unknown)
{
    const auto current = currentTitles(ws);
    std::array<bool, kPrintColumnCount> on{};
    for (const QString &title : titles) {
        const QString wanted = title.trimmed();
        const auto it = std::find_if(current.begin(), current.end(), [&](const QString &t) {
            return t.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (it == current.end()) {
            if (unknown)
                *unknown = title;
            return std::nullopt;
        }
        on[std::size_t(it - current.begin())] = true;
    }
    return on;
}

}  // namespace morvane::printing
