/*
 * Answers the core's prompts at a command line: messages go to stderr unless quiet hides them,
 * questions are answered with Cancel, and text prompts return no text.
 */
#include "cli/console_prompter.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

// "Another user is changing the data": expected while retrying.
constexpr int kBusy = 42;

void print(const base::Message &message)
{
    QTextStream err(stderr);
    if (!message.title.isEmpty())
        err << message.title << ": ";
    err << message.text << "\n";
}

}  // namespace

void ConsolePrompter::inform(const base::Message &message)
{
    // While quiet is set, only the busy message is dropped; every other message still prints.
    if (!quiet || message.number != kBusy)
        print(message);
}

base::Answer ConsolePrompter::ask(const base::Message &message, base::Buttons)
{
    if (!quiet || message.number != kBusy)
        print(message);
    return base::Answer::Cancel;
}

std::optional<QString> ConsolePrompter::askText(const base::Message &message, const QString &)
{
    // While quiet is set, text prompts print nothing at all, whatever their number.
    if (!quiet)
        print(message);
    return std::nullopt;
}

}  // namespace morvane::cli
