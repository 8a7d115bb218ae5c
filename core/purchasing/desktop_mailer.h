#pragma once

#include "core/purchasing/mailer.h"

namespace morvane::app {
class ProcessLauncher;
}

namespace morvane::purchasing {

// Opens a new mail in the desktop mail program (xdg-email). That only opens
// a composer: the user sends it, or not, there. A message without a
// recipient is allowed here; the composer asks for one.
class DesktopMailer final : public Mailer {
public:
    explicit DesktopMailer(app::ProcessLauncher &launcher) : launcher_(launcher) {}
    MailReport send(const MailMessage &message) override;
    bool knowsWhenSent() const override { return false; }

    static QStringList xdgEmailArguments(const MailMessage &message);

private:
    app::ProcessLauncher &launcher_;
};

}  // namespace morvane::purchasing
