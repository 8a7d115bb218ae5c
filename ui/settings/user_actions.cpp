/*
 * Ties the main window's user controls, found by object name, to the session kept here: the user
 * choice, the logout button, the admin login and logout actions, user management and the automatic
 * logout settings. Logins go through loginLoop, which shows TEinloggenForm again and again until a
 * login succeeds or the dialog is cancelled. Changes to the session or the users end in
 * GrayOutFunctions, which applies the rights from settings::GrayOutFunctions to buttons, menu
 * actions and the purchase-price column. Timer6 rechecks purchase-price visibility every second
 * and after each model reset. Timer8 is a single-shot logout timer, restarted by a login and by
 * key, mouse or wheel events seen by the application-wide filter. indoit_ is set while this code
 * fills or moves the combo itself, so only the user's own changes start a login.
 */
#include "ui/settings/user_actions.h"

#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_actions.h"
#include "ui/articles/article_table_model.h"
#include "ui/settings/admin_pass_form.h"
#include "ui/settings/benutzer_form.h"
#include "ui/base/number_setting_form.h"
#include "ui/settings/benutzer_verwaltung_form.h"
#include "ui/settings/einloggen_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace morvane::ui {

using namespace settings;

UserActions::UserActions(TMainForm &form) : QObject(&form), form_(form), ws_(form.workspace())
{
    setObjectName(QStringLiteral("UserActions"));
    login_ = new TEinloggenForm(&form);
    adminPass_ = new TAdminPassForm(&form);
    management_ = new TBenutzerVerwaltungForm(&form);
    // Window state is kept for the three dialogs and for the user editor owned by the management
    // window.
    for (QDialog *window : std::initializer_list<QDialog *>{login_, adminPass_, management_, management_->BenutzerForm()})
        WindowStateStorage::keepState(window);
    // The editor's check rejects a user by returning false after a message. An empty name is
    // tested first, so it gets its own message even when the password has a problem too. Any other
    // problem lists the unstorable characters of name and password together.
    management_->BenutzerForm()->check = [this](const User &u) {
        const UserTextProblem name = UsersFile::checkName(u.name);
        const UserTextProblem password = UsersFile::checkPassword(u.password);
        if (name == UserTextProblem::EmptyName) {
            informOwn(ws_.translator.translate(QStringLiteral("Bitte geben Sie einen Benutzernamen ein.")));
            return false;
        }
        if (name != UserTextProblem::None || password != UserTextProblem::None) {
            informOwn(ws_.translator.translate(QString::fromUtf8(
                          "Diese Zeichen können im Benutzernamen oder Passwort nicht gespeichert werden: "))
                      + UsersFile::unstorableCharacters(u.name + u.password));
            return false;
        }
        return true;
    };

    Timer6 = new QTimer(this);
    Timer6->setObjectName(QStringLiteral("Timer6"));
    Timer6->setInterval(1000);
    connect(Timer6, &QTimer::timeout, this, &UserActions::Timer6Timer);
    Timer8 = new QTimer(this);
    Timer8->setObjectName(QStringLiteral("Timer8"));
    // A precise single shot: Timer8Timer arms it again for any time left when it fires before the
    // deadline.
    Timer8->setTimerType(Qt::PreciseTimer);
    Timer8->setSingleShot(true);
    Timer8->setInterval(watch_.intervalMs());
    connect(Timer8, &QTimer::timeout, this, &UserActions::Timer8Timer);

    // If the window has no such combo, combo_ stays null and every later use checks for that.
    combo_ = form.findChild<QComboBox *>(QStringLiteral("BenutzerCombo"));
    if (combo_)
        connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
            // Changes made by fillUserChoice or selectInChoice run with indoit_ set and start no
            // login.
            if (!indoit_)
                BenutzerComboChange();
        });
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("AusloggenBtn")))
        connect(b, &QPushButton::clicked, this, &UserActions::AusloggenBtnClick);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("BenutzerBearbeiten")))
        connect(b, &QPushButton::clicked, this, &UserActions::BenutzerBearbeitenClick);
    if (QAction *a = action("Benutzer verwalten"))
        connect(a, &QAction::triggered, this, &UserActions::BenutzerBearbeitenClick);
    if (QAction *a = action("Einloggen, um alle Funktionen nutzen zu können..."))
        connect(a, &QAction::triggered, this, &UserActions::AdminLoginClick);
    if (QAction *a = action("Ausloggen"))
        connect(a, &QAction::triggered, this, &UserActions::AdminLogoutClick);
    MinutenForm = new TMinutenForm(&form);
    MinutenForm->restoreState();
    // The stored minutes are in place before the timer can run.
    setLogoutMinutes(MinutenForm->value());
    if (QAction *a = action("Minutenanzahl zum Abmelden einstellen..."))
        connect(a, &QAction::triggered, this, &UserActions::MinutenanzahlzumAbmeldeneinstellen1Click);
    if (QAction *a = action("Automatisch nach X Minuten abmelden")) {
        // The starting state comes from the action's check mark. Switching on starts a fresh
        // countdown; switching off stops the timer, and restartAutoLogout then does nothing
        // either.
        watch_.enabled = a->isChecked();
        connect(a, &QAction::toggled, this, [this](bool on) {
            watch_.enabled = on;
            if (on)
                restartAutoLogout();
            else
                Timer8->stop();
        });
    }
    if (ArticleTableModel *model = form.articleModel())
        connect(model, &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, &UserActions::Timer6Timer); });
    // Sees every event of the application; removed again in the destructor.
    qApp->installEventFilter(this);
    Timer6->start();
}

UserActions::~UserActions()
{
    qApp->removeEventFilter(this);
}

QAction *UserActions::action(const char *caption) const
{
    // Actions are found by the object name that menuItemName derives from their caption; the
    // result is null when there is none.
    return form_.findChild<QAction *>(menuItemName(QString::fromUtf8(caption)));
}

void UserActions::informOwn(const QString &text)
{
    ws_.prompter->inform({0, text, {}, base::Icon::Error});
}

void UserActions::LoadBenutzer()
{
    users_ = settings::LoadBenutzer(ws_.folders.progpath);
    fillUserChoice();
}

void UserActions::fillUserChoice()
{
    indoit_ = true;
    if (combo_) {
        combo_->clear();
        for (const User &u : users_)
            combo_->addItem(u.name);
        // aktuser counts from 1, so user 3 is row 2. With no one logged in, the first row is
        // shown, or none when the list is empty.
        combo_->setCurrentIndex(session_.aktuser >= 1 ? session_.aktuser - 1 : (users_.empty() ? -1 : 0));
    }
    // The login window gets the address of users_, which stays the same when the list's contents
    // are replaced.
    login_->setUsers(&users_);
    indoit_ = false;
}

void UserActions::selectInChoice(const QString &name)
{
    if (!combo_)
        return;
    indoit_ = true;
    // The current user's own row is preferred, so with duplicate names the logged-in entry stays
    // selected instead of the first match.
    if (session_.aktuser >= 1 && session_.aktuser <= combo_->count() && combo_->itemText(session_.aktuser - 1) == name)
        combo_->setCurrentIndex(session_.aktuser - 1);
    else
        combo_->setCurrentIndex(combo_->findText(name, Qt::MatchExactly));
    indoit_ = false;
}

void UserActions::startLogin()
{
    // Without users nobody logs in and the rights are applied at once. When loginLoop returns
    // false, it has already closed the main window.
    if (!users_.empty() && !loginLoop())
        return;
    GrayOutFunctions();
}

bool UserActions::loginLoop()
{
    const QString previous = session_.userName;
    bool cancelled = false;
    bool success = false;
    // Space ends a barcode unless this action exists and is checked.
    const QAction *noSpace = action("Leertaste nicht zum Abschluss der Eingabe verwenden");
    do {
        login_->setUsers(&users_);
        login_->prepare(combo_ ? combo_->currentText() : QString(), !(noSpace && noSpace->isChecked()));
        if (login_->exec() != QDialog::Accepted) {
            cancelled = true;
            break;
        }
        const bool issue = login_->AbgangCheck->isChecked();
        // The direction chosen in the login window is copied to the main window's radio button
        // with the same object name.
        if (auto *r = form_.findChild<QRadioButton *>(QLatin1String(issue ? "AbgangCheck" : "ZugangCheck")))
            r->setChecked(true);
        // login fills session_ on success.
        success = login(session_, users_, login_->userName(), login_->password()) == LoginResult::LoggedIn;
        if (success) {
            selectInChoice(session_.userName);
        } else {
            ws_.prompter->inform(ws_.translator.makeMessage(83, base::Icon::Error, ws_.translator.message(84)));
            // After a failed attempt the combo goes back to the name that was current before the
            // loop.
            selectInChoice(previous);
        }
    } while (!success && session_.aktuser < 1);

    // Set for every way out of the loop; it is taken back below when a cancel leaves nobody logged
    // in.
    session_.eingelogged = true;
    restartAutoLogout();
    if (cancelled) {
        if (session_.aktuser >= 1) {
            selectInChoice(previous);
        } else {
            // Nobody may work without a login.
            session_.eingelogged = false;
            Timer8->stop();
            // After "Ausloggen" the main window is hidden, and closing a
            // hidden window would leave the program running without any
            // window: it is closed as a shown one, which ends the program.
            if (!form_.isVisible())
                form_.show();
            form_.close();
        }
        return session_.aktuser >= 1;
    }
    if (success) {
        ws_.addProtocolLine(ws_.translator.message(104) + u' ' + session_.userName);
        GrayOutFunctions();
        // The callback runs only after a successful login, not after a cancel.
        if (loggedIn)
            loggedIn();
    }
    return session_.aktuser >= 1;
}

void UserActions::BenutzerComboChange()
{
    // Every change of the user choice by the user asks for a login.
    loginLoop();
}

void UserActions::AusloggenBtnClick()
{
    // Without users there is nobody to log in again, so only the message is shown.
    if (users_.empty()) {
        ws_.inform(243, base::Icon::Error);
        return;
    }
    Timer8->stop();
    // The window stays hidden during the login. A failed loginLoop closes it, so it is shown again
    // only after a login.
    form_.hide();
    logout(session_);
    GrayOutFunctions();
    if (!loginLoop())
        return;
    form_.show();
    if (auto *edit = form_.findChild<QLineEdit *>(QStringLiteral("ArtNrEd")); edit && edit->isVisible())
        edit->setFocus();
}

// Checks in this order: an unreadable password refuses, an empty password grants without asking,
// and otherwise the typed text must match exactly.
bool UserActions::IsAdmin()
{
    // A password that could not be read is not "no password".
    if (ws_.adminPasswordUnknown) {
        ws_.prompter->inform({0,
                              ws_.translator.translate(QStringLiteral(
                                  "Das Administratorpasswort kann nicht gelesen werden, weil die Datei options.dat "
                                  "beschädigt oder nicht lesbar ist. Bitte spielen Sie eine Sicherung zurück.")),
                              {}, base::Icon::Error});
        return false;
    }
    if (ws_.options.adminPassword.isEmpty())
        return true;
    adminPass_->Edit1->clear();
    adminPass_->Edit1->setFocus();
    if (adminPass_->exec() != QDialog::Accepted)
        return false;
    if (adminPass_->Edit1->text() == ws_.options.adminPassword)
        return true;
    ws_.inform(32, base::Icon::Error);
    return false;
}

void UserActions::AdminLoginClick()
{
    if (!IsAdmin())
        return;
    session_.isloggedin = true;
    GrayOutFunctions();
}

void UserActions::AdminLogoutClick()
{
    session_.isloggedin = false;
    GrayOutFunctions();
}

void UserActions::BenutzerBearbeitenClick()
{
    if (!IsAdmin())
        return;
    // The name is remembered only when someone is logged in.
    const QString remembered = session_.aktuser >= 1 ? session_.userName : QString();
    // The list as it is now, so the administrator sees what other
    // workstations changed; their changes made while the window is open
    // are merged in when it is saved.
    const UserList base = settings::LoadBenutzer(ws_.folders.progpath);
    management_->restrictionText = ws_.translator.message(126);
    management_->setUsers(base);
    management_->exec();
    const UserList edited = management_->users();
    UserList saved;
    // saveUsersMerged gets both the list as read and the edited one, so changes from other
    // workstations are kept. If saving fails, the edited list is still used in memory for this
    // session.
    if (saveUsersMerged(ws_.folders.progpath, base, edited, &saved) == UsersSaveResult::Saved) {
        users_ = saved;
    } else {
        informOwn(ws_.translator.translate(QStringLiteral("Die Benutzer konnten nicht gespeichert werden.")));
        users_ = edited;
    }
    // From the remembered name, afterUserManagement decides whether the current user is still
    // valid or a new login is needed.
    const UsersChanged change = afterUserManagement(session_, users_, remembered);
    fillUserChoice();
    GrayOutFunctions();
    if (change == UsersChanged::LoginRequired) {
        // The user who worked here is gone: someone has to log in again.
        Timer8->stop();
        loginLoop();
    }
    if (auto *edit = form_.findChild<QLineEdit *>(QStringLiteral("ArtNrEd")); edit && edit->isVisible())
        edit->setFocus();
}

void UserActions::setLogoutMinutes(int minutes)
{
    watch_.minutes = minutes;
    // The interval is derived from the minutes by watch_, so a running countdown takes it at its
    // next restart.
    Timer8->setInterval(watch_.intervalMs());
}

void UserActions::MinutenanzahlzumAbmeldeneinstellen1Click()
{
    if (MinutenForm->exec() != QDialog::Accepted)
        return;
    MinutenForm->saveState();
    setLogoutMinutes(MinutenForm->value());
    restartAutoLogout();
}

void UserActions::restartAutoLogout()
{
    // While the automatic logout is off, nothing is started and the timer is left as it is.
    if (!watch_.enabled)
        return;
    // The deadline is counted from now by the workspace clock.
    watch_.restart(ws_.clock.now());
    Timer8->start(watch_.intervalMs());
}

void UserActions::Timer8Timer()
{
    // Never in the middle of a login, an article dialog or any other modal
    // window: a second login would run inside it, and a dialog holding the
    // write phase would be finished under the next user. The logout waits.
    if (login_->isVisible() || QApplication::activeModalWidget()) {
        restartAutoLogout();
        return;
    }
    // When the logout is not due yet and the deadline lies ahead, the timer is started again for
    // the rest, at least 1 ms.
    const QDateTime now = ws_.clock.now();
    // due also learns whether users exist. When it is due, the logout runs exactly as the button
    // would.
    if (watch_.due(now, session_, !users_.empty())) {
        Timer8->stop();
        AusloggenBtnClick();
        return;
    }
    // Timers may fire a little early; wait for the rest.
    if (watch_.enabled && watch_.deadline().isValid() && now < watch_.deadline())
        Timer8->start(int(std::max<qint64>(1, now.msecsTo(watch_.deadline()))));
}

bool UserActions::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // Activity restarts the countdown only while it runs. Events are never consumed, because
        // the base filter lets them through.
        if (watch_.enabled && Timer8->isActive())
            restartAutoLogout();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void UserActions::applyPurchasePriceGuard(bool show, bool comeBack)
{
    QTableView *view = form_.articleView();
    if (!view)
        return;
    // The column's place in the view is its position in the settings' column order plus one:
    // position 2 becomes view column 3.
    const int column = ws_.articleSettings.spalte.inverseAt(articles::EkPreis) + 1;
    if (!show) {
        if (!view->isColumnHidden(column))
            view->setColumnHidden(column, true);
        return;
    }
    // Without comeBack, as from Timer6, a hidden column stays hidden. An already shown column
    // keeps its width.
    if (!comeBack || !view->isColumnHidden(column))
        return;
    // Shown again with its own width; a file saved while prices were not to
    // be seen may hold none, then it comes back at the usual width.
    const int width = ws_.articleSettings.listColumnWidth(column);
    view->setColumnHidden(column, false);
    view->setColumnWidth(column, width > 0 ? width : GrayOut::kPurchasePriceWidth);
}

void UserActions::Timer6Timer()
{
    // Timer6 can only hide the column; bringing it back is left to GrayOutFunctions.
    const bool ekHidden = articles_ && articles_->ekHiddenInDialog();
    applyPurchasePriceGuard(Rights(ws_.options, session_).purchasePricesVisible(ekHidden), false);
}

void UserActions::GrayOutFunctions()
{
    const bool ekHidden = articles_ && articles_->ekHiddenInDialog();
    const GrayOut g = settings::GrayOutFunctions(ws_.options, session_, ekHidden);
    const QList<QAction *> actions = form_.findChildren<QAction *>();
    for (const GrayOutItem &item : g.items) {
        switch (item.target) {
        case GrayOutItem::Target::Button:
            if (auto *b = form_.findChild<QPushButton *>(item.name))
                b->setEnabled(item.on);
            break;
        case GrayOutItem::Target::MenuItem: {
            // The item and its twins (the popup menu's copy) share the name
            // up to the running number.
            const QString base = menuItemName(item.name).chopped(1);
            for (QAction *a : actions) {
                const QString name = a->objectName();
                bool numbered = false;
                if (name.startsWith(base))
                    name.mid(base.size()).toInt(&numbered);
                if (numbered)
                    a->setEnabled(item.on);
            }
            break;
        }
        case GrayOutItem::Target::TopMenu: {
            const QString name = menuItemName(item.name);
            // The name with "Action" appended is tried first, then the plain name. Top menus are
            // shown or hidden, not disabled.
            QAction *a = form_.findChild<QAction *>(name + QStringLiteral("Action"));
            if (!a)
                a = form_.findChild<QAction *>(name);
            if (a)
                a->setVisible(item.on);
            break;
        }
        }
    }
    // Here a hidden purchase-price column may come back if it may be seen again.
    applyPurchasePriceGuard(g.showPurchasePrice, true);
    if (articles_) {
        articles_->BlendeSpaltenAus();
        articles_->setNameEditing(g.inPlaceNameEditing);
    }
}

}  // namespace morvane::ui
