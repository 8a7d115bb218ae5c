/*
 * Maps the program's abstract messages, button sets and answers onto QMessageBox and QInputDialog,
 * each shown modally over parent_. Every dialog gets its standard button captions through
 * translator when one is set. Typed value prompts go to valueDialogs, or without it to the base
 * Prompter's own handling.
 */
#include "ui/base/qt_prompter.h"

#include "core/i18n/translator.h"
#include "ui/base/standard_buttons.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace morvane::ui {

namespace {

QMessageBox::Icon iconOf(base::Icon icon)
{
    switch (icon) {
    case base::Icon::None: return QMessageBox::NoIcon;
    case base::Icon::Information: return QMessageBox::Information;
    case base::Icon::Warning: return QMessageBox::Warning;
    case base::Icon::Question: return QMessageBox::Question;
    case base::Icon::Error:
    // Error and Stop both show the critical icon.
    case base::Icon::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString titleOf(const base::Message &message)
{
    // An empty title falls back to the application name.
    return message.title.isEmpty() ? QApplication::applicationName() : message.title;
}

}  // namespace

void QtPrompter::inform(const base::Message &message)
{
    QMessageBox box(iconOf(message.icon), titleOf(message), message.text, QMessageBox::Ok, parent_);
    if (translator)
        translateStandardButtons(&box, *translator);
    box.exec();
}

base::Answer QtPrompter::ask(const base::Message &message, base::Buttons buttons)
{
    QMessageBox::StandardButtons standard;
    switch (buttons) {
    case base::Buttons::Ok: standard = QMessageBox::Ok; break;
    case base::Buttons::OkCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
    case base::Buttons::YesNo:
    // YesNoNoFirst shows the same buttons as YesNo; only the default button differs, set below.
    case base::Buttons::YesNoNoFirst: standard = QMessageBox::Yes | QMessageBox::No; break;
    case base::Buttons::YesNoCancel: standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox box(iconOf(message.icon), titleOf(message), message.text, standard, parent_);
    // Runs after the box is built, so it replaces whatever captions the buttons were created with.
    if (translator)
        translateStandardButtons(&box, *translator);
    if (buttons == base::Buttons::YesNoNoFirst)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok: return base::Answer::Ok;
    case QMessageBox::Yes: return base::Answer::Yes;
    case QMessageBox::No: return base::Answer::No;
    // Any other result, Cancel included, is reported as Cancel.
    default: return base::Answer::Cancel;
    }
}

std::optional<QString> QtPrompter::askText(const base::Message &message, const QString &preset)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(titleOf(message));
    dialog.setLabelText(message.text);
    dialog.setTextValue(preset);
    // The German caption is the source text, so without a translator the buttons stay German.
    const auto caption = [this](QDialogButtonBox::StandardButton button) {
        const QString german = standardButtonCaption(button);
        return translator ? translator->translate(german) : german;
    };
    dialog.setOkButtonText(caption(QDialogButtonBox::Ok));
    dialog.setCancelButtonText(caption(QDialogButtonBox::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<base::ValueAnswer> QtPrompter::askValue(const base::ValuePrompt &prompt)
{
    if (valueDialogs)
        return valueDialogs(prompt);
    return base::Prompter::askValue(prompt);
}

}  // namespace morvane::ui
