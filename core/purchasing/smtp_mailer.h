#pragma once

#include "core/purchasing/mailer.h"
#include "core/purchasing/order_mail_settings.h"

namespace morvane::purchasing {

struct SmtpSettings {
    QString server;
    int port = 25;
    QString userName;
    QString password;
    // "Verschlüsselte Verbindung über STARTTLS": the connection must become
    // TLS before anything else is said, the password above all. A server
    // that does not offer STARTTLS is refused.
    bool requireStartTls = false;
    QString ehloName;  // the name this workstation greets the server with
    int connectTimeoutSeconds = 30;
    int totalTimeoutSeconds = 30;
    // Certificates trusted besides the system's store (a file of PEM
    // certificates); by default the file named by SSL_CERT_FILE.
    QString extraCertificates;

    static SmtpSettings from(const OrderMailSettings &settings);
};

// Sends over SMTP with libcurl: AUTH PLAIN when a user name is set, the
// configured port and EHLO name, connect and total time-outs. Safe to call
// from a worker thread.
class SmtpMailer final : public Mailer {
public:
    explicit SmtpMailer(SmtpSettings settings) : settings_(std::move(settings)) {}
    MailReport send(const MailMessage &message) override;
    bool knowsWhenSent() const override { return true; }

private:
    SmtpSettings settings_;
};

}  // namespace morvane::purchasing
