/*
 * Sends one order mail over SMTP with libcurl. SmtpSettings::from copies the order mail settings
 * and adds the machine host name and the SSL_CERT_FILE path. SmtpMailer::send checks server, port
 * and message before touching curl. It then composes the mail into memory, feeds it to curl
 * through readBody and lists the To and Cc addresses as envelope recipients. The result is a
 * MailReport: sent, or a German error text with the libcurl code.
 */
#include "core/purchasing/smtp_mailer.h"

#include <QDateTime>
#include <QSysInfo>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <mutex>

namespace morvane::purchasing {

namespace {

struct Upload {
    QByteArray bytes;
    qsizetype offset = 0;
};

// curl read callback: copies up to size*count bytes of the composed mail and advances offset;
// returning 0 once all bytes are copied ends the upload.
size_t readBody(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const size_t room = size * count;
    const size_t left = size_t(upload->bytes.size() - upload->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, upload->bytes.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// Adds the extra certificates to the store curl filled from the system's.
CURLcode addCertificates(CURL *, void *sslContext, void *userData)
{
    const auto *path = static_cast<const QByteArray *>(userData);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    // An empty path loads nothing; CURLE_OK lets the handshake go on with the certificates curl
    // already loaded.
    if (store && !path->isEmpty())
        X509_STORE_load_file(store, path->constData());
    return CURLE_OK;
}

// IPv6 literals need brackets in a URL: "::1" becomes "[::1]", while "[::1]" and host names stay
// as they are.
QString hostForUrl(const QString &host)
{
    return host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
}

// Keeps only ASCII letters and digits, '-' and '.', since the name becomes the URL path that curl
// uses for the EHLO greeting; "Büro PC" gives "BroPC", and a name with nothing left gives
// "localhost".
QString safeEhloName(const QString &name)
{
    QString out;
    for (QChar c : name)
        if (c.isLetterOrNumber() ? c.unicode() < 0x80 : (c == u'-' || c == u'.'))
            out += c;
    return out.isEmpty() ? QStringLiteral("localhost") : out;
}

}  // namespace

SmtpSettings SmtpSettings::from(const OrderMailSettings &s)
{
    SmtpSettings out;
    // Only the server is trimmed; user name and password are taken unchanged.
    out.server = s.smtpServer.trimmed();
    out.port = s.smtpPort;
    out.userName = s.userName;
    out.password = s.password;
    out.requireStartTls = s.useStartTls;
    out.ehloName = QSysInfo::machineHostName();
    out.extraCertificates = qEnvironmentVariable("SSL_CERT_FILE");
    return out;
}

MailReport SmtpMailer::send(const MailMessage &message)
{
    MailReport report;
    // A '/' or '@' would change how the URL below splits into user, host and path, so such a
    // server is refused before curl is touched.
    if (settings_.server.isEmpty() || settings_.server.contains(u'/') || settings_.server.contains(u'@')) {
        report.error = QStringLiteral("Kein gültiger SMTP Server eingestellt");
        return report;
    }
    if (settings_.port < 1 || settings_.port > 65535) {
        report.error = QStringLiteral("Ungültiger SMTP Port: %1").arg(settings_.port);
        return report;
    }
    if (const auto problem = mailProblem(message)) {
        report.error = *problem;
        return report;
    }
    static std::once_flag initialised;
    // curl_global_init must run once per process and not concurrently; call_once ensures this when
    // send runs on several threads.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL *curl = curl_easy_init();
    if (!curl) {
        report.error = QStringLiteral("libcurl konnte nicht gestartet werden");
        return report;
    }
    Upload upload{composeMail(message, QDateTime::currentDateTime()), 0};
    const QByteArray url = QStringLiteral("smtp://%1:%2/%3")
                               .arg(hostForUrl(settings_.server))
                               .arg(settings_.port)
                               .arg(safeEhloName(settings_.ehloName))
                               .toUtf8();
    const QByteArray user = settings_.userName.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    // Addresses are converted to Latin-1 and wrapped in angle brackets for MAIL FROM and RCPT TO.
    const QByteArray from = '<' + message.from.toLatin1() + '>';
    const QByteArray certificates = settings_.extraCertificates.toLocal8Bit();
    curl_slist *recipients = nullptr;
    // Cc addresses join the envelope recipients, so they receive the mail too.
    QStringList all = mailAddresses(message.to);
    all << mailAddresses(message.cc);
    for (const QString &address : std::as_const(all))
        recipients = curl_slist_append(recipients, ('<' + address.toLatin1() + '>').constData());

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Restricting protocols to smtp keeps curl from using any other scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // NOSIGNAL keeps curl from using signals for time-outs, which a worker thread needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings_.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(settings_.totalTimeoutSeconds));
    // Without the option the password may go out in clear text; with it the
    // whole session is TLS or nothing is sent at all.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(settings_.requireStartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (!certificates.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addCertificates);
        // curl gets pointers to certificates, upload and errorText; they must outlive
        // curl_easy_perform, which they do as locals of this function.
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &certificates);
#if LIBCURL_VERSION_NUM >= 0x075700
        // The CA cache is switched off so the callback runs for each connection instead of curl
        // reusing a cached store.
        curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, 0L);
#endif
    }
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // Set only when a user name exists; otherwise no login is tried.
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.bytes.size()));

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        report.sent = true;
    } else if (code == CURLE_USE_SSL_FAILED) {
        report.error = QStringLiteral("Der Server bietet keine verschlüsselte Verbindung (STARTTLS) an; "
                                      "es wurde nichts gesendet");
    } else {
        // curl's error buffer holds the more specific text when filled; otherwise the generic text
        // for the code is used.
        report.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code))
                       + QStringLiteral(" (libcurl %1)").arg(int(code));
    }
    // Recipient list and handle are freed on every path after curl_easy_init.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return report;
}

}  // namespace morvane::purchasing
