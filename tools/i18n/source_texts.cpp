/*
 * Finds the literal texts that the code hands straight to the translator by matching regular
 * expressions over the source text, without parsing it. translatedLiterals matches each call and
 * the run of adjacent literals that starts its argument, then joins their bodies after
 * unescapeLiteral resolves them. translatedLiteralsIn does this for every .cpp and .h file under
 * the given folders and returns each text once.
 */
#include "tools/i18n/source_texts.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace morvane::i18n::tables {

namespace {

// The body of one C string literal, escapes resolved.
QString unescapeLiteral(QStringView body)
{
    QString text;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // A backslash at the very end is kept as it is.
        if (c != u'\\' || i + 1 == body.size()) {
            text += c;
            continue;
        }
        const QChar next = body[++i];
        switch (next.unicode()) {
        case 'n': text += u'\n'; break;
        case 't': text += u'\t'; break;
        case 'r': text += u'\r'; break;
        // Other escapes keep only the character after the backslash, so "\x41" becomes "x41".
        default: text += next; break;  // \" \\ \'
        }
    }
    return text;
}

}  // namespace

QStringList translatedLiterals(const QString &code)
{
    // A call of translate, tr_ or tr whose first argument starts with a literal,
    // bare or wrapped in QStringLiteral / QString::fromUtf8 / u"" .
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(?:translate|tr_|tr)\s*\(\s*(?:QStringLiteral\s*\(|QString::fromUtf8\s*\()?\s*u?8?)re"
                       R"re(((?:"(?:[^"\\\n]|\\.)*"\s*(?:u?8?(?="))?)+))re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QStringList texts;
    for (auto calls = call.globalMatch(code); calls.hasNext();) {
        const QString literals = calls.next().captured(1);
        QString text;
        for (auto parts = literal.globalMatch(literals); parts.hasNext();)
            text += unescapeLiteral(parts.next().capturedView(1));
        // A call whose literals are all empty adds nothing.
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QStringList translatedLiteralsIn(const QStringList &folders)
{
    QStringList texts;
    for (const QString &folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // Files that cannot be opened are skipped without notice.
            if (file.open(QIODevice::ReadOnly))
                texts += translatedLiterals(QString::fromUtf8(file.readAll()));
        }
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

}  // namespace morvane::i18n::tables
