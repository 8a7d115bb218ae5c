#pragma once

#include "core/purchasing/mailer.h"

#include <memory>

class QWidget;

namespace morvane::ui {

// Sends on a worker thread while the window stays responsive (it is only
// disabled, so nothing else starts meanwhile). The desktop mail program
// only opens a composer, which is quick: that stays on this thread.
class BackgroundMailer final : public purchasing::Mailer {
public:
    BackgroundMailer(std::unique_ptr<purchasing::Mailer> inner, QWidget *window)
        : inner_(std::move(inner)), window_(window)
    {
    }
    purchasing::MailReport send(const purchasing::MailMessage &message) override;
    bool knowsWhenSent() const override { return inner_->knowsWhenSent(); }

private:
    std::unique_ptr<purchasing::Mailer> inner_;
    QWidget *window_;
};

}  // namespace morvane::ui
