/*
 * Serves the workspace's article list to a Qt table view by reading `ws_.articles` in place, with
 * column 0 the name and every other column mapped through the settings' column order to an article
 * field. `reload` caches the translated header titles, and it must run after the list or column
 * order changes, because `headerData` and `columnTitle` read only that cache. Row colours and the
 * status icon come from `RowAppearance`. The six traffic-light icons are built in the constructor,
 * and other circle colours are drawn on first use and cached. In-place name edits go to the
 * `renameRow` callback.
 */
#include "ui/articles/article_table_model.h"

#include "core/articles/column_titles.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace morvane::ui {

using namespace articles;

namespace {

// Draws an antialiased 16×16 circle with a black outline on a transparent pixmap; the half-pixel
// offset keeps the 15-pixel ellipse inside the pixmap. A valid `mark` adds a 6×6 square covering
// pixels 10 to 15 in the lower right.
QIcon circle(const QColor &fill, const QColor &mark = QColor())
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    if (mark.isValid()) {
        // The "ordered" variants carry a small blue square in the corner.
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawRect(10, 10, 6, 6);
    }
    return QIcon(pixmap);
}

// The low byte is red and the high byte blue, e.g. 0x0000FF gives red (255, 0, 0) and 0xFF0000
// gives blue.
QColor fromBgr(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// CRLF pairs are replaced first so that each becomes one space, not two; lone LF or CR then become
// spaces too, e.g. "a\r\nb\nc" becomes "a b c". Text without either is returned as it is.
QString singleLine(QStringView text)
{
    QString out = text.toString();
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return out;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out;
}

}  // namespace

ArticleTableModel::ArticleTableModel(app::Workspace &workspace, QObject *parent)
    : QAbstractTableModel(parent), ws_(workspace)
{
    const QColor green(0, 170, 0), yellow(240, 200, 0), red(220, 0, 0), ordered(0, 90, 220);
    // `iconFor` indexes this list by `icon.trafficLight`: 0 to 2 are plain green, yellow and red,
    // and 3 to 5 the same with the ordered mark. An index outside 0..5 yields an empty icon
    // through `QList::value`.
    trafficLights_ = {circle(green), circle(yellow), circle(red),
                      circle(green, ordered), circle(yellow, ordered), circle(red, ordered)};
    reload();
}

void ArticleTableModel::reload()
{
    beginResetModel();
    titles_.clear();
    for (int c = 0; c < kListColumnCount; ++c) {
        // The title table has the name at index 0, so a field's title sits at field plus one; e.g.
        // if `spalte[0]` is 4, column 1 gets title 5.
        const int source = c == 0 ? 0 : fieldOfColumn(c) + 1;
        titles_ << ws_.translator.translate(listColumnTitles()[std::size_t(source)]);
    }
    endResetModel();
}

int ArticleTableModel::fieldOfColumn(int column) const
{
    // Column 0 (or below) returns -1, which `data` takes to mean the name.
    return column <= 0 ? -1 : ws_.articleSettings.spalte.at(column - 1);
}

QString ArticleTableModel::columnTitle(int column) const
{
    return titles_.value(column);
}

int ArticleTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(ws_.articles.size());
}

int ArticleTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kListColumnCount;
}

QIcon ArticleTableModel::iconFor(const Article &article) const
{
    const StatusIcon icon = RowAppearance::statusIcon(article, ws_.listOptions, ws_.format);
    if (icon.kind == StatusIcon::Kind::TrafficLight)
        return trafficLights_.value(icon.trafficLight);
    // `circles_` is mutable so this const method can cache one icon per BGR value.
    auto it = circles_.find(icon.circleBgr);
    if (it == circles_.end())
        it = circles_.insert(icon.circleBgr, circle(fromBgr(icon.circleBgr)));
    return *it;
}

QVariant ArticleTableModel::data(const QModelIndex &index, int role) const
{
    // Rows at or beyond the current article count yield no data.
    if (!index.isValid() || index.row() >= int(ws_.articles.size()))
        return {};
    const Article &article = ws_.articles[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        const int field = fieldOfColumn(index.column());
        return singleLine(field < 0 ? QStringView(article.name) : article.view(field));
    }
    case Qt::EditRole:
        // Only the name column has an edit value, which the in-place editor starts from.
        return index.column() == 0 ? QVariant(article.name) : QVariant();
    case Qt::ToolTipRole: {
        const int field = fieldOfColumn(index.column());
        const QString &text = field < 0 ? article.name : article.field(field);
        // The cell shows the text flattened to one line, so the tooltip carries the full text, but
        // only when it contains a line feed.
        return text.contains(u'\n') ? QVariant(text) : QVariant();
    }
    case Qt::BackgroundRole: {
        const std::uint32_t bgr = RowAppearance::background(article, ws_.listOptions, ws_.format, ws_.clock.now());
        // White rows return no brush, so the view's own background applies.
        if (bgr == RowAppearance::kWhite)
            return {};
        return fromBgr(bgr);
    }
    case Qt::ForegroundRole: {
        const std::uint32_t bgr = RowAppearance::background(article, ws_.listOptions, ws_.format, ws_.clock.now());
        // The background is computed again here: coloured rows get black text, and white rows keep
        // the view's default text colour.
        return bgr == RowAppearance::kWhite ? QVariant() : QVariant(QColor(Qt::black));
    }
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(iconFor(article)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ArticleTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editable only when both the flag and the callback are set; `setData` repeats the same check.
    if (index.isValid() && index.column() == 0 && nameEditable && renameRow)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ArticleTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !nameEditable || !renameRow)
        return false;
    // The callback's result becomes `setData`'s result.
    return renameRow(index.row(), value.toString());
}

QVariant ArticleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Vertical headers and other roles fall back to the base class.
    return titles_.value(section);
}

}  // namespace morvane::ui
