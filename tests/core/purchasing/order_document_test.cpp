/*
 * Tests the order-document path. fillDocumentTemplate replaces %%NAME%% placeholders in the text
 * part of a zipped ODT or DOCX archive, and documentText reads back what a reader sees.
 * orderDocument fills a template with supplier fields and order lines, books the order and writes
 * a new output file. The helpers archive and part build and unpack such archives through libzip,
 * so the tests can inspect the raw XML. The fixture saves three articles before each test. Booking
 * results are read back from the article file, and refusals are proven by comparing the workspace
 * folder's bytes before and after.
 */
#include "core/purchasing/order_document.h"

#include "core/articles/article_file.h"
#include "core/articles/article_io.h"

#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <zip.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::purchasing;
using test::makeArticle;
using test::s;

namespace {

// A document archive with one text part, as a word processor would leave it.
QByteArray archive(DocumentKind kind, const QString &body)
{
    // The root element and namespaces of the part depend on the kind; any kind other than Odt gets
    // the DOCX layout.
    const bool odt = kind == DocumentKind::Odt;
    const QByteArray xml =
        odt ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                + body.toUtf8() + "</office:text></office:body></office:document-content>"
            : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
              "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                + body.toUtf8() + "</w:body></w:document>";
    // The temporary directory deletes itself when the function returns, so the archive bytes are
    // read in the return expression, before that happens.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(s("t.zip")));
    int error = 0;
    // ZIP_CREATE | ZIP_TRUNCATE gives a fresh, empty archive at this path even if a file is
    // already there.
    zip_t *z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const char *part = odt ? "content.xml" : "word/document.xml";
    // The buffer source is passed with freep 0, so libzip never frees it; xml must stay alive
    // until zip_close, which is when libzip reads the data and writes the archive.
    zip_file_add(z, part, zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0), 0);
    zip_close(z);
    return test::readAll(QFile::decodeName(path));
}

// The raw text part of a written document.
QString part(const QByteArray &document, DocumentKind kind)
{
    // The document is written to a file first because libzip opens the archive by path here.
    QTemporaryDir dir;
    test::writeAll(dir.filePath(s("d.zip")), document);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(dir.filePath(s("d.zip"))).constData(), ZIP_RDONLY, &error);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; an unreadable archive yields an empty string and the caller's checks then fail.
    EXPECT_TRUE(z);
    if (!z)
        return {};
    const char *name = kind == DocumentKind::Odt ? "content.xml" : "word/document.xml";
    zip_stat_t st;
    // The stat gives the uncompressed size of the entry, which sizes the buffer so the whole part
    // is read in one call.
    zip_stat(z, name, 0, &st);
    QByteArray data(qsizetype(st.size), '\0');
    zip_file_t *f = zip_fopen(z, name, 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(z);
    return QString::fromUtf8(data);
}

// True when QXmlStreamReader gets through the whole text without an error; it proves that filled
// values and moved placeholder pieces leave the part well formed.
bool wellFormed(const QString &xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

TEST(OrderDocumentTemplate, PlaceholdersSplitAcrossRunsAreFilledAndEscaped)
{
    // The company value holds '&', '<' and '>' to test escaping. The order text holds a newline
    // and a double space to test line breaks and kept spaces. The city is empty, so its
    // placeholder must vanish without a trace.
    const QMap<QString, QString> values = {
        {s("%%COMPANY%%"), s("Müller & <Söhne>")},
        {s("%%ORDERTEXT%%"), s("Zeile eins\nZeile  zwei")},
        {s("%%CITY%%"), QString()},
    };
    // One template body per case, with the text a reader must see after filling and, where a
    // multi-line value is filled in, the line-break element expected in the raw part.
    struct Case {
        DocumentKind kind;
        const char *body;
        const char *text;       // what a reader sees
        const char *lineBreak;  // in the raw part
    };
    // In the last case the body's own '&amp;' must stay escaped in the part and read back as a
    // plain '&'.
    const Case cases[] = {
        // the word processor cut the name in the middle and between the "%"
        {DocumentKind::Docx,
         "<w:p><w:r><w:t>An: %%COMP</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>ANY%</w:t></w:r>"
         "<w:r><w:t>% in %%CITY%%</w:t></w:r></w:p><w:p><w:r><w:t>%%ORDERTEXT%%</w:t></w:r></w:p>",
         "An: Müller & <Söhne> in \nZeile eins\nZeile  zwei", "<w:br/>"},
        {DocumentKind::Odt,
         "<text:p>An: <text:span>%%COMP</text:span>ANY%% in %%CITY%%</text:p>"
         "<text:p>%<text:span>%ORDERTEXT%%</text:span></text:p>",
         "An: Müller & <Söhne> in \nZeile eins\nZeile  zwei", "<text:line-break/>"},
        // unknown names, a lone "%%" before a placeholder, and a placeholder
        // that spans two paragraphs is none
        {DocumentKind::Odt, "<text:p>50%% %%FOO%% %%COMPANY%%</text:p><text:p>%%CI</text:p><text:p>TY%%</text:p>",
         "50%% %%FOO%% Müller & <Söhne>\n%%CI\nTY%%", nullptr},
        {DocumentKind::Docx, "<w:p><w:r><w:t xml:space=\"preserve\">a &amp; %%COMPANY%%</w:t></w:r></w:p>",
         "a & Müller & <Söhne>", nullptr},
    };
    for (const Case &c : cases) {
        QString error;
        // A fresh template archive is built for each case, and the same values map is applied to
        // every body.
        const auto filled = fillDocumentTemplate(archive(c.kind, s(c.body)), c.kind, values, &error);
        ASSERT_TRUE(filled) << c.body << " " << error.toStdString();
        const QString xml = part(*filled, c.kind);
        EXPECT_TRUE(wellFormed(xml)) << xml.toStdString();
        // documentText returns an optional; value_or turns a failed read into an empty string, so
        // the comparison fails and shows the body.
        EXPECT_EQ(documentText(*filled, c.kind).value_or(QString()), s(c.text)) << c.body;
        if (c.lineBreak)
            EXPECT_TRUE(xml.contains(s(c.lineBreak))) << xml.toStdString();
        // Every case uses %%COMPANY%%, so every raw part must hold the escaped company name.
        EXPECT_TRUE(xml.contains(s("Müller &amp; &lt;Söhne&gt;"))) << xml.toStdString();
    }
}

TEST(OrderDocumentTemplate, HostileTemplatesAreRefusedWithAReason)
{
    // good is a valid ODT template; its first half serves as a truncated archive.
    const QByteArray good = archive(DocumentKind::Odt, s("<text:p>%%COMPANY%%</text:p>"));
    // The cases, in order: no bytes, a zip signature followed by junk, a cut-off archive, a DOCX
    // archive read as ODT, mismatched tags, and an entity that plain XML does not define.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("PK\x03\x04 not really"),
        good.left(good.size() / 2),
        archive(DocumentKind::Docx, s("<w:p><w:r><w:t>x</w:t></w:r></w:p>")),  // no content.xml
        archive(DocumentKind::Odt, s("<text:p>%%COMPANY%%</text:q>")),
        archive(DocumentKind::Odt, s("<text:p>&nbsp;</text:p>")),
    };
    for (const QByteArray &bytes : cases) {
        QString error;
        // Every case is filled as Odt, and each must both fail and give a non-empty reason through
        // error.
        EXPECT_FALSE(fillDocumentTemplate(bytes, DocumentKind::Odt, {{s("%%COMPANY%%"), s("x")}}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

struct OrderDocuments : ::testing::Test {
    OrderDocuments()
    {
        // German number format is set before saving; the on-order checks below compare against
        // comma-decimal text.
        ws().format = base::FormatSettings::german();
        // Two articles share one supplier and the middle one has another, so supplier filtering
        // shows in which names each document holds.
        ws().articles = {stock("Mutter", "a@lieferant.de"), stock("Bolzen", "b@lieferant.de"),
                         stock("Scheibe", "a@lieferant.de")};
        // The list is saved so that orderDocument works against an article file on disk.
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }

    static Article stock(const char *name, const char *supplier)
    {
        // Stock 1 against a minimum of 5 makes each article need ordering; the missing 4 is what
        // later appears as '4,00' on order.
        return makeArticle(s(name), {{ArtikelNr, s(name) + s("-1")}, {Menge, s("1")}, {Mindestbestand, s("5")},
                                     {LieferantenEmail, s(supplier)}});
    }

    app::Workspace &ws() { return *t.ws; }

    // Re-reads the saved article file and returns the on-order field of the given row, so the
    // check sees what was written, not the in-memory list.
    QString onOrder(int row) const
    {
        return ArticleFile::parse(test::readAll(t.path(s("lager.dat"))), ArticleFileSettings())
            .articles[std::size_t(row)]
            .field(BestellteMenge);
    }

    // Builds run settings whose output lies in the separate temporary folder. When given, supplier
    // is the list of supplier fields that fills the address placeholders; without it those
    // placeholders stay.
    OrderDocumentRun run(const char *out, std::optional<QStringList> supplier = std::nullopt) const
    {
        OrderDocumentRun r;
        r.outputFile = folder.filePath(s(out));
        r.supplier = std::move(supplier);
        return r;
    }

    // Separate temporary directory for templates and output documents.
    QTemporaryDir folder;
    test::TempWorkspace t;
};

TEST_F(OrderDocuments, SupplierFieldsFillTheTemplateAndEachSupplierGetsItsOwnDocument)
{
    // the second supplier's company is empty: its placeholder goes away
    QStringList a = {s("Müller & Co"), s("Schmidt")};
    // The supplier field list is padded to 14 entries with made-up values, and each of them must
    // appear in the first document.
    while (a.size() < 14)
        a << s("f%1").arg(a.size());
    QStringList b = a;
    // The second supplier's company field is emptied.
    b[0].clear();
    // The first run writes an ODT and the second a DOCX, each for one supplier; the later
    // documentText calls read each file as the kind its extension names.
    const OrderDocumentOutcome first = orderDocument(ws(), s("a@lieferant.de"), run("a.odt", a));
    const OrderDocumentOutcome second = orderDocument(ws(), s("b@lieferant.de"), run("b.docx", b));
    ASSERT_EQ(first.result, OrderResult::Booked);
    ASSERT_EQ(second.result, OrderResult::Booked);
    const QString textA = *documentText(test::readAll(first.file), DocumentKind::Odt);
    const QString textB = *documentText(test::readAll(second.file), DocumentKind::Docx);
    for (const QString &value : a)
        EXPECT_TRUE(textA.contains(value)) << value.toStdString();
    // Only the articles of the named supplier go into its document.
    EXPECT_TRUE(textA.contains(s("Mutter")) && textA.contains(s("Scheibe")) && !textA.contains(s("Bolzen")));
    EXPECT_TRUE(textB.contains(s("Bolzen")) && !textB.contains(s("Mutter")));
    EXPECT_FALSE(textB.contains(s("%%")));
    EXPECT_FALSE(textB.contains(s("Müller")));
    // the mail's opening and closing words are not part of the document
    EXPECT_FALSE(textA.contains(s("Sehr geehrte")));
    // Rows 0 and 1 belong to different suppliers; both runs booked, each raising the on-order
    // amount by the missing 4.
    EXPECT_EQ(onOrder(0), s("4,00"));
    EXPECT_EQ(onOrder(1), s("4,00"));
}

TEST_F(OrderDocuments, UnknownSupplierKeepsTheAddressPlaceholders)
{
    // No supplier fields are given, so the address placeholders remain while the order lines still
    // replace %%ORDERTEXT%%.
    const OrderDocumentOutcome done = orderDocument(ws(), s("a@lieferant.de"), run("a.docx"));
    ASSERT_EQ(done.result, OrderResult::Booked);
    const QString text = *documentText(test::readAll(done.file), DocumentKind::Docx);
    EXPECT_TRUE(text.contains(s("%%COMPANY%%")) && text.contains(s("%%CUSTOMERNO%%")));
    EXPECT_TRUE(text.contains(s("Mutter")));
    EXPECT_FALSE(text.contains(s("%%ORDERTEXT%%")));
}

TEST_F(OrderDocuments, AnUnusableTemplateBooksNothing)
{
    // broken.odt is no archive at all. nolines.odt is a valid ODT whose only placeholder is the
    // company, leaving no place for the order lines.
    test::writeAll(folder.filePath(s("broken.odt")), "not a document");
    test::writeAll(folder.filePath(s("nolines.odt")), archive(DocumentKind::Odt, s("<text:p>%%COMPANY%%</text:p>")));
    struct Case {
        const char *templateFile;
        const char *output;
    };
    const Case cases[] = {
        {"missing.odt", "a.odt"},
        {"broken.odt", "a.odt"},
        {"broken.odt", "a.docx"},  // the kinds differ
        {"nolines.odt", "a.odt"},  // the order lines would be lost
    };
    // Snapshot of the workspace folder, compared after all cases to prove that no refusal booked
    // or wrote anything.
    const auto before = t.folderBytes();
    for (const Case &c : cases) {
        // Each refusal is expected to show message 0 once; finished and failures check this after
        // the loop.
        t.prompter.expectInform(0);
        OrderDocumentRun r = run(c.output);
        r.templateFile = folder.filePath(s(c.templateFile));
        const OrderDocumentOutcome refused = orderDocument(ws(), s("a@lieferant.de"), r);
        EXPECT_NE(refused.result, OrderResult::Booked);
        // A refused run must not leave an output file behind.
        EXPECT_FALSE(QFile::exists(folder.filePath(s(c.output)))) << c.output;
    }
    EXPECT_TRUE(t.prompter.finished());
    EXPECT_TRUE(t.prompter.failures().isEmpty());
    EXPECT_EQ(t.folderBytes(), before);
}

TEST_F(OrderDocuments, TheTemplateAndEarlierOrdersAreNeverOverwritten)
{
    // The built-in ODT template is written into the folder and then named as both the template and
    // the output.
    const QByteArray shipped = defaultDocumentTemplate(DocumentKind::Odt);
    test::writeAll(folder.filePath(s("vorlage.odt")), shipped);
    OrderDocumentRun r = run("vorlage.odt");
    r.templateFile = r.outputFile;
    const OrderDocumentOutcome first = orderDocument(ws(), s("a@lieferant.de"), r);
    ASSERT_EQ(first.result, OrderResult::Booked);
    // Because vorlage.odt already exists, the output takes the next free numbered name, and the
    // template's bytes stay unchanged.
    EXPECT_EQ(first.file, folder.filePath(s("vorlage-2.odt")));
    EXPECT_EQ(test::readAll(folder.filePath(s("vorlage.odt"))), shipped);
    // A second writeNewNumbered skips both taken names and returns the path it chose, the -3 name.
    EXPECT_EQ(writeNewNumbered(folder.filePath(s("vorlage.odt")), "x", nullptr), folder.filePath(s("vorlage-3.odt")));
}

}  // namespace
