/*
 * Wraps a ScriptedPrompter and forwards every dialog to it, letting a test run code while a dialog
 * is open. onAsk runs before each question with its message. onValue runs once, before the next
 * value prompt only.
 */
#pragma once

#include "core/base/scripted_prompter.h"

#include <functional>

namespace morvane::test {

// The scripted prompter, with something happening while a dialog is open.
class HookedPrompter final : public base::Prompter {
public:
    explicit HookedPrompter(base::ScriptedPrompter &script) : script_(script) {}
    void inform(const base::Message &m) override { script_.inform(m); }
    base::Answer ask(const base::Message &m, base::Buttons b) override
    {
        if (onAsk)
            onAsk(m);
        return script_.ask(m, b);
    }
    std::optional<QString> askText(const base::Message &m, const QString &p) override { return script_.askText(m, p); }
    std::optional<base::ValueAnswer> askValue(const base::ValuePrompt &p) override
    {
        if (onValue) {
            onValue();
            // Cleared before asking, so the hook fires for only one value prompt after it is set.
            onValue = nullptr;
        }
        return script_.askValue(p);
    }
    std::function<void()> onValue;
    std::function<void(const base::Message &)> onAsk;

private:
    base::ScriptedPrompter &script_;
};

}  // namespace morvane::test
