#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace morvane::purchasing {

// A plain-text mail as the program sends it.
struct MailMessage {
    QString from;
    QString to;       // one address, or several separated by "," or ";"
    QString cc;
    QString subject;
    QString body;     // any line ends; sent with CRLF
};

struct MailReport {
    bool sent = false;
    QString error;  // what went wrong, as the mail system said it
};

// How mail leaves the program: directly to an SMTP server, or through the
// desktop mail program.
class Mailer {
public:
    virtual ~Mailer() = default;
    virtual MailReport send(const MailMessage &message) = 0;
    // False when a successful send only means a composer opened: whether the
    // mail really went out must then be asked.
    virtual bool knowsWhenSent() const = 0;
};

// The addresses of a recipient text ("," or ";" between them), blanks removed.
QStringList mailAddresses(const QString &text);
// A bare address "local@domain": printable ASCII, no blanks, no control
// characters, nothing a header or a command line could take for syntax.
bool isMailAddress(QStringView address);
// Why a message cannot be sent as it stands (an address or subject that
// could carry extra header lines, no recipient ...); nullopt when it can.
std::optional<QString> mailProblem(const MailMessage &message, bool recipientRequired = true);

// A header text as RFC 2047 encoded words when it is not plain ASCII.
QByteArray encodedHeaderText(const QString &text);
// The message as it goes over the wire: headers, an empty line, the body in
// UTF-8 with CRLF line ends. Lines of the body are kept as they are (a line
// holding a single "." included; the transport escapes it).
QByteArray composeMail(const MailMessage &message, const QDateTime &now);

}  // namespace morvane::purchasing
