/*
 * Tests building and sending order mails. orderBlock and orderText turn articles into the lines of
 * a mail body. orderFromSupplier, orderArticle and orderFromAllSuppliers show a draft through
 * run.review, send it through run.mailer and book the order only after a send that succeeded or
 * was confirmed. FakeMailer records each message and can be told to fail, and FakeLauncher records
 * the command a desktop mailer would start. The temporary workspace's prompter checks which
 * messages and questions appear. The Run fixture stores three articles, two with one supplier and
 * one with another, and reads the saved article file back to see what was booked.
 */
#include "core/purchasing/desktop_mailer.h"
#include "core/purchasing/order_mail.h"

#include "core/app/process_launcher.h"
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::purchasing;
using test::makeArticle;
using test::s;

namespace {

struct OrderMail : ::testing::Test {
    // German formatting gives the comma decimals expected in prices and booked amounts.
    OrderMail() { ws().format = base::FormatSettings::german(); }
    app::Workspace &ws() { return *t.ws; }
    // Replaces the articles and saves them. In a void helper, ASSERT_EQ returns only from this
    // helper, so the test goes on even after a failed save.
    void store(ArticleList list)
    {
        ws().articles = std::move(list);
        ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    test::TempWorkspace t;
};

// Records what would go out.
struct FakeMailer final : Mailer {
    // deliver decides whether send reports success; on failure the report carries a fixed error
    // text that the tests look for.
    bool deliver = true;
    // Returned by knowsWhenSent.
    bool confirms = true;
    std::vector<MailMessage> sent;
    MailReport send(const MailMessage &m) override
    {
        // Every message is recorded, failed ones included, so the tests can count attempts.
        sent.push_back(m);
        return {deliver, deliver ? QString() : s("Verbindung abgelehnt")};
    }
    bool knowsWhenSent() const override { return confirms; }
};

struct FakeLauncher final : app::ProcessLauncher {
    QString program;
    QStringList arguments;
    // Records the program and its arguments instead of starting anything, and always reports a
    // successful start.
    bool start(const QString &p, const QStringList &a) override
    {
        program = p;
        arguments = a;
        return true;
    }
};

Article supplied(const char *name, std::initializer_list<std::pair<int, QString>> more = {})
{
    // The internal number holds a CR LF and a second line; the expected blocks show only the part
    // before the break. Stock 1 against a minimum of 5 gives a computed order quantity of 4.
    Article a = makeArticle(s(name), {{ArtikelNr, s("I-") + s(name) + s("\r\nalt")}, {Barcode, s("4001")},
                                      {Menge, s("1")}, {Mindestbestand, s("5")}, {EkPreis, s("2,50")},
                                      {LieferantenEmail, s("lief@example.org")}});
    // Fields given by the caller are set after the defaults and so replace them.
    for (const auto &[field, value] : more)
        a.setField(field, value);
    return a;
}

TEST_F(OrderMail, ArticleBlockLines)
{
    OrderMailSettings settings;
    // With this switch the block gets its own line for the internal number, cut at its line break.
    settings.includeInternalArticleNumber = true;
    const Article a = supplied("Mutter", {{LieferantenArtikelNr, s("A-17")}, {Verpackungshinweis, s("Karton")},
                                          {Preiseinheit, s("100 Stück")}, {Bestellhinweis, s("eilig")},
                                          {LieferzeitInTagen, s("3")}});
    // The quantity comes in as text and is shown as given. The packing note joins the quantity
    // line, the price unit joins the price line, and the 3-day delivery time becomes a desired
    // delivery date line.
    EXPECT_EQ(orderBlock(ws(), a, s("4"), true, settings, {}),
              (QStringList{s("Artikelbezeichnung: Mutter"), s("Artikel Nummer: A-17"),
                           s("Interne Artikel Nummer: I-Mutter"), s("Bestellmenge: 4 (Verpackungshinweis: Karton)"),
                           s("EK-Preis: 2,50 (100 Stück)"), s("Bestellhinweis: eilig"),
                           s("Gewünschter Liefertermin: 14.12.2026")}));

    // Without a supplier number: the barcode, or the own number when asked;
    // a delivery time that is no number gives no date line.
    const Article plain = supplied("Bolzen", {{LieferzeitInTagen, s("abc")}});
    // leaveOutPurchasePrice drops the price line, leaving name, number and quantity.
    OrderTextOptions options;
    options.leaveOutPurchasePrice = true;
    EXPECT_EQ(orderBlock(ws(), plain, s("1"), true, {}, options),
              (QStringList{s("Artikelbezeichnung: Bolzen"), s("Artikel Nummer: 4001"), s("Bestellmenge: 1")}));
    options.internalNumberWhenNoSupplierNumber = true;
    // value(1) is the number line, which now shows the internal number instead of the barcode.
    EXPECT_EQ(orderBlock(ws(), plain, s("1"), true, {}, options).value(1), s("Artikel Nummer: I-Bolzen"));

    settings.extraFieldEnabled = true;
    // The column given as 1 + Hersteller makes the last line of the block show the manufacturer
    // value behind the chosen label.
    settings.extraFieldColumn = 1 + Hersteller;
    settings.extraFieldLabel = s("Marke:");
    EXPECT_EQ(orderBlock(ws(), supplied("X", {{Hersteller, s("ACME")}}), s("1"), true, settings, options).last(),
              s("Marke: ACME"));
}

TEST_F(OrderMail, CustomerNumberOnlyOnceBeforeTheFirstBlock)
{
    // Both articles carry the same customer number for one supplier.
    store({supplied("A", {{KundennrBeimLieferanten, s("4711")}}), supplied("B", {{KundennrBeimLieferanten, s("4711")}})});
    OrderMailSettings settings;
    settings.openingText = s("Hallo,");
    settings.closingText = s("Gruß");
    OrderTextOptions options;
    options.leaveOutPurchasePrice = true;
    // Expected layout: opening, the customer number once, each block followed by an empty line,
    // then the closing. Each quantity is 4 from stock 1 and minimum 5.
    const QStringList text = orderText(ws(), orderLines(ws(), {0, 1}), settings, options);
    EXPECT_EQ(text, (QStringList{s("Hallo,"), s("Unsere Kundennummer: 4711"), s("Artikelbezeichnung: A"),
                                 s("Artikel Nummer: 4001"), s("Bestellmenge: 4"), QString(), s("Artikelbezeichnung: B"),
                                 s("Artikel Nummer: 4001"), s("Bestellmenge: 4"), QString(), s("Gruß")}));
}

struct Run : OrderMail {
    Run()
    {
        // With a copy address set, a second mail goes out after a delivered order.
        run.settings.senderAddress = s("lager@firma.de");
        run.settings.copyAddress = s("kopie@firma.de");
        run.userName = s("Erika");
        run.mailer = &mailer;
        // A and B share a supplier and C has another; only A has a manufacturer.
        store({supplied("A", {{Hersteller, s("ACME")}}), supplied("B"),
               supplied("C", {{LieferantenEmail, s("other@example.org")}})});
    }
    ArticleList onDisk() const
    {
        return ArticleFile::parse(test::readAll(t.path(s("lager.dat"))), ArticleFileSettings()).articles;
    }
    FakeMailer mailer;
    OrderRun run;
};

TEST_F(Run, SmtpOrderSendsBooksAndCopies)
{
    // Message 53 is expected once for this send; the later tests either switch it off with
    // noSentConfirmation or use the desktop mailer.
    t.prompter.expectInform(53);
    const OrderOutcome out = orderFromSupplier(ws(), s("lief@example.org"), run);
    ASSERT_EQ(out.result, OrderResult::Booked);
    // Two mails: the order to the supplier, then a copy to the copy address whose subject names
    // the supplier.
    ASSERT_EQ(mailer.sent.size(), 2u);
    EXPECT_EQ(mailer.sent[0].to, s("lief@example.org"));
    EXPECT_EQ(mailer.sent[0].subject, s("Bestellung"));  // the manufacturer of the last article: none
    EXPECT_TRUE(mailer.sent[0].cc.isEmpty());
    EXPECT_EQ(mailer.sent[1].to, s("kopie@firma.de"));
    EXPECT_EQ(mailer.sent[1].subject, s("Bestellung lief@example.org"));
    // Row 0 had stock 1 against a minimum of 5, so 4 is booked on order.
    EXPECT_EQ(onDisk()[0].field(BestellteMenge), s("4,00"));
    // One journal record per article of this supplier, A and B.
    EXPECT_EQ(readOrderJournal(ws()).size(), 2u);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Run, FailedOrCancelledMailBooksNothing)
{
    const auto before = t.folderBytes();
    // A failed send shows message 52 with the mailer's error text, sends no copy and books
    // nothing.
    mailer.deliver = false;
    t.prompter.expectInform(52);
    EXPECT_EQ(orderFromSupplier(ws(), s("lief@example.org"), run).result, OrderResult::SendFailed);
    EXPECT_TRUE(t.prompter.shown().value(0).text.contains(s("Verbindung abgelehnt")));
    EXPECT_EQ(mailer.sent.size(), 1u);  // no copy of a mail that did not go out

    mailer.deliver = true;
    // Cancelling in the review window stops before any send.
    run.review = [](OrderMailDraft &) { return Review::Cancel; };
    EXPECT_EQ(orderFromSupplier(ws(), s("lief@example.org"), run).result, OrderResult::Cancelled);
    EXPECT_EQ(mailer.sent.size(), 1u);

    // A line break in the subject the user typed is refused before anything goes out.
    run.review = [](OrderMailDraft &d) {
        d.subject = s("Bestellung\r\nBcc: alle@example.org");
        return Review::Send;
    };
    t.prompter.expectInform(52);
    EXPECT_EQ(orderFromSupplier(ws(), s("lief@example.org"), run).result, OrderResult::Invalid);
    EXPECT_EQ(mailer.sent.size(), 1u);
    // After all three attempts the folder is byte for byte as before.
    EXPECT_EQ(t.folderBytes(), before);
}

TEST_F(Run, DesktopMailProgramAsksBeforeBooking)
{
    FakeLauncher launcher;
    // With the desktop mailer the user is asked question 0 before booking; answering No cancels
    // and leaves the folder unchanged.
    DesktopMailer desktop(launcher);
    run.mailer = &desktop;
    const auto before = t.folderBytes();
    t.prompter.expectAsk(0, base::Answer::No);
    EXPECT_EQ(orderArticle(ws(), ArticleIdentity::of(ws().articles, 0), run).result, OrderResult::Cancelled);
    EXPECT_EQ(t.folderBytes(), before);
    EXPECT_EQ(launcher.program, s("xdg-email"));
    // Arguments: the copy address, the subject with the first article's manufacturer, the body
    // and, last, the recipient. The body at index 5 is compared with itself here, and its content
    // is checked on the next line.
    EXPECT_EQ(launcher.arguments,
              (QStringList{s("--cc"), s("kopie@firma.de"), s("--subject"), s("Bestellung ACME"), s("--body"),
                           ws().articles.empty() ? QString() : launcher.arguments.value(5), s("lief@example.org")}));
    EXPECT_TRUE(launcher.arguments.value(5).contains(s("Bestellmenge: 4")));

    t.prompter.expectAsk(0, base::Answer::Yes);  // no message 53 for the mail program
    // Answering Yes books the same order.
    EXPECT_EQ(orderArticle(ws(), ArticleIdentity::of(ws().articles, 0), run).result, OrderResult::Booked);
    EXPECT_EQ(onDisk()[0].field(BestellteMenge), s("4,00"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Run, AllSuppliersWithSendAllShowOnlyTheFirstMail)
{
    // noSentConfirmation keeps message 53 out of both sends, so no inform is expected.
    run.settings.noSentConfirmation = true;
    int shown = 0;
    // Choosing SendAll in the first review sends the remaining supplier without showing the window
    // again.
    run.review = [&](OrderMailDraft &) {
        ++shown;
        return Review::SendAll;
    };
    const auto outcomes = orderFromAllSuppliers(ws(), run);
    ASSERT_EQ(outcomes.size(), 2u);
    // Outcomes come per supplier in list order: the shared supplier first, the other one second.
    EXPECT_EQ(outcomes[1].supplier, s("other@example.org"));
    EXPECT_EQ(outcomes[1].outcome.result, OrderResult::Booked);
    EXPECT_EQ(shown, 1);
    // The run leaves sendAllWithoutAsking false, so a SendAll choice does not carry over to a
    // later run.
    EXPECT_FALSE(run.sendAllWithoutAsking);
}

TEST_F(Run, AutomaticOrderOfOnePieceWithoutWindowWhenSwitchedOn)
{
    run.settings.sendWithoutAskingBelowMinimum = true;
    run.settings.noSentConfirmation = true;
    // automatic and onePiece, together with sendWithoutAskingBelowMinimum, let the order go out
    // without a review window; the review callback fails the test if it is called.
    run.automatic = run.onePiece = true;
    run.review = [](OrderMailDraft &) { ADD_FAILURE() << "window shown"; return Review::Cancel; };
    ASSERT_EQ(orderArticle(ws(), ArticleIdentity::of(ws().articles, 1), run).result, OrderResult::Booked);
    // One piece is ordered instead of the missing 4, and the mail body uses CR LF line ends.
    EXPECT_TRUE(mailer.sent[0].body.contains(s("Bestellmenge: 1\r\n")));
    EXPECT_EQ(onDisk()[1].field(BestellteMenge), s("1,00"));
}

}  // namespace
