/*
 * Builds the quantity prompt: a heading, a spin box and two radio buttons that choose between
 * decrease and increase. ask() sets the spin box's decimals, range and preset from
 * booking::quantityField, runs the dialog, and turns the value back into text through
 * booking::quantityAnswer.
 */
#include "ui/booking/menge_form.h"

#include "core/booking/quantity_field.h"
#include "core/i18n/translator.h"
#include "ui/booking/value_prompt_dialog.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morvane::ui {

TMengeForm::TMengeForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MengeForm"));
    auto *layout = new QVBoxLayout(this);
    ArtikelLabel = addPromptHeading(this, layout);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(translator.translate(QStringLiteral("Menge:")), this);
    row->addWidget(label);
    MengeEd = new QDoubleSpinBox(this);
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
    row->addWidget(MengeEd, 1);
    label->setBuddy(MengeEd);
    layout->addLayout(row);
    AbgangCheck = new QRadioButton(translator.translate(QStringLiteral("Menge verringern ")), this);
    AbgangCheck->setObjectName(QStringLiteral("AbgangCheck"));
    ZugangCheck = new QRadioButton(translator.translate(QStringLiteral("Menge erhöhen")), this);
    ZugangCheck->setObjectName(QStringLiteral("ZugangCheck"));
    layout->addWidget(AbgangCheck);
    layout->addWidget(ZugangCheck);
    OkBtn = addPromptOkButton(this, layout, translator);
}

std::optional<base::ValueAnswer> TMengeForm::ask(const base::ValuePrompt &prompt)
{
    showPromptHeading(this, ArtikelLabel, prompt);
    const booking::QuantityField f = booking::quantityField(prompt);
    MengeEd->setDecimals(f.decimals);
    // Bounds become doubles for the spin box, which clamps any value outside them, including the
    // preset.
    MengeEd->setRange(f.minimum.toDouble(), f.maximum.toDouble());
    MengeEd->setValue(f.preset.toDouble());
    (prompt.issue ? AbgangCheck : ZugangCheck)->setChecked(true);
    MengeEd->setFocus();
    MengeEd->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    base::ValueAnswer answer;
    // The value is formatted with the field's rules and the prompt's decimal separator; issue
    // reports the button finally chosen, which may differ from the prompt's.
    answer.text = booking::quantityAnswer(MengeEd->value(), f, prompt.decimalSeparator);
    answer.issue = AbgangCheck->isChecked();
    return answer;
}

}  // namespace morvane::ui
