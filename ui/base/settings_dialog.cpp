/*
 * Shares the frame of small settings windows: a subclass builds its controls, then calls finish,
 * which stacks them above an OK/Abbrechen button box and translates the whole window.
 * okCancelButtons also serves dialogs that lay out their own buttons.
 */
#include "ui/base/settings_dialog.h"

#include "ui/base/standard_buttons.h"
#include "ui/i18n/component_translator.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    // Only Cancel gets an explicit German caption; OK keeps its standard text, which is the same
    // in German.
    buttons->button(QDialogButtonBox::Cancel)->setText(standardButtonCaption(QDialogButtonBox::Cancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

SettingsDialog::SettingsDialog(const char *name, const char *caption, i18n::Translator &translator, QWidget *parent)
    : QDialog(parent), translator_(translator)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromUtf8(caption));
}

void SettingsDialog::finish(QLayout *controls)
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(okCancelButtons(this));
    // Translation comes last so it reaches the buttons added just above; controls added after
    // finish stay untranslated.
    TranslateComponents(this, translator_);
}

}  // namespace morvane::ui
