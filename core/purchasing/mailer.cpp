/*
 * Checks, encodes and assembles plain-text mails. mailProblem refuses control characters in header
 * fields, a missing recipient and addresses isMailAddress rejects, so composeMail can write
 * addresses into headers unencoded. composeMail normalises the body to CRLF, chooses 8bit or
 * quoted-printable by line length and encodes the subject.
 */
#include "core/purchasing/mailer.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace morvane::purchasing {

namespace {

// Catches C0 controls, DEL, the C1 range 0x80 to 0x9f and the Unicode line and paragraph
// separators.
bool hasControl(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

bool isPlainAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Any line end becomes CRLF: "a\r\nb\rc" turns first into "a\nb\nc" and then into "a\r\nb\r\nc";
// replacing CRLF first keeps it from becoming two line ends.
QByteArray crlfLines(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    return plain.toUtf8().replace("\n", "\r\n");
}

// Quoted-printable for bodies with lines longer than SMTP allows.
QByteArray quotedPrintable(const QByteArray &crlfBody)
{
    QByteArray out;
    const QList<QByteArray> lines = crlfBody.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        int width = 0;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const uchar c = uchar(line[k]);
            const bool last = k + 1 == line.size();
            // Printable ASCII except '=' stays as is; a blank or tab stays only when it is not
            // last on the line, so trailing whitespace becomes =20 or =09.
            const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
            const QByteArray piece = plain ? QByteArray(1, char(c))
                                           : QByteArray("=") + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // A piece that would pass 75 characters gets a soft break "=" first, so encoded lines
            // hold at most 76 with it; 100 letters give 75, a soft break, then 25.
            if (width + piece.size() > 75) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += int(piece.size());
        }
        if (i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

// A text as a message can show it: control characters written out.
QString visible(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (hasControl(QStringView(&c, 1)))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

}  // namespace

QStringList mailAddresses(const QString &text)
{
    QStringList out;
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[,;]"))))
        if (!piece.trimmed().isEmpty())
            out << piece.trimmed();
    return out;
}

bool isMailAddress(QStringView address)
{
    // A leading '-' could be read as an option where the address is passed on a command line, as
    // DesktopMailer does.
    if (address.isEmpty() || address.size() > 254 || !isPlainAscii(address) || address.startsWith(u'-'))
        return false;
    static const QString forbidden = QStringLiteral(" <>()[]\\,;:\"");
    for (QChar c : address)
        if (forbidden.contains(c))
            return false;
    const qsizetype at = address.indexOf(u'@');
    return at > 0 && at == address.lastIndexOf(u'@') && at + 1 < address.size();
}

std::optional<QString> mailProblem(const MailMessage &m, bool recipientRequired)
{
    // Control characters first: a line break would end a header and start
    // one of the sender's choosing.
    for (const QString *text : {&m.from, &m.to, &m.cc, &m.subject})
        if (hasControl(*text))
            return QStringLiteral("Zeilenumbruch oder Steuerzeichen in Adresse oder Betreff: ") + visible(*text);
    const QStringList to = mailAddresses(m.to);
    // With recipientRequired false an empty To passes, but a To holding only separators such as
    // ",;" is still refused.
    if (to.isEmpty() && (recipientRequired || !m.to.trimmed().isEmpty()))
        return QStringLiteral("Kein Empfänger");
    QStringList all = to;
    all << mailAddresses(m.cc);
    if (!m.from.isEmpty())
        all << m.from;
    for (const QString &address : std::as_const(all))
        if (!isMailAddress(address))
            return QStringLiteral("Ungültige Email-Adresse: ") + visible(address);
    // A Cc of only separators yields no addresses and so would slip past the loop above.
    if (m.cc.trimmed().size() && mailAddresses(m.cc).isEmpty())
        return QStringLiteral("Ungültige Email-Adresse: ") + visible(m.cc);
    return std::nullopt;
}

QByteArray encodedHeaderText(const QString &text)
{
    // Plain ASCII holding "=?" is encoded too, so a reader cannot take it for an encoded word.
    if (isPlainAscii(text) && !text.contains(QStringLiteral("=?")))
        return text.toLatin1();
    // Encoded words of at most 45 bytes of UTF-8, never splitting a
    // character, joined by folding whitespace.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one unit so a character's bytes never split across words;
        // 45 bytes give 60 Base64 characters, 72 with the =?UTF-8?B? and ?= framing, within the 75
        // an encoded word may hold.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return out;
}

QByteArray composeMail(const MailMessage &m, const QDateTime &now)
{
    QByteArray body = crlfLines(m.body);
    bool longLine = false;
    // Lines are measured with their CR; any line over 990 bytes switches the body to
    // quoted-printable.
    for (const QByteArray &line : body.split('\n'))
        longLine = longLine || line.size() > 990;
    // The Message-ID domain is the sender after its first '@' (all of it when there is none), and
    // localhost for an empty sender.
    const QString domain = m.from.mid(m.from.indexOf(u'@') + 1);
    QByteArray head;
    // Addresses go in as Latin-1; isMailAddress allows only printable ASCII, so for a message that
    // passed mailProblem nothing is lost.
    head += "From: " + m.from.toLatin1() + "\r\n";
    head += "To: " + mailAddresses(m.to).join(QStringLiteral(", ")).toLatin1() + "\r\n";
    if (!mailAddresses(m.cc).isEmpty())
        head += "Cc: " + mailAddresses(m.cc).join(QStringLiteral(", ")).toLatin1() + "\r\n";
    head += "Date: " + now.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    head += "Subject: " + encodedHeaderText(m.subject) + "\r\n";
    head += "Message-ID: <" + QByteArray::number(now.toMSecsSinceEpoch()) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '@'
            + (domain.isEmpty() ? QByteArray("localhost") : domain.toLatin1()) + ">\r\n";
    head += "MIME-Version: 1.0\r\n";
    head += "Content-Type: text/plain; charset=UTF-8\r\n";
    head += longLine ? "Content-Transfer-Encoding: quoted-printable\r\n" : "Content-Transfer-Encoding: 8bit\r\n";
    head += "X-Mailer: Morvane\r\n";
    head += "\r\n";
    if (longLine)
        body = quotedPrintable(body);
    if (!body.endsWith("\r\n"))
        body += "\r\n";
    return head + body;
}

}  // namespace morvane::purchasing
