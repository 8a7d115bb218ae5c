/*
 * Turns two free-text fields of an article into things that may be opened: picture file names
 * filtered by their ending, and a web address limited to four schemes.
 */
#include "core/articles/article_links.h"

#include <QFileInfo>

namespace morvane::articles {

QStringList pictureFiles(const Article &article)
{
    // Endings are compared after lowercasing, so "Photo.JPG" counts as a picture.
    static const QStringList pictureEndings{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                            QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tif"),
                                            QStringLiteral("tiff"), QStringLiteral("webp")};
    QStringList files;
    QString text = article.field(Bild);
    // Turning every '\r' into '\n' splits Windows, Unix and old Mac line ends alike; empty pieces
    // are skipped.
    text.replace(u'\r', u'\n');
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString file = line.trimmed();
        // The suffix is taken after the last dot, so "scan.tar.png" counts and "run.png.exe" does
        // not.
        if (!file.isEmpty() && pictureEndings.contains(QFileInfo(file).suffix().toLower()))
            files << file;
    }
    return files;
}

QUrl webLink(const Article &article)
{
    const QString text = article.field(LinkAufInternetseite).trimmed();
    if (text.isEmpty())
        return {};
    // fromUserInput turns a bare host such as "example.com" into an http address.
    const QUrl url = QUrl::fromUserInput(text);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https")
                     || scheme == QLatin1String("mailto") || scheme == QLatin1String("ftp");
    return url.isValid() && web ? url : QUrl();
}

}  // namespace morvane::articles
