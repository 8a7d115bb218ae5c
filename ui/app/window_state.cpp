#include "ui/app/window_state.h"

#include "core/transfer/transfer_settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace morvane::ui {

namespace {

// The window a control or menu item belongs to: the nearest window among
// itself and its parents. A dialog made with the main window as its parent
// is a window of its own, so its controls never go into the main window's
// section, where a control of the same name in another dialog would take
// their value. A popup menu is no such window: its items are its window's.
QWidget *ownerWindow(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->isWindow() && w->windowType() != Qt::Popup)
            return w;
    }
    return nullptr;
}

QList<QAction *> checkableActions(QWidget *window)
{
    QList<QAction *> actions;
    for (QAction *a : window->findChildren<QAction *>()) {
        if (a->isCheckable() && !a->objectName().isEmpty() && !a->property(WindowStateStorage::kNotStored).toBool()
            && ownerWindow(a) == window)
            actions << a;
    }
    return actions;
}

QList<QWidget *> keptControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty() && w->property(WindowStateStorage::kStored).toBool()
            && ownerWindow(w) == window)
            controls << w;
    }
    return controls;
}

QVariant valueOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->isChecked();
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return s->value();
    if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
        return d->value();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

void setValue(QWidget *w, const QVariant &v)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setChecked(v.toBool());
    else if (auto *s = qobject_cast<QSpinBox *>(w))
        s->setValue(v.toInt());
    else if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
        d->setValue(v.toDouble());
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(v.toString());
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentText(v.toString());
}

}  // namespace

void WindowStateStorage::keep(QWidget *control)
{
    control->setProperty(kStored, true);
}

QString WindowStateStorage::filePath()
{
    return transfer::perUserSettingsPath();
}

void WindowStateStorage::keepState(QDialog *dialog)
{
    // Once per window: its owner and the window list may both ask.
    if (dialog->objectName().isEmpty() || dialog->property("stateKept").toBool())
        return;
    dialog->setProperty("stateKept", true);
    restore(dialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        // Shown again, the window stays where the user left it instead of
        // being centred over the main window.
        dialog->setAttribute(Qt::WA_Moved);
        save(dialog);
    });
}

int WindowStateStorage::execKept(QDialog &dialog)
{
    if (!dialog.objectName().isEmpty())
        restore(&dialog);
    const int result = dialog.exec();
    if (!dialog.objectName().isEmpty())
        save(&dialog);
    return result;
}

void WindowStateStorage::save(QWidget *window, const QVariantMap &values)
{
    // Without a name the window would share its section with every other.
    if (window->objectName().isEmpty())
        return;
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(window->objectName());
    ini.setValue(QStringLiteral("Geometry"), window->saveGeometry());
    for (QAction *a : checkableActions(window))
        ini.setValue(QStringLiteral("Menu/") + a->objectName(), a->isChecked());
    for (QWidget *w : keptControls(window))
        ini.setValue(QStringLiteral("Control/") + w->objectName(), valueOf(w));
    for (auto it = values.begin(); it != values.end(); ++it)
        ini.setValue(QStringLiteral("Value/") + it.key(), it.value());
    ini.endGroup();
    ini.sync();
}

void WindowStateStorage::saveOpenWindows(QWidget *owner)
{
    for (QWidget *w : owner->findChildren<QWidget *>()) {
        if (w->isVisible() && w->isWindow() && ownerWindow(w) == w && !w->objectName().isEmpty())
            save(w);
    }
}

QVariantMap WindowStateStorage::restore(QWidget *window)
{
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(window->objectName());
    if (ini.contains(QStringLiteral("Geometry")))
        window->restoreGeometry(ini.value(QStringLiteral("Geometry")).toByteArray());
    // Radio groups: only the stored choice is set, which clears the others.
    for (QAction *a : checkableActions(window)) {
        const QString key = QStringLiteral("Menu/") + a->objectName();
        if (!ini.contains(key))
            continue;
        const bool checked = ini.value(key).toBool();
        const bool exclusive = a->actionGroup() && a->actionGroup()->isExclusive();
        if (checked || !exclusive)
            a->setChecked(checked);
    }
    for (QWidget *w : keptControls(window)) {
        const QString key = QStringLiteral("Control/") + w->objectName();
        if (ini.contains(key))
            setValue(w, ini.value(key));
    }
    QVariantMap values;
    ini.beginGroup(QStringLiteral("Value"));
    for (const QString &key : ini.childKeys())
        values.insert(key, ini.value(key));
    ini.endGroup();
    ini.endGroup();
    return values;
}

}  // namespace morvane::ui
