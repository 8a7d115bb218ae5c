/*
 * Fills the placeholders of an ODT or DOCX template held in memory and reads a document's visible
 * text back out. The archive is opened with libzip, the one text part is read and checked to be
 * well-formed XML, and then split into markup and text pieces tagged by paragraph. Placeholders
 * are replaced per paragraph, even when a word processor has spread one over several runs. Changed
 * text is written back in the format's own break, tab and space markup, and the result is checked
 * again. A new archive is then built with the other entries copied from the source, "mimetype"
 * first; defaultDocumentTemplate builds a whole template from scratch through the same archive
 * writer.
 */
#include "core/purchasing/order_document_template.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <vector>

namespace morvane::purchasing {

namespace {

// Far above any real document's text part; stops a small archive from
// unpacking into gigabytes.
constexpr zip_uint64_t kMaxPartSize = 64u * 1024u * 1024u;
// An archive listing more entries than this is refused in entryNames with "too many parts".
constexpr zip_int64_t kMaxEntries = 10000;

// The only entry whose XML is filled or read; every other entry of a template is copied into the
// result unchanged.
QString partOf(DocumentKind kind)
{
    return kind == DocumentKind::Odt ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml");
}

// zip_discard releases a read-only archive without writing anything back to its source.
struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// The archive stays readable only while `bytes` lives.
ZipPtr openArchive(const QByteArray &bytes, QString *error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    // The last-but-one argument 0 tells libzip not to free the buffer, which is why the archive
    // depends on `bytes` staying alive.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    if (!src) {
        *error = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return {};
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening. On failure the
    // source still belongs to this code and is freed here; on success the archive owns it.
    zip_t *z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        *error = QStringLiteral("not a document archive (%1)").arg(QString::fromUtf8(zip_error_strerror(&ze)));
        zip_source_free(src);
    }
    zip_error_fini(&ze);
    // On failure z is null, so an empty ZipPtr comes back with `error` already set.
    return ZipPtr(z);
}

// Looks the entry up by exact name, refuses it before allocating when its uncompressed size
// exceeds kMaxPartSize (a 70 MB content.xml fails as "too large"), then reads exactly that many
// bytes.
std::optional<QByteArray> readEntry(zip_t *z, const QString &name, QString *error)
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        *error = QStringLiteral("the document has no %1").arg(name);
        return std::nullopt;
    }
    if (st.size > kMaxPartSize) {
        *error = QStringLiteral("%1 is too large").arg(name);
        return std::nullopt;
    }
    zip_file_t *f = zip_fopen(z, n.constData(), 0);
    if (!f) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(name, QString::fromUtf8(zip_strerror(z)));
        return std::nullopt;
    }
    // Sized from the stat's uncompressed size, which was bounded just above.
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // A negative count is a read error; a count below the declared size also fails, so a truncated
    // part is never returned.
    if (got < 0 || zip_uint64_t(got) != st.size) {
        *error = QStringLiteral("%1 cannot be read").arg(name);
        return std::nullopt;
    }
    return data;
}

// Runs the reader to the end only for its error state. It is used before splitting, so split may
// assume balanced markup, and again after filling, so a broken result never reaches an archive.
bool wellFormed(const QByteArray &xml, QString *error)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    if (r.hasError()) {
        *error = QStringLiteral("broken XML at line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    return true;
}

// ---- the text part as a sequence of markup and text pieces --------------

struct Piece {
    // True for tags, comments, CDATA sections and processing instructions; such a piece keeps only
    // `raw`.
    bool markup = false;
    QString raw;      // markup as it stands
    QString text;     // decoded text
    // Inside a paragraph; for Word additionally inside a <w:t>, so whitespace between run elements
    // is not part of the text.
    bool counts = false;     // belongs to the visible text of a paragraph
    // Paragraph number in document order, -1 for text outside any paragraph.
    int paragraph = -1;
    // Index into the pieces vector, used to add xml:space to that tag when this text changes.
    int openTag = -1;        // Word: the piece holding this text's <w:t>
    // Set by replaceInParagraph; a changed piece is emitted through written() instead of its raw
    // form.
    bool changed = false;
};

// Skips "<" and an optional "/" and reads up to a space, ">" or "/": "<w:t
// xml:space=\"preserve\">" gives "w:t", "</text:p>" gives "text:p" and "<w:br/>" gives "w:br".
QString tagName(const QString &raw)
{
    int i = 1;
    if (i < raw.size() && raw[i] == u'/')
        ++i;
    int j = i;
    while (j < raw.size() && !raw[j].isSpace() && raw[j] != u'>' && raw[j] != u'/')
        ++j;
    return raw.mid(i, j - i);
}

// Decodes the five predefined entities and numeric references, e.g. "x &lt; 3" becomes "x < 3".
// Any other entity, or an "&" with no ";" after it, gives none, which makes split fail.
std::optional<QString> decodeText(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out += s[i];
            continue;
        }
        const qsizetype end = s.indexOf(u';', i);
        if (end < 0)
            return std::nullopt;
        const QStringView e = s.mid(i + 1, end - i - 1);
        if (e == u"amp")
            out += u'&';
        else if (e == u"lt")
            out += u'<';
        else if (e == u"gt")
            out += u'>';
        else if (e == u"quot")
            out += u'"';
        else if (e == u"apos")
            out += u'\'';
        else if (e.startsWith(u'#')) {
            bool ok = false;
            // "#x" is read as hex and otherwise the digits after "#" as decimal, so "#65" gives
            // 65, the letter A.
            const uint code = e.startsWith(u"#x") ? e.mid(2).toUInt(&ok, 16) : e.mid(1).toUInt(&ok, 10);
            // Zero and values beyond the last Unicode code point are rejected.
            if (!ok || code == 0 || code > 0x10FFFF)
                return std::nullopt;
            // A code point above 0xFFFF becomes a surrogate pair in the QString.
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else
            return std::nullopt;
        // Moves to the ";" so the loop's ++i continues after the reference.
        i = end;
    }
    return out;
}

// Splits well-formed XML into pieces and marks which text is visible and
// to which paragraph it belongs.
std::optional<std::vector<Piece>> split(const QString &xml, DocumentKind kind)
{
    const bool odt = kind == DocumentKind::Odt;
    std::vector<Piece> pieces;
    // Number of the paragraph currently open, -1 between paragraphs; `paragraphs` hands out the
    // next number.
    int paragraph = -1;
    int paragraphs = 0;
    // True between an opening <w:t> and its closing tag; wordTextTag holds that opening tag's
    // piece index.
    bool inWordText = false;
    int wordTextTag = -1;
    qsizetype i = 0;
    while (i < xml.size()) {
        if (xml[i] == u'<') {
            qsizetype end;
            // The XML was checked well-formed before, so the terminator exists; +2 moves from its
            // start to its ">".
            if (xml.mid(i, 4) == u"<!--")
                end = xml.indexOf(QStringLiteral("-->"), i) + 2;
            else if (xml.mid(i, 9) == u"<![CDATA[")
                end = xml.indexOf(QStringLiteral("]]>"), i) + 2;
            else {
                // '>' may stand inside a quoted attribute value.
                QChar quote;
                // Stays -1 when no ">" outside quotes follows, which the check below rejects.
                end = -1;
                for (qsizetype j = i + 1; j < xml.size(); ++j) {
                    if (!quote.isNull()) {
                        if (xml[j] == quote)
                            quote = QChar();
                    } else if (xml[j] == u'"' || xml[j] == u'\'')
                        quote = xml[j];
                    else if (xml[j] == u'>') {
                        end = j;
                        break;
                    }
                }
            }
            if (end < i)
                return std::nullopt;
            Piece p;
            p.markup = true;
            p.raw = xml.mid(i, end - i + 1);
            i = end + 1;
            const QString name = tagName(p.raw);
            const bool closing = p.raw.startsWith(u"</");
            // Self-closing tags, processing instructions and comments, CDATA or declarations open
            // nothing, so they never start a paragraph or a Word text.
            const bool empty = p.raw.endsWith(u"/>") || p.raw.startsWith(u"<?") || p.raw.startsWith(u"<!");
            // ODT paragraphs and headings and Word paragraphs each take the next number when
            // opened; a closing tag resets to -1.
            const bool isParagraph = odt ? (name == u"text:p" || name == u"text:h") : name == u"w:p";
            if (isParagraph && !closing && !empty) {
                paragraph = paragraphs++;
            } else if (isParagraph && closing) {
                paragraph = -1;
            }
            // A self-closing <w:t/> sets inWordText to false, so it holds no text.
            if (!odt && name == u"w:t") {
                inWordText = !closing && !empty;
                // The index this tag gets once pushed just below.
                wordTextTag = inWordText ? int(pieces.size()) : -1;
            }
            pieces.push_back(std::move(p));
            continue;
        }
        // A text piece runs up to the next "<" or to the end of the XML.
        const qsizetype next = xml.indexOf(u'<', i);
        const qsizetype end = next < 0 ? xml.size() : next;
        Piece p;
        p.raw = xml.mid(i, end - i);
        const auto decoded = decodeText(p.raw);
        if (!decoded)
            return std::nullopt;
        p.text = *decoded;
        p.paragraph = paragraph;
        // ODT counts all text inside a paragraph; Word counts it only inside a <w:t>.
        p.counts = paragraph >= 0 && (odt || inWordText);
        p.openTag = inWordText ? wordTextTag : -1;
        pieces.push_back(std::move(p));
        i = end;
    }
    return pieces;
}

// Escapes &, <, > and " for element text and drops control characters other than tab and line
// break. "A<B" becomes "A&lt;B"; the apostrophe is left as it stands.
QString escaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // Control characters other than tab and line break are not allowed in XML.
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
                continue;
            out += c;
        }
    }
    return out;
}

// A changed text written back: line breaks become the format's line break,
// Writer's tabs and repeated spaces its own elements so they survive.
QString written(const QString &text, DocumentKind kind)
{
    QString plain = text;
    // CRLF is folded before lone CR, so "a\r\nb" gives a single break, not two.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString out;
    if (kind == DocumentKind::Docx) {
        // In Word each break closes the current <w:t>, inserts <w:br/> and opens a new preserving
        // <w:t>; "A\nB" becomes "A</w:t><w:br/><w:t xml:space=\"preserve\">B". This relies on the
        // piece standing inside an open <w:t>, and tabs turn into spaces.
        const QStringList lines = plain.split(u'\n');
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0)
                out += QStringLiteral("</w:t><w:br/><w:t xml:space=\"preserve\">");
            out += escaped(QString(lines[k]).replace(u'\t', u' '));
        }
        return out;
    }
    // In ODT a space becomes <text:s/> when it starts the text or follows a space or a break, so
    // "a  b" gives "a <text:s/>b".
    QChar previous;
    for (const QChar c : plain) {
        if (c == u'\n')
            out += QStringLiteral("<text:line-break/>");
        else if (c == u'\t')
            out += QStringLiteral("<text:tab/>");
        else if (c == u' ' && (previous == u' ' || previous.isNull() || previous == u'\n'))
            out += QStringLiteral("<text:s/>");
        else
            out += escaped(QString(c));
        previous = c;
    }
    return out;
}

// Where a character of a paragraph's text stands.
struct Spot {
    // Index into the pieces vector.
    int piece;
    // Position of the character inside that piece's decoded text.
    qsizetype offset;
};

// Joins the decoded texts of one paragraph's counting pieces, keeping one Spot per character to
// map a joined offset back to its piece. That way "%%NA" in one run and "ME%%" in the next are
// still found as one placeholder. Each name replaced is added to `found`.
void replaceInParagraph(std::vector<Piece> &pieces, const std::vector<int> &texts,
                        const QMap<QString, QString> &values, QSet<QString> &found)
{
    QString joined;
    std::vector<Spot> spots;
    for (int idx : texts) {
        const QString &t = pieces[std::size_t(idx)].text;
        for (qsizetype k = 0; k < t.size(); ++k)
            spots.push_back({idx, k});
        joined += t;
    }
    struct Match {
        qsizetype from, to;  // to: one past the end
        QString value;
    };
    std::vector<Match> matches;
    qsizetype from = 0;
    // Each "%%" together with the next "%%" forms a candidate, looked up with both markers, e.g.
    // "%%CITY%%".
    while ((from = joined.indexOf(QStringLiteral("%%"), from)) >= 0) {
        const qsizetype close = joined.indexOf(QStringLiteral("%%"), from + 2);
        if (close < 0)
            break;
        const QString name = joined.mid(from, close + 2 - from);
        const auto it = values.constFind(name);
        if (it == values.constEnd()) {
            // "%%" that opens nothing known may still close a placeholder's start.
            from = close;
            continue;
        }
        // `to` lies one past the closing "%%".
        matches.push_back({from, close + 2, *it});
        found.insert(name);
        from = close + 2;
    }
    // From the back, so the offsets of earlier matches stay valid.
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        // Spots of the first and last character of the match, i.e. the pieces and offsets where
        // the placeholder starts and ends.
        const Spot first = spots[std::size_t(m->from)];
        const Spot last = spots[std::size_t(m->to - 1)];
        Piece &a = pieces[std::size_t(first.piece)];
        // Start and end fall in one piece: the value is spliced into it in place.
        if (first.piece == last.piece) {
            a.text = a.text.left(first.offset) + m->value + a.text.mid(last.offset + 1);
        } else {
            Piece &b = pieces[std::size_t(last.piece)];
            b.text = b.text.mid(last.offset + 1);
            b.changed = true;
            for (int idx = first.piece + 1; idx < last.piece; ++idx) {
                Piece &p = pieces[std::size_t(idx)];
                if (p.counts && p.paragraph == a.paragraph) {
                    p.text.clear();
                    p.changed = true;
                }
            }
            a.text = a.text.left(first.offset) + m->value;
        }
        a.changed = true;
    }
}

// Checks the XML, splits it, groups counting text pieces by paragraph and replaces within each
// group. It then marks changed Word texts to preserve spaces, rebuilds the XML from raw and
// rewritten pieces, and checks the result again.
std::optional<QByteArray> filledPart(const QByteArray &xml, DocumentKind kind, const QMap<QString, QString> &values,
                                     QString *error, QSet<QString> &found)
{
    if (!wellFormed(xml, error))
        return std::nullopt;
    auto pieces = split(QString::fromUtf8(xml), kind);
    if (!pieces) {
        *error = QStringLiteral("the document text cannot be read");
        return std::nullopt;
    }
    std::vector<int> texts;
    int paragraph = -1;
    // Hands the collected paragraph to replaceInParagraph and starts a new group; an empty group
    // is skipped.
    auto flush = [&] {
        if (!texts.empty())
            replaceInParagraph(*pieces, texts, values, found);
        texts.clear();
    };
    for (int k = 0; k < int(pieces->size()); ++k) {
        const Piece &p = (*pieces)[std::size_t(k)];
        if (!p.counts)
            continue;
        // Paragraph numbers only grow in document order, so a change of number closes the previous
        // paragraph's group.
        if (p.paragraph != paragraph) {
            flush();
            paragraph = p.paragraph;
        }
        texts.push_back(k);
    }
    flush();

    for (Piece &p : *pieces) {
        if (p.changed && p.openTag >= 0) {
            // Word drops leading and trailing spaces of a text unless told.
            QString &tag = (*pieces)[std::size_t(p.openTag)].raw;
            if (!tag.contains(u"xml:space"))
                tag = QStringLiteral("<w:t xml:space=\"preserve\"") + tag.mid(4);
        }
    }
    QString out;
    out.reserve(xml.size());
    for (const Piece &p : *pieces)
        out += p.changed ? written(p.text, kind) : p.raw;
    QByteArray bytes = out.toUtf8();
    // The written text may contain markup from written(); a result that is not well-formed is
    // refused.
    if (!wellFormed(bytes, error))
        return std::nullopt;
    return bytes;
}

// Writes the entries into a new archive; `replaced` overrides an entry's
// data. Writer wants "mimetype" first and stored.
std::optional<QByteArray> writeArchive(zip_t *source, const QMap<QString, QByteArray> &entries,
                                       const QStringList &order, QString *error)
{
    // libzip writes to a path, so a temporary file supplies one. It is closed so libzip can reopen
    // and truncate it, and the QTemporaryFile object removes the file when this function returns.
    QTemporaryFile tmp;
    if (!tmp.open()) {
        *error = tmp.errorString();
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(tmp.fileName());
    tmp.close();
    int ze = 0;
    zip_t *out = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
    if (!out) {
        *error = QStringLiteral("the document cannot be written");
        return std::nullopt;
    }
    bool ok = true;
    // `order` decides which entries are written and in which sequence. An entry in `entries` wins,
    // otherwise it is copied by name from `source`, and a name found in neither aborts.
    for (const QString &name : order) {
        const QByteArray n = name.toUtf8();
        zip_source_t *src = nullptr;
        const auto it = entries.constFind(name);
        if (it != entries.constEnd())
            src = zip_source_buffer(out, it->constData(), zip_uint64_t(it->size()), 0);
        else if (source) {
            const zip_int64_t index = zip_name_locate(source, n.constData(), 0);
            src = index < 0 ? nullptr : zip_source_zip(out, source, zip_uint64_t(index), 0, 0, -1);
        }
        if (!src) {
            ok = false;
            break;
        }
        // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing on it.
        const zip_int64_t added = zip_file_add(out, n.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (added < 0) {
            // The archive only takes the source on success, so a failed add frees it here.
            zip_source_free(src);
            ok = false;
            break;
        }
        // Stored without compression, as the comment above the function requires.
        if (name == u"mimetype")
            zip_set_file_compression(out, zip_uint64_t(added), ZIP_CM_STORE, 0);
    }
    // The entries' buffers must live until here: the archive is written on close.
    if (!ok || zip_close(out) != 0) {
        *error = QStringLiteral("the document cannot be written: %1").arg(QString::fromUtf8(zip_strerror(out)));
        // The message is taken from `out` before zip_discard releases it.
        zip_discard(out);
        return std::nullopt;
    }
    // Reads the finished archive back before the temporary file is removed.
    QFile written(tmp.fileName());
    if (!written.open(QIODevice::ReadOnly)) {
        *error = written.errorString();
        return std::nullopt;
    }
    return written.readAll();
}

// Collects the entry names with guessed encoding and skips any the archive cannot name. A count
// below zero or above kMaxEntries gives an empty list with an error; an archive without entries
// gives an empty list with no error.
QStringList entryNames(zip_t *z, QString *error)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0 || n > kMaxEntries) {
        *error = QStringLiteral("the document has too many parts");
        return {};
    }
    QStringList names;
    for (zip_int64_t k = 0; k < n; ++k) {
        const char *name = zip_get_name(z, zip_uint64_t(k), ZIP_FL_ENC_GUESS);
        if (name)
            names << QString::fromUtf8(name);
    }
    // Writer finds its format by the first entry.
    if (names.removeAll(QStringLiteral("mimetype")) > 0)
        names.prepend(QStringLiteral("mimetype"));
    return names;
}

}  // namespace

// Case-insensitive on the last suffix: "Order.DOCX" is Docx, "order.doc" is neither.
std::optional<DocumentKind> documentKindOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"odt")
        return DocumentKind::Odt;
    if (suffix == u"docx")
        return DocumentKind::Docx;
    return std::nullopt;
}

// Fills a bare text part without an archive. A null error or found pointer is replaced by a local
// sink, so filledPart can always write to them.
std::optional<QByteArray> fillTemplatePart(const QByteArray &xml, DocumentKind kind,
                                           const QMap<QString, QString> &values, QString *error, QSet<QString> *found)
{
    QString ignored;
    QSet<QString> ignoredNames;
    return filledPart(xml, kind, values, error ? error : &ignored, found ? *found : ignoredNames);
}

// Opens the template, lists its entries, fills the text part and writes a new archive. The source
// is passed on, so every other entry is copied in its original order.
std::optional<QByteArray> fillDocumentTemplate(const QByteArray &templateBytes, DocumentKind kind,
                                               const QMap<QString, QString> &values, QString *error,
                                               QSet<QString> *found)
{
    QSet<QString> ignoredNames;
    QString ignored;
    QString &why = error ? *error : ignored;
    ZipPtr z = openArchive(templateBytes, &why);
    if (!z)
        return std::nullopt;
    const QStringList names = entryNames(z.get(), &why);
    // An empty list means either entryNames failed, with `why` already set, or the archive has no
    // entries at all.
    if (names.isEmpty()) {
        if (why.isEmpty())
            why = QStringLiteral("the document is empty");
        return std::nullopt;
    }
    const QString part = partOf(kind);
    const auto xml = readEntry(z.get(), part, &why);
    if (!xml)
        return std::nullopt;
    const auto filled = filledPart(*xml, kind, values, &why, found ? *found : ignoredNames);
    if (!filled)
        return std::nullopt;
    // Only the text part is given as replacement data; the source archive must stay open until
    // writeArchive returns.
    return writeArchive(z.get(), {{part, *filled}}, names, &why);
}

// Rebuilds the visible text: line breaks give "\n", each <text:s> one space, <text:tab> a tab, and
// a new paragraph a "\n". Paragraphs "A" and "B" therefore give "A\nB".
std::optional<QString> documentText(const QByteArray &documentBytes, DocumentKind kind, QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    ZipPtr z = openArchive(documentBytes, &why);
    if (!z)
        return std::nullopt;
    const auto xml = readEntry(z.get(), partOf(kind), &why);
    if (!xml || !wellFormed(*xml, &why))
        return std::nullopt;
    const auto pieces = split(QString::fromUtf8(*xml), kind);
    if (!pieces)
        return std::nullopt;
    QString text;
    int paragraph = -1;
    for (const Piece &p : *pieces) {
        if (p.markup) {
            const QString name = tagName(p.raw);
            if (name == u"text:line-break" || name == u"w:br")
                text += u'\n';
            else if (name == u"text:s")
                text += u' ';
            else if (name == u"text:tab")
                text += u'\t';
            continue;
        }
        if (!p.counts)
            continue;
        // A newline only goes between paragraphs, never before the first one.
        if (p.paragraph != paragraph && paragraph >= 0)
            text += u'\n';
        paragraph = p.paragraph;
        text += p.text;
    }
    return text;
}

// Builds a minimal template archive from scratch. Each address line becomes one paragraph and an
// empty string an empty paragraph, so all placeholders and the order text appear where the user
// expects them.
QByteArray defaultDocumentTemplate(DocumentKind kind)
{
    // The heading line is set apart; every other line is body text.
    const QString heading = QStringLiteral("Bestellung");
    const QStringList address = {
        QStringLiteral("%%COMPANY%%"),
        QStringLiteral("%%TITLE%% %%FIRSTNAME%% %%NAME%%"),
        QStringLiteral("%%STREETNO%%"),
        QStringLiteral("%%ZIP%% %%CITY%%"),
        QStringLiteral("%%COUNTRY%%"),
        QString(),
        QStringLiteral("Telefon: %%PHONE%%   Fax: %%FAX%%   Mobil: %%MOBILE%%"),
        QStringLiteral("Email: %%EMAIL%%"),
        QStringLiteral("%%MORE%%"),
        QString(),
        QStringLiteral("Kundennummer: %%CUSTOMERNO%%"),
        QString(),
        heading,
        QString(),
        QStringLiteral("%%ORDERTEXT%%"),
    };
    // A4 with 2.5 cm margins and one sans-serif font in both formats, so the
    // page looks the same whichever word processor opens it.
    QMap<QString, QByteArray> entries;
    QStringList order;
    // ODT needs the mimetype, the manifest, the styles and the content; the order puts "mimetype"
    // first.
    if (kind == DocumentKind::Odt) {
        QByteArray body;
        for (const QString &line : address)
            body += (line == heading ? "<text:p text:style-name=\"Heading\">" : "<text:p text:style-name=\"Body\">")
                    + escaped(line).toUtf8() + "</text:p>";
        // Namespace declarations shared by styles.xml and content.xml.
        const QByteArray ns =
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\"";
        entries[QStringLiteral("mimetype")] = "application/vnd.oasis.opendocument.text";
        entries[QStringLiteral("META-INF/manifest.xml")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
            "manifest:version=\"1.2\">"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
            "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
            "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
            "</manifest:manifest>";
        entries[QStringLiteral("styles.xml")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-styles " + ns + ">"
            "<office:font-face-decls>"
            "<style:font-face style:name=\"Liberation Sans\" svg:font-family=\"'Liberation Sans', Arial\" "
            "style:font-family-generic=\"swiss\"/>"
            "</office:font-face-decls>"
            "<office:styles>"
            "<style:default-style style:family=\"paragraph\">"
            "<style:text-properties style:font-name=\"Liberation Sans\" fo:font-size=\"11pt\" fo:language=\"de\" "
            "fo:country=\"DE\"/></style:default-style>"
            "<style:style style:name=\"Body\" style:family=\"paragraph\">"
            "<style:paragraph-properties fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\"/></style:style>"
            "<style:style style:name=\"Heading\" style:family=\"paragraph\" style:parent-style-name=\"Body\">"
            "<style:paragraph-properties fo:margin-top=\"0.4cm\" fo:margin-bottom=\"0.2cm\"/>"
            "<style:text-properties fo:font-size=\"16pt\" fo:font-weight=\"bold\"/></style:style>"
            "</office:styles>"
            "<office:automatic-styles>"
            "<style:page-layout style:name=\"A4\">"
            "<style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" "
            "style:print-orientation=\"portrait\" fo:margin-top=\"2.5cm\" fo:margin-bottom=\"2cm\" "
            "fo:margin-left=\"2.5cm\" fo:margin-right=\"2cm\"/></style:page-layout>"
            "</office:automatic-styles>"
            "<office:master-styles>"
            "<style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\"/>"
            "</office:master-styles>"
            "</office:document-styles>";
        entries[QStringLiteral("content.xml")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content " + ns + ">"
            "<office:body><office:text>" + body + "</office:text></office:body></office:document-content>";
        order = {QStringLiteral("mimetype"), QStringLiteral("META-INF/manifest.xml"), QStringLiteral("styles.xml"),
                 QStringLiteral("content.xml")};
    } else {
        // Each line is one paragraph with one run whose <w:t> preserves spaces, so the repeated
        // spaces in the phone line survive.
        QByteArray body;
        for (const QString &line : address)
            body += (line == heading ? QByteArray("<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr>")
                                     : QByteArray("<w:p>"))
                    + "<w:r><w:t xml:space=\"preserve\">" + escaped(line).toUtf8() + "</w:t></w:r></w:p>";
        const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
        entries[QStringLiteral("[Content_Types].xml")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "</Types>";
        entries[QStringLiteral("_rels/.rels")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>";
        entries[QStringLiteral("word/_rels/document.xml.rels")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/></Relationships>";
        // Sizes are in half-points: 22 gives 11pt body text and 32 gives the 16pt title, as in the
        // ODT styles.
        entries[QStringLiteral("word/styles.xml")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:styles " + w + ">"
            "<w:docDefaults><w:rPrDefault><w:rPr>"
            "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" w:eastAsia=\"Arial\"/>"
            "<w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/><w:lang w:val=\"de-DE\"/></w:rPr></w:rPrDefault>"
            "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr></w:pPrDefault>"
            "</w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
            "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
            "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"240\" w:after=\"120\"/></w:pPr>"
            "<w:rPr><w:b/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/></w:rPr></w:style>"
            "</w:styles>";
        // Page sizes and margins are in twentieths of a point, 567 to the centimetre: 11906 by
        // 16838 is 21 by 29.7 cm, 1417 is 2.5 cm and 1134 is 2 cm.
        entries[QStringLiteral("word/document.xml")] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:document " + w + "><w:body>" + body +
            "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
            "<w:pgMar w:top=\"1417\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1417\" w:header=\"708\" "
            "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
            "</w:body></w:document>";
        order = {QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                 QStringLiteral("word/_rels/document.xml.rels"), QStringLiteral("word/styles.xml"),
                 QStringLiteral("word/document.xml")};
    }
    QString error;
    // With no source every entry must come from `entries`; a failure gives an empty QByteArray and
    // its error text is dropped.
    return writeArchive(nullptr, entries, order, &error).value_or(QByteArray());
}

}  // namespace morvane::purchasing
