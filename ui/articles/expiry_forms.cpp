/*
 * Builds the two expiry-date dialogs: one edits the settings of the check (days of warning, a
 * check at program start, colour marking instead of a list), the other shows the check's text
 * result with a print button. THaltBarPruefForm converts between its three widgets and
 * articles::ExpirySettings with settings() and setSettings(), and saveState()/restoreState() keep
 * the same three values in WindowStateStorage under the widgets' object names. THaltBarShowForm
 * only displays the text given to showText and hands it to the optional print callback. Both
 * constructors call TranslateComponents last, once every caption and object name is in place.
 */
#include "ui/articles/expiry_forms.h"

#include "ui/app/window_state.h"
#include "ui/i18n/component_translator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

THaltBarPruefForm::THaltBarPruefForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HaltBarPruefForm"));
    setWindowTitle(QString::fromUtf8("Haltbarkeitsdaten überprüfen..."));
    WarnDaysEd = new QSpinBox(this);
    WarnDaysEd->setObjectName(QStringLiteral("WarnDaysEd"));
    // The range 0..100000 also clamps restored values; 14 is only the value before setSettings or
    // restoreState overwrites it.
    WarnDaysEd->setRange(0, 100000);
    WarnDaysEd->setValue(14);
    AutoCheckCheck = new QCheckBox(QString::fromUtf8("Automatische Prüfung beim Programmstart"), this);
    AutoCheckCheck->setObjectName(QStringLiteral("AutoCheckCheck"));
    MarkColorCheck = new QCheckBox(QString::fromUtf8("Artikel nicht auflisten, sondern farbig markieren (Achtung: "
                                                     "gespeicherte Farbe aller Artikel geht verloren)"),
                                   this);
    MarkColorCheck->setObjectName(QStringLiteral("MarkColorCheck"));
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Warung X Tage vor Ablauf:"), this), WarnDaysEd);
    form->addRow(AutoCheckCheck);
    form->addRow(MarkColorCheck);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok);
    TranslateComponents(this, translator);
}

articles::ExpirySettings THaltBarPruefForm::settings() const
{
    // Aggregate initialisation fills ExpirySettings in member declaration order, so these three
    // values must stay in that order.
    return {WarnDaysEd->value(), AutoCheckCheck->isChecked(), MarkColorCheck->isChecked()};
}

void THaltBarPruefForm::setSettings(const articles::ExpirySettings &s)
{
    WarnDaysEd->setValue(s.warnDays);
    AutoCheckCheck->setChecked(s.autoCheck);
    MarkColorCheck->setChecked(s.markColour);
}

void THaltBarPruefForm::saveState()
{
    // The keys are the widgets' object names, and restoreState reads back exactly these keys.
    WindowStateStorage::save(this, {{QStringLiteral("WarnDaysEd"), WarnDaysEd->value()},
                                    {QStringLiteral("AutoCheckCheck"), AutoCheckCheck->isChecked()},
                                    {QStringLiteral("MarkColorCheck"), MarkColorCheck->isChecked()}});
}

void THaltBarPruefForm::restoreState()
{
    // A key missing from the stored map falls back to a default-constructed ExpirySettings value,
    // not to the spin box's 14; the values then go through setSettings, the same path used when
    // loading settings directly.
    const QVariantMap stored = WindowStateStorage::restore(this);
    articles::ExpirySettings s;
    s.warnDays = stored.value(QStringLiteral("WarnDaysEd"), s.warnDays).toInt();
    s.autoCheck = stored.value(QStringLiteral("AutoCheckCheck"), s.autoCheck).toBool();
    s.markColour = stored.value(QStringLiteral("MarkColorCheck"), s.markColour).toBool();
    setSettings(s);
}

THaltBarShowForm::THaltBarShowForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HaltBarShowForm"));
    setWindowTitle(QString::fromUtf8("Haltbarkeitsdaten überprüfen..."));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The result text is only shown, never edited, and lines are not wrapped so each entry stays
    // on one line.
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setProperty("tag", 99);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    DruckenBtn = new QPushButton(QStringLiteral("Drucken..."), this);
    DruckenBtn->setObjectName(QStringLiteral("DruckenBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DruckenBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    resize(600, 400);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Printing is optional: with no print callback set the button does nothing; when set, it
    // receives the memo's text at click time.
    connect(DruckenBtn, &QPushButton::clicked, this, [this] {
        if (print)
            print(Memo1->toPlainText());
    });
    TranslateComponents(this, translator);
}

void THaltBarShowForm::showText(const QString &text)
{
    Memo1->setPlainText(text);
}

}  // namespace morvane::ui
