/*
 * Drives the main window through its start-up login, logout and user management, on a temporary
 * data folder seeded with users through SaveBenutzer. Window builds the main window, lets a test
 * schedule its answer to the login dialog before show(), and then waits for the title that marks
 * the end of start-up. Dialogs are answered through whenModal, which polls every 10 ms for the
 * active modal widget and acts once a predicate accepts it, so each answer is set up before the
 * call that runs the dialog's own event loop. Tests then check the session, the enabled buttons
 * and menus, and the users file read back from disk.
 */
#include "core/articles/article_io.h"
#include "core/settings/users.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/articles/article_actions.h"
#include "ui/articles/article_table_model.h"
#include "ui/settings/benutzer_form.h"
#include "ui/settings/benutzer_verwaltung_form.h"
#include "ui/settings/einloggen_form.h"
#include "ui/settings/user_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;

namespace {

// Each number in withheld marks that right as restricted; an empty list gives a user without
// restrictions, and the barcode defaults to empty.
settings::User user(const char *name, const char *password, std::initializer_list<int> withheld, const char *barcode = "")
{
    settings::User u;
    u.name = QString::fromUtf8(name);
    u.password = QString::fromUtf8(password);
    u.barcode = QString::fromUtf8(barcode);
    for (int r : withheld)
        u.setRestricted(r, true);
    return u;
}

// The main window on a data folder holding `users`. With users the login
// window opens during the start; `atLogin` schedules its answer before the
// window is shown (the start sequence runs once the window is up).
// What the start-up login window is answered with: the user and password,
// then OK.
std::function<void(struct Window &)> logsIn(const char *name, const char *password);

struct Window {
    explicit Window(const settings::UserList &users, const std::function<void(Window &)> &atLogin = {})
    {
        // Per-user data the program writes under XDG_DATA_HOME goes into a folder that is removed
        // together with the Window.
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        // Both SaveBenutzer and LoadBenutzer take the folder with a trailing slash.
        EXPECT_EQ(settings::SaveBenutzer(data.path() + u'/', users), settings::UsersSaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        actions = form->userActions();
        articles = form->articleActions();
        // atLogin has to run before show(), because show starts the sequence that opens the login,
        // and whenShown must already be polling by then.
        if (atLogin)
            atLogin(*this);
        form->show();
        // The title is set in the same step of the start sequence that runs
        // the login, so the wait also covers the login.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
    }

    QAction *menu(const char *caption) const
    {
        // A top-level menu's action name is the menuItemName of the caption with "Action"
        // appended; item() looks up an entry inside a menu, without the suffix.
        return form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)) + QStringLiteral("Action"));
    }
    QAction *item(const char *caption) const
    {
        return form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
    }
    QPushButton *button(const char *name) const { return form->findChild<QPushButton *>(QLatin1String(name)); }

    // data is declared before form, so the main window is destroyed before its data folder.
    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<ui::TMainForm> form;
    ui::UserActions *actions = nullptr;
    ui::ArticleActions *articles = nullptr;
};

// The timer has no parent and keeps polling until a visible modal widget passes ready; it then
// stops and schedules its own deletion before act runs, so act runs once.
void whenModal(std::function<bool(QWidget *)> ready, std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !ready(modal))
            return;
        // Stopping before act matters because act may click a button that starts another nested
        // event loop, during which this timer would otherwise fire again.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}

void whenShown(QWidget *dialog, std::function<void()> act)
{
    // The match is by identity, so only that dialog object counts, not some other modal window.
    whenModal([dialog](QWidget *m) { return m == dialog; }, [act](QWidget *) { act(); });
}

std::function<void(Window &)> logsIn(const char *name, const char *password)
{
    // name and password are captured as pointers, so callers pass string literals that outlive the
    // login.
    return [name, password](Window &started) {
        ui::TEinloggenForm *login = started.actions->EinloggenForm();
        whenShown(login, [login, name, password] {
            login->Edit1->setCurrentText(QString::fromUtf8(name));
            // An empty password leaves Edit2 untouched, which is how a user without a password
            // logs in.
            if (*password)
                login->Edit2->setText(QString::fromUtf8(password));
            QTest::mouseClick(login->OKBtn, Qt::LeftButton);
        });
    };
}

void screenshot(QWidget *w, const char *name)
{
    // Screenshots are saved only when MORVANE_SCREENSHOTS names a folder; otherwise nothing is
    // written.
    const QByteArray dir = qgetenv("MORVANE_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

TEST(LoginWindow, BarcodeLoginOfARestrictedUserGraysOutTheMenus)
{
    // Lager may not delete, not see purchase prices and has no "Datei" menu.
    Window w({user("Chefin", "geheim", {}), user("Lager", "", {settings::RightLoeschen, settings::RightEkPreiseSichtbar,
                                                                settings::RightDateiMenu}, "LAGER-01")},
             [](Window &started) {
                 ui::TEinloggenForm *login = started.actions->EinloggenForm();
                 whenShown(login, [login] {
                     screenshot(login, "login");
                     login->Edit3->setFocus();
                     QTest::keyClicks(login->Edit3, QStringLiteral("LAGER-01"));
                     QTest::keyClick(login->Edit3, Qt::Key_Return);  // empty password: the scan alone logs in
                 });
             });
    // aktuser counts from 1, so Lager, second in the list, is 2; the other tests use 0 for nobody
    // logged in.
    EXPECT_EQ(w.actions->session().aktuser, 2);
    EXPECT_EQ(w.actions->session().userName, QStringLiteral("Lager"));
    EXPECT_EQ(w.form->findChild<QComboBox *>(QStringLiteral("BenutzerCombo"))->currentText(), QStringLiteral("Lager"));

    // DelBtn is off because RightLoeschen is withheld; NewArtikelBtn stays on because
    // RightHinzufuegen is not.
    EXPECT_FALSE(w.button("DelBtn")->isEnabled());
    EXPECT_TRUE(w.button("NewArtikelBtn")->isEnabled());
    EXPECT_FALSE(w.button("PrintBtn")->isEnabled());
    EXPECT_FALSE(w.menu("Datei")->isVisible());
    EXPECT_TRUE(w.menu("Funktionen")->isVisible());
    // The view's column for the purchase price lies one past its position in spalte.
    const int ek = w.form->workspace().articleSettings.spalte.inverseAt(articles::EkPreis) + 1;
    EXPECT_TRUE(w.form->articleView()->isColumnHidden(ek));
    screenshot(w.form.get(), "restricted_user");

    // The administrator logs in and sees everything; logging out restores the user's view.
    w.actions->AdminLoginClick();  // no administrator password set
    EXPECT_TRUE(w.button("DelBtn")->isEnabled());
    EXPECT_TRUE(w.menu("Datei")->isVisible());
    EXPECT_FALSE(w.form->articleView()->isColumnHidden(ek));
    // After the administrator logs out, Lager's restrictions apply again.
    w.actions->AdminLogoutClick();
    EXPECT_FALSE(w.button("DelBtn")->isEnabled());
}

TEST(LoginWindow, WrongPasswordAsksAgainAndCancelAtStartClosesTheProgram)
{
    int attempts = 0;
    ui::TEinloggenForm *login = nullptr;
    // The first attempt sends a wrong password and answers the resulting message; after that
    // message, the login shows again and attempt runs a second time, which cancels.
    std::function<void()> attempt = [&] {
        ++attempts;
        if (attempts == 1) {
            login->Edit2->setText(QStringLiteral("falsch"));
            whenModal([](QWidget *m) { return qobject_cast<QMessageBox *>(m) != nullptr; },
                      [&](QWidget *m) {
                          EXPECT_TRUE(static_cast<QMessageBox *>(m)->text().contains(QStringLiteral("Passwort")));
                          static_cast<QMessageBox *>(m)->button(QMessageBox::Ok)->click();
                          // The watch for the login is set up again here, because the login
                          // reopens only after the message box closes.
                          whenShown(login, attempt);
                      });
            QTest::mouseClick(login->OKBtn, Qt::LeftButton);
        } else {
            QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("AbbrechenBtn")), Qt::LeftButton);
        }
    };
    Window w({user("Chefin", "geheim", {})}, [&](Window &started) {
        login = started.actions->EinloggenForm();
        whenShown(login, attempt);
    });
    // Two attempts mean the login asked again after the wrong password; after the cancel, nobody
    // is logged in and the main window is hidden.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(w.actions->session().aktuser, 0);
    EXPECT_FALSE(w.form->isVisible()) << "nobody logged in: the main window closes";
}

TEST(LoginWindow, NewRestrictedUserThroughUserManagementThenDeletingTheLoggedInUser)
{
    Window w({user("Chefin", "geheim", {})}, logsIn("Chefin", "geheim"));
    ui::TEinloggenForm *login = w.actions->EinloggenForm();
    ASSERT_EQ(w.actions->session().userName, QStringLiteral("Chefin"));

    // Add "Aushilfe" without the right to add articles; then delete "Chefin"
    // herself, who is logged in.
    ui::TBenutzerVerwaltungForm *management = w.actions->BenutzerVerwaltungForm();
    ui::TBenutzerForm *editor = management->BenutzerForm();
    // Both answers are nested inside the user-list handler, because NeuerBenutzerClick runs the
    // editor modally from within the list's own loop.
    whenShown(management, [&] {
        whenShown(editor, [&] {
            QTest::keyClicks(editor->Edit1, QStringLiteral("Aushilfe"));
            QTest::keyClicks(editor->Edit2, QStringLiteral("123"));
            // rightBoxes is indexed from 0 while rights start at 1, hence the minus one.
            editor->rightBoxes[settings::RightHinzufuegen - 1]->setChecked(false);
            screenshot(editor, "user_editor");
            editor->accept();
        });
        management->NeuerBenutzerClick();
        ASSERT_EQ(management->ListView1->rowCount(), 2);
        screenshot(management, "user_list");
        // Row 0 is Chefin, the user who is logged in.
        management->ListView1->selectRow(0);
        management->LoeschenClick();
        EXPECT_EQ(management->ListView1->rowCount(), 1);
        // The login comes only after LoeschenClick has returned, so its answer is scheduled here,
        // before the user list closes.
        whenShown(login, [&] {
            EXPECT_EQ(w.actions->session().aktuser, 0) << "nobody works under the deleted user's name";
            login->Edit1->setCurrentText(QStringLiteral("Aushilfe"));
            login->Edit2->setText(QStringLiteral("123"));
            QTest::mouseClick(login->OKBtn, Qt::LeftButton);
        });
        management->accept();
    });
    // This call runs the user list modally; everything scheduled above happens inside it.
    w.actions->BenutzerBearbeitenClick();

    // The users file is read back from disk, so the checks see what was saved and not just the
    // list in memory.
    const settings::UserList stored = settings::LoadBenutzer(w.data.path() + u'/');
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, QStringLiteral("Aushilfe"));
    EXPECT_TRUE(stored[0].isRestricted(settings::RightHinzufuegen));
    EXPECT_EQ(w.actions->session().userName, QStringLiteral("Aushilfe"));
    EXPECT_FALSE(w.button("NewArtikelBtn")->isEnabled());
    EXPECT_FALSE(w.item("Artikel duplizieren...")->isEnabled());
    // Aushilfe lacks only the right to add articles, so deleting stays possible.
    EXPECT_TRUE(w.button("DelBtn")->isEnabled());
}

// Another workstation adds a user while the administrator has the user
// list open here: closing the list must keep that user.
TEST(LoginWindow, UserManagementKeepsAUserAnotherWorkstationAddedMeanwhile)
{
    Window w({user("Chefin", "", {})}, logsIn("Chefin", ""));
    const QString folder = w.data.path() + u'/';
    ui::TBenutzerVerwaltungForm *management = w.actions->BenutzerVerwaltungForm();
    whenShown(management, [&] {
        // The child process stands in for another workstation: it saves a merged list built from
        // the file as it is now, and _exit leaves the child without running the parent's static
        // destructors or test teardown.
        const pid_t other = ::fork();
        if (other == 0) {
            const settings::UserList base = settings::LoadBenutzer(folder);
            settings::UserList more = base;
            more.push_back(user("Lager", "", {}));
            ::_exit(settings::saveUsersMerged(folder, base, more) == settings::UsersSaveResult::Saved ? 0 : 1);
        }
        int status = 0;
        ::waitpid(other, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        management->accept();
    });
    w.actions->BenutzerBearbeitenClick();

    const settings::UserList stored = settings::LoadBenutzer(folder);
    // Two users on disk, with Lager second, show that closing the list merged its changes with the
    // other save rather than overwriting it.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].name, QStringLiteral("Lager"));
    ASSERT_EQ(w.actions->users().size(), 2u) << "the user choice shows the merged list";
}

TEST(LoginWindow, UserEditorRefusesAPasswordTheFileCannotHold)
{
    Window w({});
    ui::TBenutzerForm *editor = w.actions->BenutzerVerwaltungForm()->BenutzerForm();
    // The editor starts from an empty user, since it is used here without going through the user
    // list.
    editor->setUser(settings::User{});
    editor->Edit1->setText(QStringLiteral("Anna"));
    editor->Edit2->setText(QStringLiteral("пароль"));
    bool informed = false;
    // Once the message box is answered, the editor is rejected on a later turn of the event loop,
    // so the box has closed first; informed records whether the message quoted the refused text.
    whenModal([](QWidget *m) { return qobject_cast<QMessageBox *>(m) != nullptr; }, [&](QWidget *m) {
        informed = static_cast<QMessageBox *>(m)->text().contains(QStringLiteral("п"));
        static_cast<QMessageBox *>(m)->button(QMessageBox::Ok)->click();
        QTimer::singleShot(0, editor, [editor] { editor->reject(); });
    });
    // Accepting the editor triggers the check of the password.
    whenShown(editor, [&] { editor->accept(); });
    QTimer::singleShot(10000, editor, [editor] { editor->reject(); });  // if the message never comes
    // A refused password keeps the editor open, so only the scheduled reject can end it.
    EXPECT_EQ(editor->exec(), QDialog::Rejected) << "the editor stays open with the refused password";
    EXPECT_TRUE(informed);
}

TEST(LoginWindow, LogoutWithoutUsersSaysSo)
{
    Window w({});
    bool informed = false;
    // With no users, logging out only shows a message, and the main window stays open.
    whenModal([](QWidget *m) { return qobject_cast<QMessageBox *>(m) != nullptr; }, [&](QWidget *m) {
        informed = true;
        static_cast<QMessageBox *>(m)->button(QMessageBox::Ok)->click();
    });
    w.actions->AusloggenBtnClick();
    EXPECT_TRUE(informed);
    EXPECT_TRUE(w.form->isVisible());
}

TEST(LoginWindow, UserListShowsARestrictionAsMessage126)
{
    settings::User lager = user("Lager", "1", {});
    lager.readOnly = true;
    Window w({user("Chefin", "geheim", {}), lager}, logsIn("Chefin", "geheim"));
    i18n::Dictionary &dictionary = w.form->workspace().dictionary;
    // The "Ja" entry is looked up, or added if missing, and then given "gesperrt" as its text in
    // the current language; the list shows that text for users marked readOnly.
    int ja = dictionary.find(QStringLiteral("Ja"));
    if (ja < 0)
        ja = dictionary.add(QStringLiteral("Ja"));
    dictionary.setText(ja, w.form->workspace().translator.language(), QStringLiteral("gesperrt"));

    ui::TBenutzerVerwaltungForm *management = w.actions->BenutzerVerwaltungForm();
    QStringList shown;
    whenShown(management, [&] {
        for (int r = 0; r < management->ListView1->rowCount(); ++r)
            shown << management->ListView1->item(r, 3)->text();
        management->accept();
    });
    w.actions->BenutzerBearbeitenClick();
    // Chefin is not restricted and shows an empty cell in column 3, while Lager shows the
    // translated text.
    EXPECT_EQ(shown, (QStringList{QString(), QStringLiteral("gesperrt")}));
}

TEST(LoginWindow, CancellingTheLoginAfterLogoutEndsTheProgram)
{
    Window w({user("Chefin", "geheim", {})}, logsIn("Chefin", "geheim"));
    ASSERT_TRUE(w.form->isVisible());
    ui::TEinloggenForm *login = w.actions->EinloggenForm();
    whenShown(login, [login] {
        QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("AbbrechenBtn")), Qt::LeftButton);
    });
    // In the program's own event loop: it must end by itself, not by the
    // guard after a few seconds.
    QTimer::singleShot(0, w.actions, [&w] { w.actions->AusloggenBtnClick(); });
    QTimer guard;
    guard.setSingleShot(true);
    // The guard ends the loop with 7 after five seconds, so a program that keeps running fails the
    // check instead of hanging the test.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0) << "without a window the program would keep running";
    EXPECT_FALSE(w.form->isVisible());
}

TEST(LoginWindow, WhileTheLoginIsShownNeitherTheListIsReReadNorTheUserLoggedOut)
{
    Window w({user("Chefin", "geheim", {})}, logsIn("Chefin", "geheim"));
    ASSERT_EQ(w.actions->session().userName, QStringLiteral("Chefin"));
    const int before = w.form->articleModel()->rowCount();
    settings::AutoLogout &watch = w.actions->autoLogout();
    ui::TEinloggenForm *login = w.actions->EinloggenForm();
    whenShown(login, [&] {
        // Another workstation saves an article, and the idle time has run out.
        {
            base::SystemClock clock;
            base::ScriptedPrompter quiet;
            const QString folder = w.data.path() + u'/';
            // The second workspace uses the same folder for all three Folders entries and saves an
            // article list that holds only "Neu".
            app::Workspace other(app::Folders{folder, folder, folder}, clock, quiet);
            other.articles = {test::makeArticle(QStringLiteral("Neu"))};
            ASSERT_EQ(articles::SaveFile(other), articles::SaveResult::Saved);
        }
        watch.enabled = true;
        // Restarting the watch an hour in the past means the idle time has already run out when
        // Timer8Timer checks it.
        watch.restart(QDateTime::currentDateTime().addSecs(-3600));
        // One timer would read the article list again and the other would log the user out; while
        // the login is up, neither may act.
        w.form->Timer2Timer();
        w.actions->Timer8Timer();
        EXPECT_EQ(w.form->articleModel()->rowCount(), before);
        EXPECT_EQ(w.actions->session().userName, QStringLiteral("Chefin"));
        EXPECT_TRUE(w.form->isVisible());
        QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("AbbrechenBtn")), Qt::LeftButton);
    });
    // Here BenutzerComboChange shows the login, and the checks above run while it is up.
    w.actions->BenutzerComboChange();
    // Switched off again so the idle logout cannot fire during the rest of the test.
    watch.enabled = false;
    // Afterwards the change shows as usual.
    w.form->Timer2Timer();
    // One row, because the other workstation's save replaced the list with "Neu" alone.
    EXPECT_EQ(w.form->articleModel()->rowCount(), 1);
}

TEST(LoginWindow, KeptBarcodeFocusAndAMouseClickOnOkLogInByTheScannedBarcode)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // WindowStateStorage's file then lives in the temporary folder; the previous value is put back
    // at the end of the test.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        // The check mark from the last run.
        QSettings ini(ui::WindowStateStorage::filePath(), QSettings::IniFormat);
        // The window state file already holds the check mark before the window is built, so the
        // login reads it on opening.
        ini.setValue(QStringLiteral("EinloggenForm/Control/CheckBox1"), true);
    }
    bool focused = false;
    Window w({user("Chefin", "geheim", {}), user("Lager", "", {}, "LAGER-01")}, [&focused](Window &started) {
        ui::TEinloggenForm *login = started.actions->EinloggenForm();
        whenShown(login, [login, &focused] {
            // The check box and the focus are read as soon as the login shows, before the scan
            // changes anything.
            focused = login->CheckBox1->isChecked() && login->focusWidget() == login->Edit3;
            QTest::keyClicks(login->Edit3, QStringLiteral("LAGER-01"));
            QTest::mouseClick(login->OKBtn, Qt::LeftButton);
        });
    });
    EXPECT_TRUE(focused) << "the barcode field has the focus when the window opens";
    EXPECT_EQ(w.actions->session().userName, QStringLiteral("Lager"));

    // Switched off, it stays off for the next run, which offers the user
    // who worked here last.
    w.actions->EinloggenForm()->CheckBox1->setChecked(false);
    // Closing the window stores the state that the second Window reads on start.
    w.form->close();
    QString offered;
    bool barcodeFocused = true;
    Window next({user("Chefin", "geheim", {}), user("Lager", "", {}, "LAGER-01")}, [&](Window &started) {
        ui::TEinloggenForm *login = started.actions->EinloggenForm();
        whenShown(login, [login, &offered, &barcodeFocused] {
            offered = login->Edit1->currentText();
            barcodeFocused = login->focusWidget() == login->Edit3;
            QTest::mouseClick(login->OKBtn, Qt::LeftButton);
        });
    });
    // The user who logged in last is offered, and with the check box off the barcode field does
    // not get the focus.
    EXPECT_EQ(offered, QStringLiteral("Lager"));
    EXPECT_FALSE(barcodeFocused);
    EXPECT_EQ(next.actions->session().userName, QStringLiteral("Lager"));
    // The environment is restored so later tests keep the configuration folder they started with.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}
