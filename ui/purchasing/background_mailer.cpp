/*
 * Runs a mailer that knows when a message is sent on a worker thread, while a local event loop
 * keeps the disabled window painting. Other mailers are called directly.
 */
#include "ui/purchasing/background_mailer.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <thread>

namespace morvane::ui {

purchasing::MailReport BackgroundMailer::send(const purchasing::MailMessage &message)
{
    if (!inner_->knowsWhenSent())
        return inner_->send(message);
    purchasing::MailReport report;
    QEventLoop loop;
    const bool wasEnabled = window_ && window_->isEnabled();
    if (window_)
        window_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // quit is queued, so it runs only once loop.exec has started, even for a very fast send. join
    // afterwards guarantees report is complete.
    std::thread worker([&] {
        report = inner_->send(message);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QApplication::restoreOverrideCursor();
    if (window_)
        window_->setEnabled(wasEnabled);
    return report;
}

}  // namespace morvane::ui
