/*
 * Builds the login dialog: a name choice, a password field, a barcode field, the two direction
 * buttons and a check box for where the focus starts. A scan in the barcode field ends with
 * Return, Enter or, when allowed, Space; barcodeEntered then looks the code up in the list handed
 * in by setUsers, selects that user's name and accepts at once when the user has no password. The
 * list is held only by pointer, so setUsers must be called before prepare and exec, and the list
 * must stay alive while the dialog is used. The check box state is saved through
 * WindowStateStorage on every toggle.
 */
#include "ui/settings/einloggen_form.h"

#include "core/settings/users_login.h"

#include "ui/app/window_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace morvane::ui {

TEinloggenForm::TEinloggenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EinloggenForm"));
    setWindowTitle(QStringLiteral("Als Benutzer einloggen "));
    auto *layout = new QFormLayout(this);
    Edit1 = new QComboBox(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addRow(QStringLiteral("Benutzername:"), Edit1);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("Passwort:"), Edit2);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // Key presses in the barcode field go through eventFilter first, so the key that ends a scan
    // is handled here.
    Edit3->installEventFilter(this);
    layout->addRow(QStringLiteral("Barcode scannen:"), Edit3);
    auto *direction = new QHBoxLayout;
    AbgangCheck = new QRadioButton(QStringLiteral("Menge verringern "), this);
    AbgangCheck->setObjectName(QStringLiteral("AbgangCheck"));
    AbgangCheck->setChecked(true);
    ZugangCheck = new QRadioButton(QStringLiteral("Menge erhöhen"), this);
    ZugangCheck->setObjectName(QStringLiteral("ZugangCheck"));
    direction->addWidget(AbgangCheck);
    direction->addWidget(ZugangCheck);
    layout->addRow(direction);
    CheckBox1 = new QCheckBox(QStringLiteral("Barcode scannen Feld beim Aufruf des Formulars aktivieren"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    WindowStateStorage::keep(CheckBox1);
    layout->addRow(CheckBox1);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Neither button is auto-default, so Return in a field never presses OK by itself. Return in
    // the password field accepts through returnPressed, and in the barcode field it ends the scan.
    OKBtn->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("AbbrechenBtn"));
    cancel->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(cancel);
    layout->addRow(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // OK while a scan sits in the barcode field finishes the scan; a
        // mouse click has taken the focus from the field by now, and a
        // finished scan empties it, so what is left there is an open scan.
        if (!Edit3->text().isEmpty())
            barcodeEntered();
        else
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit2, &QLineEdit::returnPressed, this, &QDialog::accept);
    // The check mark is kept as soon as it changes; position and size with
    // the other windows' states.
    WindowStateStorage::restore(this);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { WindowStateStorage::save(this); });
}

// The name choice is refilled from the new list. Duplicate names are added once: Anna, Bert, Anna
// gives two items.
void TEinloggenForm::setUsers(const settings::UserList *users)
{
    users_ = users;
    const QString current = Edit1->currentText();
    Edit1->clear();
    if (users_) {
        for (const settings::User &u : *users_) {
            if (Edit1->findText(u.name, Qt::MatchExactly) < 0)
                Edit1->addItem(u.name);
        }
    }
    // The name shown before is selected again if it is still in the list. Otherwise findText gives
    // -1 and no name is selected.
    Edit1->setCurrentIndex(Edit1->findText(current, Qt::MatchExactly));
}

void TEinloggenForm::prepare(const QString &name, bool spaceEndsBarcode)
{
    spaceEndsBarcode_ = spaceEndsBarcode;
    // An empty or unknown name gives index -1. That leaves no name selected, so the focus goes to
    // Edit1 below unless CheckBox1 is on.
    Edit1->setCurrentIndex(Edit1->findText(name, Qt::MatchExactly));
    Edit2->clear();
    Edit3->clear();
    if (CheckBox1->isChecked())
        Edit3->setFocus();
    else if (Edit1->currentIndex() >= 0)
        Edit2->setFocus();
    else
        Edit1->setFocus();
}

QString TEinloggenForm::userName() const
{
    return Edit1->currentText();
}

QString TEinloggenForm::password() const
{
    return Edit2->text();
}

bool TEinloggenForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the barcode field are looked at; everything else goes to the base
    // filter.
    if (watched == Edit3 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool ends = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                       || (key->key() == Qt::Key_Space && spaceEndsBarcode_);
        if (ends) {
            barcodeEntered();
            // Returning true swallows the ending key, so it never lands in the field as text.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEinloggenForm::barcodeEntered()
{
    const QString code = Edit3->text();
    // The field is cleared before any early return. An unknown code or a missing list still leaves
    // it empty, and the OK handler reads an empty field as no open scan.
    Edit3->clear();
    if (!users_)
        return;
    // A negative index means no user has this barcode; then only the emptied field changes.
    const int index = settings::findUserByBarcode(*users_, code);
    if (index < 0)
        return;
    const settings::User &u = (*users_)[std::size_t(index)];
    // The user is selected by name. With duplicate names the first matching item is shown, and the
    // login later goes by that text.
    Edit1->setCurrentIndex(Edit1->findText(u.name, Qt::MatchExactly));
    Edit2->clear();
    Edit2->setFocus();
    // A user without a password is logged in by the scan alone; otherwise the focus waits in the
    // emptied password field.
    if (u.password.isEmpty())
        accept();
}

}  // namespace morvane::ui
