/*
 * Prepares what the article list printout reads from the workspace and offers helpers for the
 * print dialogs: matching column titles, keeping chosen rows across a reload, collecting filter
 * choices and building fixed-pitch pick-list lines. Column titles are always compared in their
 * translated form. currentTitles passes each list column title through the translator, which may
 * add unknown titles to the dictionary. articleListInput binds a picture loader to
 * ws.folders.progpath. Only when tracing is on does it compute the stock of the chosen day, for
 * the rows that pass the print row filter.
 */
#include "core/printing/article_list_job.h"

#include "core/articles/column_titles.h"
#include "core/booking/stock_of_day.h"
#include "core/printing/picture.h"

#include <QDir>
#include <QSet>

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
    // The folder is captured by value, so the loader still works after this call returns. A
    // relative path is resolved against the folder, while an absolute one is kept as it is.
    in.loadPicture = [folder](const QString &path) {
        return Picture::load(QDir(folder).absoluteFilePath(path)).image;
    };
    if (settings.tracing()) {
        // One flag per article; a row past the end of marked counts as unmarked, so a shorter
        // marked vector is accepted.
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
        // Spaces around the given title and letter case are ignored, and the first matching column
        // wins. Example: " name " selects the column currently titled "Name".
        const auto it = std::find_if(current.begin(), current.end(), [&](const QString &t) {
            return t.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (it == current.end()) {
            if (unknown)
                *unknown = title;
            // One unknown title rejects the whole list, and the columns already matched are
            // discarded.
            return std::nullopt;
        }
        on[std::size_t(it - current.begin())] = true;
    }
    return on;
}

namespace {

QString identityOf(const articles::Article &a)
{
    // A NUL character separates the parts, so "ab"+"c" and "a"+"bc" give different keys as long as
    // no field holds NUL.
    const QChar cut(0);
    return a.name + cut + a.field(articles::ArtikelNr) + cut + a.field(articles::Barcode) + cut
           + a.field(articles::Chargennr) + cut + a.field(articles::Haltbarkeitsdatum);
}

}  // namespace

ChosenArticles::ChosenArticles(const articles::ArticleList &articles, const std::vector<bool> &rows)
{
    // Rows beyond either vector are ignored. Articles with the same identity share one key, so
    // rowsIn chooses all of them again.
    for (std::size_t r = 0; r < articles.size() && r < rows.size(); ++r)
        if (rows[r])
            keys_.insert(identityOf(articles[r]));
}

std::vector<bool> ChosenArticles::rowsIn(const articles::ArticleList &articles) const
{
    std::vector<bool> rows(articles.size());
    // An empty choice skips building keys for the articles and yields all false.
    if (!keys_.isEmpty())
        for (std::size_t r = 0; r < articles.size(); ++r)
            rows[r] = keys_.contains(identityOf(articles[r]));
    return rows;
}

PrintFilterLists printFilterLists(const articles::ArticleList &articles)
{
    PrintFilterLists lists;
    QSet<QString> categories, places;
    for (const articles::Article &a : articles) {
        const QString &category = a.field(articles::Kategorie);
        const QString &place = a.field(articles::Lagerplatz);
        // The set gives the once-only check and the list keeps the first-seen order; an empty text
        // is offered like any other.
        if (!categories.contains(category)) {
            categories.insert(category);
            lists.categories << category;
        }
        if (!places.contains(place)) {
            places.insert(place);
            lists.places << place;
        }
    }
    return lists;
}

QStringList pickListLines(const articles::ArticleList &articles, bool numberFirst)
{
    qsizetype nameWidth = 0;
    // Widths are measured over all articles first, so each column ends at the same place on every
    // line. Example: names "Salt" and "Sugar" give nameWidth 5 and "Salt |".
    std::array<qsizetype, articles::kFieldCount> widths{};
    for (const articles::Article &a : articles) {
        nameWidth = std::max(nameWidth, a.name.size());
        for (int f = 0; f < articles::kFieldCount; ++f)
            widths[std::size_t(f)] = std::max(widths[std::size_t(f)], a.field(f).size());
    }
    QStringList lines;
    lines.reserve(qsizetype(articles.size()));
    for (const articles::Article &a : articles) {
        auto field = [&](int f) { return a.field(f).leftJustified(widths[std::size_t(f)]) + u'|'; };
        const QString name = a.name.leftJustified(nameWidth) + u'|';
        // The article number column is placed here, before or after the name; the loop below adds
        // the remaining fields from index 1 on.
        QString line = numberFirst ? field(articles::ArtikelNr) + name : name + field(articles::ArtikelNr);
        for (int f = 1; f < articles::kFieldCount; ++f)
            line += field(f);
        lines << line;
    }
    return lines;
}

}  // namespace morvane::printing
