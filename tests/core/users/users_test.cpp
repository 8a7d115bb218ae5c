/*
 * Tests the users file: its byte layout, its scrambled text, and how it reads short or hostile
 * input. Also covered are the code page checks on names and passwords, login by password or
 * barcode, and how a session follows changes to the user list. Further tests cover the automatic
 * logout timer, the table of items grayed out by rights, and the three-way merge that lets two
 * processes save the user list without losing each other's changes. The last test forks real
 * processes and syncs them through pipes to check that merge on disk.
 */
#include "core/base/binary_writer.h"
#include "core/settings/rights.h"
#include "core/settings/users.h"
#include "core/settings/users_login.h"

#include "support/child_process.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::settings;

namespace {

// Builds a user. Each number in restricted marks that right index as restricted for the user.
User makeUser(const char *name, const char *password, std::initializer_list<int> restricted = {}, bool readOnly = false,
              const char *barcode = "")
{
    User u;
    u.name = QString::fromUtf8(name);
    u.password = QString::fromUtf8(password);
    u.barcode = QString::fromUtf8(barcode);
    u.readOnly = readOnly;
    for (int r : restricted)
        u.setRestricted(r, true);
    return u;
}

}  // namespace

TEST(UsersFile, LayoutRoundTripAndScrambling)
{
    // The first user exercises every group, with a non-ASCII password, two restrictions, the
    // read-only flag and a barcode. The second leaves them all empty.
    const UserList users{makeUser("Anna", "Ä€x", {1, 27}, true, "4711"), makeUser("Bob", "", {}, false)};
    const QByteArray bytes = UsersFile::serialize(users);

    // int32 2; "Anna" lowered by the offset; "Ä€x" as code page bytes C4 80 78 lowered.
    const QByteArray head = QByteArray::fromHex("02000000" "04000000") + QByteArray("\x3a\x67\x67\x5a", 4)
                          + QByteArray::fromHex("03000000" "bd7971");
    EXPECT_EQ(bytes.left(head.size()).toHex(), head.toHex());
    // Parsing the serialized bytes must give back an equal list.
    EXPECT_EQ(UsersFile::parse(bytes), users);

    // Groups after the names may be missing: no barcodes, no restrictions.
    const qsizetype namesEnd = head.size() + 4 + 3 + 4;  // Bob's name and empty password
    const UserList shortRead = UsersFile::parse(bytes.left(namesEnd));
    ASSERT_EQ(shortRead.size(), 2u);
    EXPECT_EQ(shortRead[0].password, QStringLiteral("Ä€x"));
    EXPECT_FALSE(shortRead[0].readOnly);
    EXPECT_FALSE(shortRead[0].isRestricted(1));
    EXPECT_TRUE(shortRead[0].barcode.isEmpty());
}

TEST(UsersFile, HostileFilesNeverCrashOrInventUsers)
{
    // A user count that the data cannot back yields no users rather than invented ones.
    EXPECT_TRUE(UsersFile::parse(QByteArray::fromHex("ffffff7f")).empty());
    EXPECT_TRUE(UsersFile::parse(QByteArray::fromHex("fefffffff0ffffff")).empty());
    // A user announcing two billion right flags: reading stops at the end.
    base::BinaryWriter w;
    w.writeInt32(1);
    w.writeInt32(1);
    w.writeByte('A' - UsersFile::kScrambleOffset);
    w.writeInt32(0);
    w.writeByte(0);
    w.writeInt32(0x7fffffff);
    w.writeByte(1);
    w.writeByte(0);
    // The two flags present are read and reading stops at the end of the data, so only right 1
    // ends up restricted.
    const UserList users = UsersFile::parse(w.data());
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, QStringLiteral("A"));
    EXPECT_TRUE(users[0].isRestricted(1));
    EXPECT_FALSE(users[0].isRestricted(2));
    // Every prefix of a real file parses.
    const QByteArray real = UsersFile::serialize({makeUser("Anna", "pw", {3}, true, "99")});
    // The results are not checked: every prefix, from empty to whole, only has to parse without
    // crashing.
    for (qsizetype n = 0; n <= real.size(); ++n)
        UsersFile::parse(real.left(n));
}

TEST(UsersFile, NamesAndPasswordsOutsideTheCodePageAreRefused)
{
    test::TempWorkspace t;
    const QString folder = t.dir.path() + u'/';
    // A name with umlauts fits the code page. An empty name, a control character or characters
    // outside the code page are each reported as their own problem.
    EXPECT_EQ(UsersFile::checkName(QStringLiteral("Jürgen")), UserTextProblem::None);
    EXPECT_EQ(UsersFile::checkName(QString()), UserTextProblem::EmptyName);
    EXPECT_EQ(UsersFile::checkPassword(QStringLiteral("пароль")), UserTextProblem::NotStorable);
    EXPECT_EQ(UsersFile::checkName(QStringLiteral("a\tb")), UserTextProblem::ControlCharacter);
    // Only the characters that cannot be stored are returned, each once and in order of first
    // appearance.
    EXPECT_EQ(UsersFile::unstorableCharacters(QStringLiteral("abπcπ✓")), QStringLiteral("π✓"));

    ASSERT_EQ(SaveBenutzer(folder, {makeUser("Anna", "alt")}), UsersSaveResult::Saved);
    const QByteArray before = test::readAll(t.path(QStringLiteral("users.dat")));
    // One password that cannot be stored makes the whole save refused, so the file keeps its
    // earlier bytes.
    EXPECT_EQ(SaveBenutzer(folder, {makeUser("Anna", "neu✓")}), UsersSaveResult::Refused);
    EXPECT_EQ(test::readAll(t.path(QStringLiteral("users.dat"))), before);
    EXPECT_EQ(LoadBenutzer(folder), (UserList{makeUser("Anna", "alt")}));
    // A folder without a users file gives an empty list.
    EXPECT_TRUE(LoadBenutzer(folder + QStringLiteral("missing/")).empty());
}

TEST(Login, PasswordBarcodeAndLastMatchWins)
{
    const UserList users{makeUser("Anna", "a1", {}, false, "111"), makeUser("Max", "", {2}, false, "222"),
                         makeUser("Anna", "a1", {1}), makeUser("Kai", "k", {}, false, "")};
    // aktuser counts from 1 and 0 means nobody. A failed login leaves it at 0.
    Session s;
    EXPECT_EQ(login(s, users, QStringLiteral("Anna"), QStringLiteral("falsch")), LoginResult::WrongCredentials);
    EXPECT_EQ(s.aktuser, 0);
    EXPECT_EQ(login(s, users, QStringLiteral("Anna"), QStringLiteral("a1")), LoginResult::LoggedIn);
    // The matching entries are at list index 0 and 2, and the later one wins, giving aktuser 3.
    // That user's restriction 1 turns RightLoeschen off.
    EXPECT_EQ(s.aktuser, 3) << "two users with the same name and password: the later one";
    EXPECT_FALSE(s.right(RightLoeschen));
    EXPECT_TRUE(s.eingelogged);

    // findUserByBarcode returns the list index from 0, or -1 when nothing matches.
    EXPECT_EQ(findUserByBarcode(users, QStringLiteral("222")), 1);
    EXPECT_EQ(findUserByBarcode(users, QString()), -1) << "a user without barcode is never chosen by an empty scan";
    EXPECT_EQ(findUserByBarcode(users, QStringLiteral("333")), -1);
    // Max has an empty password: the scan alone logs him in.
    const User &max = users[1];
    EXPECT_EQ(login(s, users, max.name, max.password), LoginResult::LoggedIn);
    EXPECT_EQ(s.userName, QStringLiteral("Max"));
    // Restriction 2 turns RightHinzufuegen off for this user.
    EXPECT_FALSE(s.right(RightHinzufuegen));
    EXPECT_TRUE(s.right(RightLoeschen));

    // Logout clears the user, and with nobody logged in every right is on again.
    logout(s);
    EXPECT_EQ(s.aktuser, 0);
    EXPECT_FALSE(s.eingelogged);
    EXPECT_TRUE(s.right(RightHinzufuegen));
}

TEST(Login, DeletingTheLoggedInUserRequiresANewLogin)
{
    UserList users{makeUser("Anna", "a"), makeUser("Bob", "b", {1})};
    Session s;
    ASSERT_EQ(login(s, users, QStringLiteral("Bob"), QStringLiteral("b")), LoginResult::LoggedIn);

    // Anna is deleted: Bob moves to position 1 and keeps his own rights.
    users.erase(users.begin());
    // Given the name of the logged-in user, the session moves to that user's new position and
    // keeps the user's restrictions.
    EXPECT_EQ(afterUserManagement(s, users, QStringLiteral("Bob")), UsersChanged::KeptUser);
    EXPECT_EQ(s.aktuser, 1);
    EXPECT_FALSE(s.right(RightLoeschen));

    // Bob himself is deleted while another user remains: nobody may go on
    // under his name and rights.
    users = {makeUser("Carla", "c")};
    // When the logged-in user is gone but others remain, the session is cleared and a new login is
    // needed.
    EXPECT_EQ(afterUserManagement(s, users, QStringLiteral("Bob")), UsersChanged::LoginRequired);
    EXPECT_EQ(s.aktuser, 0);
    EXPECT_TRUE(s.userName.isEmpty());
    EXPECT_FALSE(s.eingelogged);

    users.clear();
    // With no users left there are no restrictions, so every right is on.
    EXPECT_EQ(afterUserManagement(s, users, QString()), UsersChanged::NoUsers);
    EXPECT_TRUE(s.right(RightLoeschen));
}

TEST(Login, AutoLogoutFollowsThePinnedClock)
{
    const QDateTime t0(QDate(2026, 12, 11), QTime(12, 0));
    Session s;
    s.eingelogged = true;
    AutoLogout watch;
    watch.minutes = 3;
    watch.restart(t0);
    // minutes is 3 but enabled is not set yet, so even an hour of idle time is not due.
    EXPECT_FALSE(watch.due(t0.addSecs(3600), s, true)) << "switched off: never";

    watch.enabled = true;
    watch.restart(t0);
    EXPECT_FALSE(watch.due(t0.addSecs(179), s, true));
    // After 179 seconds nothing is due, at 180 the 3 minutes are up. Restarting at 120 moves the
    // deadline to 300.
    EXPECT_TRUE(watch.due(t0.addSecs(180), s, true));
    watch.restart(t0.addSecs(120));  // input two minutes in
    EXPECT_FALSE(watch.due(t0.addSecs(299), s, true));
    EXPECT_TRUE(watch.due(t0.addSecs(300), s, true));
    // The third argument says whether users exist. Without users, or with nobody logged in, logout
    // is never due.
    EXPECT_FALSE(watch.due(t0.addSecs(300), s, false)) << "no users: nobody to log out";
    s.eingelogged = false;
    EXPECT_FALSE(watch.due(t0.addSecs(300), s, true));
    watch.minutes = 0;
    // A minutes value of 0 still gives a timer interval of one full minute.
    EXPECT_EQ(watch.intervalMs(), 60000) << "a minute at least";
}

TEST(Rights, TableOverRepresentativeUsers)
{
    struct Expect {
        // Expected state of each group of items. Some groups are checked against several item
        // names below.
        bool del, add, edit, import, replaceAll, exportItem, backup, restore, fileMenu, ekPrice;
    };
    struct Case {
        const char *who;
        std::function<void(Options &, Session &)> setup;
        bool ekHidden;
        Expect e;
    };
    // The cases show that a logged-in administrator overrides the Import switch even for a
    // read-only user, but not the price switch or a hidden price field. The replacing import needs
    // the delete, import and export rights together.
    const Case cases[] = {
        {"nobody logged in, switches on", [](Options &, Session &) {}, false,
         {true, true, true, true, true, true, true, true, true, true}},
        // Reading items stay enabled, but the menus are hidden from a read-only user.
        {"read-only user", [](Options &, Session &s) { s.aktusercannotwrite = true; }, false,
         {false, false, false, false, false, true, true, false, false, true}},
        {"user without delete and price rights",
         [](Options &, Session &s) { s.aktusercheck[RightLoeschen] = false; s.aktusercheck[RightEkPreiseSichtbar] = false; },
         false, {false, true, true, true, false, true, true, true, true, false}},
        {"switch Import off", [](Options &o, Session &) { o.adminSwitch[RightImport] = false; }, false,
         {true, true, true, false, false, true, true, true, true, true}},
        {"switch Import off, administrator logged in",
         [](Options &o, Session &s) { o.adminSwitch[RightImport] = false; s.aktusercannotwrite = true; s.isloggedin = true; },
         false, {true, true, true, true, true, true, true, true, true, true}},
        {"user without export right", [](Options &, Session &s) { s.aktusercheck[RightExport] = false; }, false,
         {true, true, true, true, false, false, true, true, true, true}},
        {"file menu switched off", [](Options &o, Session &) { o.adminSwitch[RightDateiMenu] = false; }, false,
         {true, true, true, true, true, true, true, true, false, true}},
        // The administrator's price switch hides prices from everybody, also
        // where no users exist and every user right is on.
        {"price switch off, administrator logged in",
         [](Options &o, Session &s) { o.adminSwitch[RightEkPreiseSichtbar] = false; s.isloggedin = true; }, false,
         {true, true, true, true, true, true, true, true, true, false}},
        {"user without price right, administrator logged in",
         [](Options &, Session &s) { s.aktusercheck[RightEkPreiseSichtbar] = false; s.isloggedin = true; }, false,
         {true, true, true, true, true, true, true, true, true, true}},
        {"price switch off", [](Options &o, Session &) { o.adminSwitch[RightEkPreiseSichtbar] = false; }, false,
         {true, true, true, true, true, true, true, true, true, false}},
        {"price field hidden in the dialog, administrator", [](Options &, Session &s) { s.isloggedin = true; }, true,
         {true, true, true, true, true, true, true, true, true, false}},
    };
    for (const Case &c : cases) {
        Options o;
        Session s;
        c.setup(o, s);
        // The third argument says whether the purchase price field is hidden in the dialog.
        const GrayOut g = GrayOutFunctions(o, s, c.ekHidden);
        // Finds an item by its exact name. A missing item is reported as a failure instead of
        // being silently treated as off.
        auto state = [&g](const char *name) {
            for (const GrayOutItem &item : g.items) {
                if (item.name == QString::fromUtf8(name))
                    return item.on;
            }
            ADD_FAILURE() << "no item " << name;
            return false;
        };
        EXPECT_EQ(state("DelBtn"), c.e.del) << c.who;
        EXPECT_EQ(state("NewArtikelBtn"), c.e.add) << c.who;
        EXPECT_EQ(state("Artikel duplizieren..."), c.e.add) << c.who;
        EXPECT_EQ(state("EditArtikelBtn"), c.e.edit) << c.who;
        EXPECT_EQ(g.inPlaceNameEditing, c.e.edit) << c.who;
        EXPECT_EQ(state("Importieren..."), c.e.import) << c.who;
        EXPECT_EQ(state("Alle Artikel löschen und Datei importieren..."), c.e.replaceAll) << c.who;
        EXPECT_EQ(state("Exportieren..."), c.e.exportItem) << c.who;
        EXPECT_EQ(state("Backup der Artikel..."), c.e.backup) << c.who;
        EXPECT_EQ(state("Backup der Artikel einladen..."), c.e.restore) << c.who;
        EXPECT_EQ(state("Datei"), c.e.fileMenu) << c.who;
        EXPECT_EQ(state("PrintBtn"), c.e.fileMenu) << c.who;
        EXPECT_EQ(g.showPurchasePrice, c.e.ekPrice) << c.who;
    }
}

TEST(UserManagement, MergeKeepsWhatEachSideChanged)
{
    const User anna = makeUser("Anna", "a"), bert = makeUser("Bert", "b"), carl = makeUser("Carl", "c");
    const User annaNew = makeUser("Anna", "neu"), bertNew = makeUser("Bert", "b", {3});
    struct Case {
        const char *what;
        UserList base, ours, theirs, merged;
    };
    // Each case gives the state when the editor was opened, the edited list and the list saved by
    // another process meanwhile. Our own changes win, and a user changed here survives a delete
    // elsewhere.
    const Case cases[] = {
        {"added elsewhere is kept", {anna}, {anna}, {anna, bert}, {anna, bert}},
        {"added here is kept", {anna}, {anna, carl}, {anna, bert}, {anna, bert, carl}},
        {"deleted here goes", {anna, bert}, {anna}, {anna, bert}, {anna}},
        {"deleted elsewhere goes", {anna, bert}, {anna, bert}, {anna}, {anna}},
        {"changed elsewhere is taken", {anna, bert}, {anna, bert}, {anna, bertNew}, {anna, bertNew}},
        {"changed here wins", {anna}, {annaNew}, {anna}, {annaNew}},
        {"changed here, deleted elsewhere: kept", {anna, bert}, {anna, bertNew}, {anna}, {anna, bertNew}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mergeUsers(c.base, c.ours, c.theirs), c.merged) << c.what;
}

// The administrator's window stays open while another workstation adds a
// user: saving the window must not drop that user.
TEST(UserManagement, SavingKeepsAUserAnotherProcessAddedMeanwhile)
{
    test::TempWorkspace t;
    const QString folder = t.dir.path() + u'/';
    ASSERT_EQ(SaveBenutzer(folder, {makeUser("Anna", "a"), makeUser("Bert", "b")}), UsersSaveResult::Saved);
    // opened tells the parent that the admin child has loaded its base list, and goOn lets that
    // child go on to save.
    int opened[2], goOn[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(goOn), 0);

    const pid_t admin = ::fork();
    ASSERT_GE(admin, 0);
    if (admin == 0) {
        // The admin child loads its base before the other save happens, so its edit is made
        // against a list that does not yet include the new user.
        const UserList base = LoadBenutzer(folder);
        char c = 'o';
        // Exits with code 1 if the pipe handshake fails, so that the parent can tell it apart from
        // a failed save, which exits with 2.
        if (::write(opened[1], &c, 1) != 1 || ::read(goOn[0], &c, 1) != 1)
            ::_exit(1);
        UserList edited = {makeUser("Anna", "neu"), makeUser("Carl", "c")};  // Bert deleted
        ::_exit(saveUsersMerged(folder, base, edited) == UsersSaveResult::Saved ? 0 : 2);
    }
    char c = 0;
    ASSERT_EQ(::read(opened[0], &c, 1), 1);
    // The second process adds a user through the merged save while the admin child waits.
    const int other = test::runInChild(
        [&] {
            UserList base = LoadBenutzer(folder);
            UserList withDora = base;
            withDora.push_back(makeUser("Dora", "d"));
            return saveUsersMerged(folder, base, withDora) == UsersSaveResult::Saved ? 0 : 1;
        },
        {false});
    EXPECT_EQ(other, 0);
    // Only now may the admin child save the renamed password, the deleted user and the added one.
    ASSERT_EQ(::write(goOn[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(admin, &status, 0), admin);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {opened[0], opened[1], goOn[0], goOn[1]})
        ::close(fd);
    // The user added by the other process survives the admin's save, which proves the save merged
    // against the file on disk instead of overwriting it.
    EXPECT_EQ(LoadBenutzer(folder), (UserList{makeUser("Anna", "neu"), makeUser("Dora", "d"), makeUser("Carl", "c")}));
}
