#pragma once

#include "core/articles/article.h"

#include <QStringList>
#include <QUrl>

namespace morvane::articles {

// The picture files of "Bild" (one per line) that may be handed to the
// picture viewer: blank lines dropped, and only files whose ending names a
// picture. The field comes from a shared data folder, so a line naming a
// program or a launcher is never opened.
QStringList pictureFiles(const Article &article);

// "Link auf Internetseite" as an address for the browser: a bare host name
// becomes an http address. Empty when the field is empty or names anything
// but a web page, a mail address or an FTP site.
QUrl webLink(const Article &article);

}  // namespace morvane::articles
