/*
 * Tests mail composition and SMTP sending. mailProblem checks a MailMessage, built as from, to,
 * cc, subject and body, before anything is composed. composeMail turns a valid message and a
 * timestamp into raw bytes: headers, a blank line, then a body with CRLF endings.
 * encodedHeaderText encodes header text, and SmtpMailer::send returns a MailReport saying whether
 * the mail was sent and why not.
 */
#include "core/purchasing/mailer.h"
#include "core/purchasing/smtp_mailer.h"

#include "support/temp_workspace.h"

#include <QTimeZone>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace morvane::purchasing;
using morvane::test::s;

namespace {

TEST(Mail, RefusesWhatCouldBreakOutOfAHeader)
{
    struct Case {
        const char *to, *cc, *subject, *from;
        bool ok;
    };
    // Any CR, LF or tab in any field is refused, as are an empty recipient, text without "@", a
    // leading dash, angle brackets, two "@" and a non-ASCII local part. Several addresses split by
    // ";" and a non-ASCII subject are accepted.
    const Case cases[] = {
        {"a@b.de", "", "Bestellung", "x@y.de", true},
        {"a@b.de; c@d.de", "e@f.de", "Bestellung Müller & Söhne", "x@y.de", true},
        {"a@b.de\r\nBcc: z@z.de", "", "Bestellung", "x@y.de", false},
        {"a@b.de", "", "Bestellung\r\nBcc: z@z.de", "x@y.de", false},
        {"a@b.de", "", "Bestellung\n", "x@y.de", false},
        {"a@b.de", "c@d.de\r", "Bestellung", "x@y.de", false},
        {"a@b.de", "", "Bestellung", "x@y.de\n", false},
        {"a@b.de", "", "Tab\tim Betreff", "x@y.de", false},
        {"", "", "Bestellung", "x@y.de", false},
        {"keine Adresse", "", "Bestellung", "x@y.de", false},
        {"-oProxy@b.de", "", "Bestellung", "x@y.de", false},
        {"<a@b.de>", "", "Bestellung", "x@y.de", false},
        {"a@b@c.de", "", "Bestellung", "x@y.de", false},
        {"müller@b.de", "", "Bestellung", "x@y.de", false},
    };
    for (const Case &c : cases) {
        const MailMessage m{s(c.from), s(c.to), s(c.cc), s(c.subject), s("Text")};
        // mailProblem yields nothing for a valid message, so its negation is the expected verdict.
        EXPECT_EQ(!mailProblem(m), c.ok) << c.to << " | " << c.cc << " | " << c.subject;
    }
}

TEST(Mail, MessageHasEncodedSubjectAndCrlfBodyWithDotLinesIntact)
{
    // The body mixes a lone "\n", "\r\n" and a lone "\r", with lines of one and two dots between
    // them.
    const MailMessage m{s("lager@firma.de"), s("a@b.de;c@d.de"), {}, s("Bestellung Größe ½"),
                        s("Zeile 1\n.\r\n..\rEnde")};
    const QByteArray mail = composeMail(m, QDateTime(QDate(2026, 12, 11), QTime(12, 0), QTimeZone::utc()));
    const qsizetype split = mail.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    // The head keeps the CRLF that ends its last header, so each header line can be matched with
    // its own ending.
    const QByteArray head = mail.left(split + 2);
    // The ";"-separated recipients are written as a ", " list.
    EXPECT_TRUE(head.startsWith("From: lager@firma.de\r\nTo: a@b.de, c@d.de\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nDate: 11 Dec 2026 12:00:00 +0000\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nSubject: =?UTF-8?B?" + s("Bestellung Größe ½").toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(head.contains("Content-Type: text/plain; charset=UTF-8\r\n"));
    // Every line ending becomes CRLF and a final CRLF is added. Dot lines are left as they are
    // here, not doubled.
    EXPECT_EQ(mail.mid(split + 4), QByteArray("Zeile 1\r\n.\r\n..\r\nEnde\r\n"));

    // Plain ASCII text is left unencoded.
    EXPECT_EQ(encodedHeaderText(s("Bestellung ACME")), QByteArray("Bestellung ACME"));
    // Long subjects become several encoded words, each whole characters.
    const QByteArray folded = encodedHeaderText(QString(40, QChar(0x00FC)));
    const QList<QByteArray> words = folded.split('\n');
    ASSERT_EQ(words.size(), 2);
    QString back;
    for (QByteArray w : words) {
        w = w.trimmed();
        ASSERT_TRUE(w.startsWith("=?UTF-8?B?") && w.endsWith("?=")) << w.toStdString();
        // Strips the 10-character "=?UTF-8?B?" prefix and the 2-character "?=" suffix before
        // decoding the Base64.
        back += QString::fromUtf8(QByteArray::fromBase64(w.mid(10, w.size() - 12)));
    }
    EXPECT_EQ(back, QString(40, QChar(0x00FC)));
}

TEST(Mail, VeryLongLinesGoQuotedPrintable)
{
    // A 1200-character line is far past the line limit, which forces quoted-printable. The closing
    // "=" must be escaped as "=3D".
    const MailMessage m{s("x@y.de"), s("a@b.de"), {}, s("B"), QString(1200, u'x') + s("=")};
    const QByteArray mail = composeMail(m, QDateTime::currentDateTime());
    EXPECT_TRUE(mail.contains("Content-Transfer-Encoding: quoted-printable\r\n"));
    for (const QByteArray &line : mail.split('\n'))
        EXPECT_LE(line.size(), 78);
    EXPECT_TRUE(mail.endsWith("=3D\r\n"));
}

TEST(Mail, SmtpFailsWithAReasonOnADeadPortOrWithoutServer)
{
    // A port that was just free: nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    ::close(probe);
    SmtpSettings settings;
    settings.server = s("127.0.0.1");
    settings.port = port;
    // Bounds the wait in case the connection attempt hangs instead of being refused.
    settings.connectTimeoutSeconds = 5;
    const MailMessage m{s("x@y.de"), s("a@b.de"), {}, s("B"), s("Text")};
    const MailReport dead = SmtpMailer(settings).send(m);
    EXPECT_FALSE(dead.sent);
    EXPECT_FALSE(dead.error.isEmpty());

    // An empty server name and port 0 are both refused before any connection.
    settings.server.clear();
    EXPECT_FALSE(SmtpMailer(settings).send(m).sent);
    settings.server = s("127.0.0.1");
    settings.port = 0;
    EXPECT_FALSE(SmtpMailer(settings).send(m).sent);
}

}  // namespace
