/*
 * Checks which parts of an article's Bild and LinkAufInternetseite fields the program is allowed
 * to open. Picture paths are filtered by their file ending, and an address is kept only when it is
 * a web or mail address; every other value yields nothing.
 */
#include "core/articles/article_links.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;

TEST(ArticleLinks, PicturesAreFilesWithAPictureEnding)
{
    // The Bild field holds one path per line, with CRLF and LF endings mixed. Only the upper-case
    // .JPG and the space-padded .png survive, and the .png comes back trimmed. The shell script,
    // the .desktop file and the path with no ending are all dropped.
    const Article a = test::makeArticle(
        QStringLiteral("A"), {{Bild, QStringLiteral("/bilder/a.JPG\r\n\r\n  /bilder/b.png \n/bin/start.sh\n/x/y.desktop\n/bilder/c")}});
    EXPECT_EQ(pictureFiles(a), (QStringList{QStringLiteral("/bilder/a.JPG"), QStringLiteral("/bilder/b.png")}));
    EXPECT_TRUE(pictureFiles(test::makeArticle(QStringLiteral("B"))).isEmpty());
}

TEST(ArticleLinks, OnlyWebMailAndFtpAddressesOpen)
{
    struct Case {
        const char *field;
        const char *url;  // empty: nothing opens
    };
    const Case cases[] = {
        {"www.example.org/teil", "http://www.example.org/teil"},
        {" https://example.org ", "https://example.org"},
        {"mailto:info@example.org", "mailto:info@example.org"},
        {"", ""},
        {"/usr/bin/xterm", ""},
        {"file:///home/a/start.desktop", ""},
        {"javascript:alert(1)", ""},
    };
    for (const Case &c : cases) {
        const Article a = test::makeArticle(QStringLiteral("A"), {{LinkAufInternetseite, QString::fromUtf8(c.field)}});
        EXPECT_EQ(webLink(a).toString(), QString::fromUtf8(c.url)) << c.field;
    }
}
