/*
 * Keeps the values of a print window's controls from run to run through WindowStateStorage, keyed
 * by each control's object name, and builds the shared heading-and-period rows. save collects
 * line-edit texts, button checked states and combo-box texts into one map. restore reads that map
 * back and leaves a control unchanged when its name is missing. PeriodControls gives its four
 * controls fixed object names, so the list from kept() finds the same values again on the next
 * run.
 */
#include "ui/printing/kept_controls.h"

#include "ui/app/window_state.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace morvane::ui {

void KeptControls::restore(QWidget *window) const
{
    const QVariantMap v = WindowStateStorage::restore(window);
    // The control's current value is the default, so a name absent from the stored map leaves the
    // control as it was; on a first run the heading passed to the PeriodControls constructor
    // stays.
    for (QLineEdit *e : texts)
        e->setText(v.value(e->objectName(), e->text()).toString());
    for (QAbstractButton *b : switches)
        b->setChecked(v.value(b->objectName(), b->isChecked()).toBool());
    // setCurrentText selects by text, so a stored text that no longer matches an entry of a
    // non-editable combo box leaves the selection unchanged.
    for (QComboBox *c : choices)
        c->setCurrentText(v.value(c->objectName(), c->currentText()).toString());
}

void KeptControls::save(QWidget *window) const
{
    // The map is built fresh, so only the listed controls are written; two controls with the same
    // object name would share one key, and the later one wins.
    QVariantMap v;
    for (QLineEdit *e : texts)
        v.insert(e->objectName(), e->text());
    for (QAbstractButton *b : switches)
        v.insert(b->objectName(), b->isChecked());
    for (QComboBox *c : choices)
        v.insert(c->objectName(), c->currentText());
    WindowStateStorage::save(window, v);
}

PeriodControls::PeriodControls(QWidget *window, const QString &heading)
    : Edit1(new QLineEdit(heading, window)), DateEdit1(new QLineEdit(window)), DateEdit2(new QLineEdit(window)),
      CheckBox1(new QCheckBox(QStringLiteral("Datumsbereich an Überschrift anhängen"), window)),
      form(new QFormLayout)
{
    // These object names are the keys in the stored map; renaming one loses the value kept from
    // earlier runs.
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // This is only the first-run default; restore overrides it with the stored state.
    CheckBox1->setChecked(true);
    form->addRow(QStringLiteral("Überschrift:"), Edit1);
    form->addRow(QStringLiteral("Buchungen von:"), DateEdit1);
    form->addRow(QStringLiteral("Buchungen bis:"), DateEdit2);
    form->addRow(CheckBox1);
}

QDate PeriodControls::from(const base::FormatSettings &format) const
{
    // The text is trimmed before parsing, so surrounding spaces do not fail it; empty or
    // unparsable text gives a null QDate.
    return format.parseDate(DateEdit1->text().trimmed()).value_or(QDate());
}

QDate PeriodControls::to(const base::FormatSettings &format) const
{
    return format.parseDate(DateEdit2->text().trimmed()).value_or(QDate());
}

KeptControls PeriodControls::kept() const
{
    // The check box goes into switches because QCheckBox is a QAbstractButton; this window has no
    // combo boxes.
    return {{Edit1, DateEdit1, DateEdit2}, {CheckBox1}, {}};
}

}  // namespace morvane::ui
