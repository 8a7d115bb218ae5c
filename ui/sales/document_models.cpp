/*
 * Table models that show data owned elsewhere through raw pointers: a document file, one
 * document's positions, a list of local articles, and an article chooser. Each show call swaps the
 * pointer between beginResetModel and endResetModel, so views query everything again. The models
 * keep no copy, so the data must outlive its display, and any change to it needs another show
 * call. Cell text comes from the sales column functions. Header captions pass through the optional
 * translate function. ArticleChooserModel keeps rows_, a list of source indices, so filtering
 * reorders nothing and copies no article.
 */
#include "ui/sales/document_models.h"

#include "core/articles/article_numbers.h"
#include "core/sales/document_columns.h"
#include "core/sales/money.h"

namespace morvane::ui {

namespace {
// An empty translate function leaves the text as it is.
QString translated(const std::function<QString(const QString &)> &translate, const QString &text)
{
    return translate ? translate(text) : text;
}
}  // namespace

void DocumentListModel::show(const sales::DocumentFile *file, QString shortDateFormat)
{
    beginResetModel();
    file_ = file;
    dateFormat_ = std::move(shortDateFormat);
    endResetModel();
}

int DocumentListModel::rowCount(const QModelIndex &parent) const
{
    // Without a file there are no rows. A child index also has none, so the table stays flat.
    return parent.isValid() || !file_ ? 0 : int(file_->documents.size());
}

int DocumentListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sales::kDocumentColumnCount;
}

QVariant DocumentListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !file_ || index.row() >= rowCount())
        return {};
    QString text = sales::documentColumnText(file_->documents[std::size_t(index.row())], index.column(), dateFormat_);
    // The text column of a list row joins CR LF pairs with a space so the cell stays on one line.
    // A lone LF is not replaced.
    if (index.column() == sales::ColText)
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // value() gives an empty caption for a section outside the caption list.
    return translated(translate, sales::documentColumnCaptions().value(section));
}

void PositionModel::show(const sales::Document *document, QChar separator, QStringList articleTitles)
{
    beginResetModel();
    document_ = document;
    separator_ = separator;
    articleTitles_ = std::move(articleTitles);
    endResetModel();
}

int PositionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !document_ ? 0 : int(document_->positions.size());
}

int PositionModel::columnCount(const QModelIndex &parent) const
{
    // There are six fixed columns plus one per article title. For example, three titles give nine
    // columns.
    return parent.isValid() ? 0 : 6 + int(articleTitles_.size());
}

QVariant PositionModel::data(const QModelIndex &index, int role) const
{
    if (!document_ || index.row() >= rowCount())
        return {};
    // Columns 0, 3 and 5 are right-aligned. This role is answered before the display-role check.
    if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 3 || index.column() == 5))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return sales::positionColumnText(document_->positions[std::size_t(index.row())], index.column(), separator_);
}

QVariant PositionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (section < 6)
        return translated(translate, sales::positionColumnCaptions().value(section));
    // Section 6 shows articleTitles_[0], section 7 shows articleTitles_[1], and so on.
    return articleTitles_.value(section - 6);
}

void LocalArticleModel::show(const std::vector<sales::LocalArticle> *articles, QChar separator)
{
    beginResetModel();
    articles_ = articles;
    separator_ = separator;
    endResetModel();
}

int LocalArticleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !articles_ ? 0 : int(articles_->size());
}

int LocalArticleModel::columnCount(const QModelIndex &parent) const
{
    // The five columns match the five captions in headerData.
    return parent.isValid() ? 0 : 5;
}

QVariant LocalArticleModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !articles_ || index.row() >= rowCount())
        return {};
    return sales::localArticleColumnText((*articles_)[std::size_t(index.row())], index.column(), separator_);
}

QVariant LocalArticleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const QStringList captions = {QStringLiteral("Einheit"), QStringLiteral("ArtNr"), QStringLiteral("MWST"),
                                         QStringLiteral("Bezeichnung"), QStringLiteral("Preis")};
    return translated(translate, captions.value(section));
}

// Only one source is active: local_ is cleared here. rows_ becomes the identity list 0..n-1, so
// nothing is filtered. A null list gives zero rows.
void ArticleChooserModel::showArticles(const articles::ArticleList *list, QString unit, QStringList titles)
{
    beginResetModel();
    articles_ = list;
    local_ = nullptr;
    unit_ = std::move(unit);
    titles_ = std::move(titles);
    rows_.resize(list ? list->size() : 0);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i] = int(i);
    endResetModel();
}

// Clearing titles_ leaves six columns. text() returns empty for column 5 and above when showing
// local articles, so the Barcode column stays blank.
void ArticleChooserModel::showLocal(const std::vector<sales::LocalArticle> *list, QChar separator)
{
    beginResetModel();
    articles_ = nullptr;
    local_ = list;
    separator_ = separator;
    titles_.clear();
    rows_.resize(list ? list->size() : 0);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i] = int(i);
    endResetModel();
}

int ArticleChooserModel::sourceCount() const
{
    return articles_ ? int(articles_->size()) : local_ ? int(local_->size()) : 0;
}

// For warehouse articles, column 6 repeats the name. Columns from 7 on show article field
// column-7, and are empty past kFieldCount. For example, column 9 shows field 2.
QString ArticleChooserModel::text(int source, int column) const
{
    if (articles_) {
        const articles::Article &a = (*articles_)[std::size_t(source)];
        switch (column) {
        case 0: return unit_;
        case 1: return articles::GetFirstartnr(a.field(articles::ArtikelNr));
        case 2: return a.field(articles::MwstSatz);
        case 3: return a.name;
        case 4: return a.field(articles::VkPreis);
        case 5: return a.field(articles::Barcode);
        case 6: return a.name;
        default: return column - 7 < articles::kFieldCount ? a.field(column - 7) : QString();
        }
    }
    // Only columns 0..4 have text for local articles.
    return column < 5 ? sales::localArticleColumnText((*local_)[std::size_t(source)], column, separator_) : QString();
}

// The filter scans every source row, not just the shown ones, so typing more narrows the list and
// deleting widens it again. Leading and trailing blanks are dropped, so " ab " searches for "ab".
// A row stays when any of its columns, title columns included, contains that text.
void ArticleChooserModel::filter(const QString &typed)
{
    const QString wanted = typed.trimmed();
    beginResetModel();
    rows_.clear();
    const int columns = columnCount();
    for (int i = 0; i < sourceCount(); ++i) {
        bool keep = wanted.isEmpty();
        for (int c = 0; !keep && c < columns; ++c)
            keep = text(i, c).contains(wanted, Qt::CaseInsensitive);
        if (keep)
            rows_.push_back(i);
    }
    endResetModel();
}

// The result is a shown-row index; sourceRow maps it to the source. Rows are tried in order, and
// within a row columns 1, 3 and 5. Unlike filter, the text is not trimmed here.
int ArticleChooserModel::findExact(const QString &typed) const
{
    for (std::size_t r = 0; r < rows_.size(); ++r)
        for (int c : {1, 3, 5})
            if (QString::compare(text(rows_[r], c), typed, Qt::CaseInsensitive) == 0)
                return int(r);
    return -1;
}

int ArticleChooserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ArticleChooserModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6 + int(titles_.size());
}

QVariant ArticleChooserModel::data(const QModelIndex &index, int role) const
{
    // No null check is needed: without a source, rows_ is empty and every row fails this test.
    if (role != Qt::DisplayRole || index.row() >= rowCount())
        return {};
    return text(rows_[std::size_t(index.row())], index.column());
}

QVariant ArticleChooserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const QStringList captions = {QStringLiteral("Einheit"), QStringLiteral("ArtNr"), QStringLiteral("MWST"),
                                         QStringLiteral("Bezeichnung"), QStringLiteral("Preis"),
                                         QStringLiteral("Barcode")};
    // Sections past the six captions take the titles given to showArticles.
    if (section < 6)
        return translated(translate, captions.value(section));
    return titles_.value(section - 6);
}

}  // namespace morvane::ui
