/*
 * GUI tests of the customer and supplier windows, driven through the main window the way a user
 * would drive them. Each fixture first writes a data folder with saveDataFolder and starts the
 * main window on it with -setpath. The tests then find widgets by object name, type key by key,
 * and read the dbf tables back through a fresh Table to see what reached the disk. A forked
 * process acts as a second workstation on the same files, and questions to the user are answered
 * by a ScriptedPrompter swapped into the workspace. The second fixture keeps the bytes of all four
 * table files, so a test can show that a run wrote nothing.
 */
#include "core/transfer/transfer_settings.h"
#include "core/addresses/address_fields.h"
#include "core/app/process_launcher.h"
#include "core/articles/article_io.h"
#include "core/dbase/dbf_error.h"
#include "ui/addresses/address_actions.h"
#include "ui/addresses/kunde_form.h"
#include "ui/addresses/kunden_form.h"
#include "ui/addresses/lieferant_form.h"
#include "ui/addresses/lieferanten_form.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/dbase/table_model.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

// A failure shows a text as text, not as its UTF-16 units.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace morvane;
using namespace morvane::ui;

namespace {

// Each start call records the program followed by its arguments and reports success without
// starting anything, so a test can compare the exact argument list.
struct RecordingLauncher : app::ProcessLauncher {
    bool start(const QString &program, const QStringList &arguments) override
    {
        calls << (QStringList{program} + arguments);
        return true;
    }
    QList<QStringList> calls;
};

// The main window on `folder`, once its start sequence has run.
std::unique_ptr<TMainForm> startMainWindow(const QString &folder)
{
    auto form = std::make_unique<TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), folder}));
    form->show();
    // The title gains " - " once the start sequence has run; after ten seconds the wait gives up
    // and marks the test failed, but the form is still returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
    return form;
}

// Types into an edit control as a user does, key by key.
void type(AddressForm &window, int control, const QString &text)
{
    // Control numbers map to object names, so control 1 is DBComboBox1; control n writes field n-1
    // of the record, and control 7 writes field 6, the place.
    QComboBox *box = window.findChild<QComboBox *>(QStringLiteral("DBComboBox%1").arg(control));
    ASSERT_TRUE(box);
    box->setFocus();
    // Selecting everything first makes the typed text replace the control's content rather than
    // add to it.
    box->lineEdit()->selectAll();
    // keyClicks only knows Latin-1 keys; umlauts come as typed text.
    for (QChar c : text) {
        // Each character is sent as a press and release with key code 0, so the line edit takes it
        // from the event text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &press);
        QApplication::sendEvent(box->lineEdit(), &release);
    }
}

void click(QWidget &window, const char *name)
{
    // A button of any kind is found by object name; ASSERT_TRUE only returns from this helper, so
    // the calling test goes on after a missing button.
    auto *button = window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    button->click();
}

// Reads a table file with a second, independent handle.
QList<QStringList> tableRows(const QString &folder, const QString &file)
{
    // The values come back as field texts in field order, so index 0 of a row is the table's first
    // field.
    dbase::Table t;
    t.setFolder(folder);
    t.setFileName(file);
    t.open();
    QList<QStringList> out;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (int i = 0; i < t.fieldCount(); ++i)
            values << t.fieldText(i);
        out << values;
    }
    return out;
}

// The main window on a data folder with two articles; the address functions
// are the ones the window attaches and opens at start.
struct AddressWindows : ::testing::Test {
    AddressWindows()
    {
        // XDG_DATA_HOME points at an empty temporary folder, so whatever the program keeps in the
        // user data location goes there.
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        EXPECT_TRUE(morvane::test::saveDataFolder(data.path(), [](app::Workspace &ws) {
            ws.articles = {morvane::test::makeArticle("Schraube", {{articles::LieferantenEmail, "info@alpha.de"}}),
                           morvane::test::makeArticle("Mutter", {{articles::LieferantenEmail, "x@y.de"}})};
        }));
        form = startMainWindow(data.path());
        // The customer and supplier windows are the ones the main window made; every test reaches
        // them through this pointer.
        actions = form->addressActions();
    }

    QList<QStringList> tableRows(const QString &file) { return ::tableRows(data.path(), file); }

    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<TMainForm> form;
    AddressActions *actions = nullptr;
};

TEST_F(AddressWindows, ACustomerTypedIntoTheFormLandsInTheTable)
{
    TKundenForm &window = *actions->KundenForm();
    window.show();
    EXPECT_EQ(window.windowTitle(), "Korvell Kundenverwaltung 1.0");
    EXPECT_EQ(window.findChild<QLabel *>("Label5")->text(), "Strassenr:");
    EXPECT_TRUE(window.findChild<QLabel *>("Label14")->isVisible());
    EXPECT_FALSE(window.findChild<QLabel *>("Label15")->isVisible());  // 14 character fields

    // The firms, names and places mix umlauts, ß and ş to show which characters survive the
    // table's character set.
    const struct {
        const char *firma, *name, *vorname, *ort, *memo;
    } people[] = {{"Bäckerei Groß", "Müller", "Jürgen", "Köln", "Liefert dienstags\nTor 2"},
                  {"Café Ünsal", "Ünsal", "Ayşe", "Bonn", ""},
                  {"Alpha GmbH", "Meier", "Hans", "Berlin", ""}};
    for (const auto &p : people) {
        click(window, "InsertBtn");
        type(window, 1, QString::fromUtf8(p.firma));
        type(window, 2, QString::fromUtf8(p.name));
        type(window, 3, QString::fromUtf8(p.vorname));
        type(window, 7, QString::fromUtf8(p.ort));
        window.DBMemo1->setPlainText(QString::fromUtf8(p.memo));
        click(window, "PostBtn");
    }
    EXPECT_EQ(window.model()->rowCount(), 3);
    const auto rows = tableRows("customers.dbf");
    ASSERT_EQ(rows.size(), 3);
    // Rows come back in the order they were added, so rows[0] is the first customer typed; field
    // 12 is the memo, and its line break is kept.
    EXPECT_EQ(rows[0][0], QString::fromUtf8("Bäckerei Groß"));
    EXPECT_EQ(rows[0][1], QString::fromUtf8("Müller"));
    EXPECT_EQ(rows[0][6], QString::fromUtf8("Köln"));
    EXPECT_EQ(rows[0][12], QString::fromUtf8("Liefert dienstags\nTor 2"));
    // The table stores ş as '?', so the expected first name is Ayşe with that one character
    // replaced, while the umlauts above come back unchanged.
    EXPECT_EQ(rows[1][2], QString::fromUtf8("Ayşe").replace(QString::fromUtf8("ş"), "?"));

    // Editing the current record and moving on keeps the change.
    window.selectRecord(3);
    type(window, 4, "Herr");
    click(window, "FirstBtn");
    EXPECT_EQ(tableRows("customers.dbf")[2][3], "Herr");

    // The search folds accents: "unsal" finds "Café Ünsal".
    window.SuchEd->setText("unsal");
    QTest::keyClick(window.SuchEd, Qt::Key_Return);
    EXPECT_EQ(window.model()->rowCount(), 1);
    EXPECT_EQ(window.findChild<QComboBox *>("DBComboBox1")->currentText(), QString::fromUtf8("Café Ünsal"));
    click(window, "AllezeigenBtn");
    EXPECT_EQ(window.model()->rowCount(), 3);

    // Sorting by the first column.
    window.DBGrid1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(window.model()->data(window.model()->index(0, 0)).toString(), "Alpha GmbH");

    // With MORVANE_SCREENSHOTS set to a folder, a picture of the filled window is saved there;
    // when it is unset, nothing is written.
    if (qEnvironmentVariableIsSet("MORVANE_SCREENSHOTS"))
        window.grab().save(qEnvironmentVariable("MORVANE_SCREENSHOTS") + "/kundenform.png");

    // Deleting asks first; Cancel keeps the record.
    base::ScriptedPrompter scripted;
    // The workspace prompter is swapped for this scripted one, so the delete questions get the
    // answers queued below, in order.
    form->workspace().prompter = &scripted;
    // Two asks are queued: the first delete gets Cancel and the table keeps 3 rows, then the
    // second gets Ok and the table drops to 2.
    scripted.expectAsk(0, base::Answer::Cancel).expectAsk(0, base::Answer::Ok);
    window.selectRecord(1);
    click(window, "DeleteBtn");
    EXPECT_EQ(tableRows("customers.dbf").size(), 3);
    click(window, "DeleteBtn");
    EXPECT_EQ(tableRows("customers.dbf").size(), 2);
    EXPECT_TRUE(scripted.failures().isEmpty());
    window.hide();
}

TEST_F(AddressWindows, TheButtonAndMenuOpenTheWindowsModally)
{
    // BitBtn1 is looked for as a push button, the other two as menu actions; each one must open a
    // customer or supplier window modally.
    for (const char *name : {"BitBtn1", "Kundenverwaltung1", "Lieferantenverwaltung1"}) {
        bool seen = false;
        // The zero-delay timer fires inside the modal loop the click starts. It notes which window
        // is modal and rejects it, so the click returns to the test.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal == actions->KundenForm() || modal == actions->LieferantenForm();
            // With no modal window nothing is rejected and seen stays false, which fails the check
            // below.
            if (modal)
                qobject_cast<QDialog *>(modal)->reject();
        });
        if (auto *button = form->findChild<QPushButton *>(name))
            button->click();
        else if (auto *action = form->findChild<QAction *>(name))
            action->trigger();
        else
            ADD_FAILURE() << name << " not found";
        EXPECT_TRUE(seen) << name;
    }
}

TEST_F(AddressWindows, SelectionDialogsPickTheRecordAndTheEmail)
{
    addresses::AddressBook &customers = actions->customers();
    // std::nullopt as the record number adds a new record.
    customers.saveRecord(std::nullopt, {"Alpha", "Meier", "Hans"});
    customers.saveRecord(std::nullopt, {"Beta", "Schulz", "Eva"});
    actions->KundenForm()->AktuallisiereDBEdit();

    TKundeForm &pick = *actions->KundeForm();
    pick.show();
    pick.SuchEd->setText("beta");
    click(pick, "Filterbtn");
    // The selection dialog's search text shows up in the customer window too, and the book keeps
    // the filter as the upper-case form of what was typed.
    EXPECT_EQ(actions->KundenForm()->SuchEd->text(), "beta");
    EXPECT_EQ(customers.filtertext(), "BETA");
    click(pick, "OkBtn");
    // customerPromptText joins firm, name and first name with "; ", so after Ok the current record
    // is Beta, Schulz, Eva.
    EXPECT_EQ(addresses::customerPromptText(customers.table()), "Beta; Schulz; Eva");
    click(pick, "AllezeigenBtn");
    EXPECT_EQ(customers.filtertext(), "");

    addresses::AddressBook &suppliers = actions->suppliers();
    // Fourteen values with the email at field 11; this supplier is the one whose email the dialog
    // takes over.
    QStringList alpha(14);
    alpha[0] = "Alpha Lieferant";
    alpha[11] = "info@alpha.de";
    suppliers.saveRecord(std::nullopt, alpha);
    suppliers.saveRecord(std::nullopt, {"Ohne Mail"});
    actions->LieferantenForm()->AktuallisiereDBEdit();
    TLieferantForm &supplier = *actions->LieferantForm();
    supplier.setEmail("typed@x.de");
    supplier.show();
    // The email given before show is selected when the dialog opens; taking over the first grid
    // row then replaces it with that row's email.
    EXPECT_TRUE(supplier.EmailEd->hasSelectedText());
    supplier.DBGrid1->selectRow(0);
    click(supplier, "UebernehmenBtn");
    EXPECT_EQ(supplier.email(), "info@alpha.de");
    supplier.hide();
}

TEST_F(AddressWindows, EmailLabelStartsTheMailProgramWithAnArgumentList)
{
    RecordingLauncher launcher;
    TKundenForm &window = *actions->KundenForm();
    window.launcher = &launcher;
    // The twelfth value, field 11, is the email. Field 3, Herr, and field 1, Meier, make up the
    // greeting in the body.
    actions->customers().saveRecord(std::nullopt, {"Alpha", "Meier", "Hans", "Herr", "", "", "", "", "", "", "",
                                                   "hans@example.org"});
    window.AktuallisiereDBEdit();
    window.show();
    QLabel *label = window.findChild<QLabel *>("Label12");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Email:");
    // One click starts xdg-email once: --body and the greeting are separate arguments, followed by
    // the address, with no command line to split.
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0], (QStringList{"xdg-email", "--body", "Sehr geehrter Herr Meier,", "hans@example.org"}));
    window.hide();
}

TEST_F(AddressWindows, SupplierNamesFillTheChosenListColumn)
{
    QStringList alpha(14);
    alpha[0] = "Alpha Lieferant";
    alpha[11] = "info@alpha.de";
    actions->suppliers().saveRecord(std::nullopt, alpha);
    base::ScriptedPrompter scripted;
    form->workspace().prompter = &scripted;
    // The fill asks one question before it writes the column, and it gets Yes.
    scripted.expectAsk(253, base::Answer::Yes);
    // Column 19 shows "Freie Spalte 2" in the delivered layout.
    EXPECT_EQ(actions->fillSupplierColumn(19), addresses::FillResult::Filled);
    EXPECT_TRUE(scripted.failures().isEmpty()) << scripted.failures().join('\n').toStdString();
    const auto &list = form->workspace().articles;
    // The call counts list columns from 1 and spalte from 0, so list column 19 is spalte entry 18,
    // which holds the article field the column shows.
    const int field = form->workspace().articleSettings.spalte.at(18);
    EXPECT_EQ(list[0].field(field), "Alpha Lieferant");
    EXPECT_EQ(list[1].field(field), "");
    EXPECT_EQ(form->articleModel()->data(form->articleModel()->index(0, 19), Qt::DisplayRole).toString(), "Alpha Lieferant");
}

}  // namespace

namespace {

void openCustomers(dbase::Table &t, const QString &folder)
{
    t.setFolder(folder);
    t.setFileName(QStringLiteral("customers.dbf"));
    t.open();
}

// Another workstation, as a second process working on the table directly.
// `work` runs there; the result is its exit code.
int otherWorkstation(const QString &folder, const std::function<void(dbase::Table &)> &work)
{
    // The forked child opens the table on its own, apart from the window's handles, as a program
    // on a second machine would.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        // A DbfError in the child becomes exit code 1 after its text goes to stderr.
        try {
            dbase::Table t;
            openCustomers(t, folder);
            work(t);
            t.close();
        } catch (const dbase::DbfError &e) {
            fprintf(stderr, "other workstation: %s\n", qPrintable(e.text()));
            code = 1;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(AddressWindows, SavingWritesOnlyWhatWasTypedIntoTheRecordOpened)
{
    TKundenForm &window = *actions->KundenForm();
    window.show();
    for (const char *firma : {"Alpha", "Beta"}) {
        click(window, "InsertBtn");
        type(window, 1, QString::fromLatin1(firma));
        click(window, "PostBtn");
    }
    // After two appends the form stands on the second record appended, number 2.
    ASSERT_EQ(window.currentRecord(), 2u) << "the number the append gave";

    // Another workstation changes the place of the record shown here.
    window.selectRecord(1);
    EXPECT_EQ(otherWorkstation(data.path(), [](dbase::Table &t) {
                  // Record 1 is Alpha; the child sets its field 6, the place, to Bonn while the
                  // window still holds the values it read before.
                  t.go(1);
                  t.edit();
                  t.setFieldText(6, QStringLiteral("Bonn"));
                  t.post();
              }),
              0);
    // Only the name is typed here, so saving must write field 1 and leave field 6 as the other
    // process set it.
    type(window, 2, "Meier");
    click(window, "PostBtn");
    auto rows = tableRows("customers.dbf");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], "Meier");
    EXPECT_EQ(rows[0][6], "Bonn") << "the other workstation's change stays";

    // A record the filter hides after its change is still the one edited.
    window.SuchEd->setText("alpha");
    QTest::keyClick(window.SuchEd, Qt::Key_Return);
    ASSERT_EQ(window.model()->rowCount(), 1);
    type(window, 1, "Zeta");
    click(window, "PostBtn");
    type(window, 3, "Hans");
    click(window, "PostBtn");
    click(window, "AllezeigenBtn");
    rows = tableRows("customers.dbf");
    ASSERT_EQ(rows.size(), 2) << "no duplicate";
    EXPECT_EQ(rows[0][0], "Zeta");
    EXPECT_EQ(rows[0][2], "Hans");
    window.hide();
}

TEST_F(AddressWindows, EngineErrorsAreShownAndTheRestWorks)
{
    TKundenForm &window = *actions->KundenForm();
    window.show();
    for (const char *firma : {"Alpha", "Beta"}) {
        click(window, "InsertBtn");
        type(window, 1, QString::fromLatin1(firma));
        window.DBMemo1->setPlainText(QStringLiteral("Notiz ") + QString::fromLatin1(firma));
        click(window, "PostBtn");
    }
    base::ScriptedPrompter scripted;
    form->workspace().prompter = &scripted;

    // One damaged memo pointer: that record shows the reason, the others and
    // the filter go on working.
    {
        // The byte offset of record 1's memo field comes from the header and the field layout. The
        // table is closed before the raw write, so no open handle holds the old bytes.
        dbase::Table t;
        openCustomers(t, data.path());
        const int memo = 12;
        ASSERT_EQ(t.field(memo).type, dbase::FieldType::Memo);
        const qint64 at = t.header().recordOffset(1) + t.field(memo).offset;
        t.close();
        QFile file(data.path() + "/customers.dbf");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at);
        // These bytes overwrite the start of record 1's memo field and damage its pointer; record
        // 2 stays intact.
        file.write("kaputt!!!!");
    }
    // Going to record 2 and back makes the window read record 1 again, this time with the damaged
    // pointer.
    window.selectRecord(2);
    window.selectRecord(1);
    EXPECT_EQ(window.findChild<QComboBox *>("DBComboBox1")->currentText(), "Alpha");
    EXPECT_FALSE(window.DBMemo1->placeholderText().isEmpty());
    window.SuchEd->setText("beta");
    QTest::keyClick(window.SuchEd, Qt::Key_Return);
    EXPECT_EQ(window.model()->rowCount(), 1);
    click(window, "AllezeigenBtn");

    // A grid edit of a record another workstation is changing is refused
    // aloud, and the record stays as it was.
    int locked[2], release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        dbase::Table t;
        openCustomers(t, data.path());
        t.go(2);
        t.edit();
        char c = 'l';
        // If the write fails, the child does not wait and cancels at once.
        if (::write(locked[1], &c, 1) == 1)
            (void)::read(release[0], &c, 1);
        t.cancel();
        ::_exit(0);
    }
    char c = 0;
    // The parent blocks until the child holds record 2, so the grid edit below runs while the
    // record is held.
    ASSERT_EQ(::read(locked[0], &c, 1), 1);
    scripted.expectInform(0);
    // The row is looked up from the record number rather than assumed.
    const int row = window.model()->rowOf(2);
    EXPECT_FALSE(window.model()->setData(window.model()->index(row, 0), "Gamma", Qt::EditRole));
    // The message may come after setData returns, so the test waits up to five seconds for the
    // script to be used up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scripted.finished(); }, 5000));
    // So is deleting it.
    window.selectRecord(2);
    // The delete still asks first. After Ok, the held record brings one message and the record
    // stays.
    scripted.expectAsk(0, base::Answer::Ok).expectInform(0);
    click(window, "DeleteBtn");
    EXPECT_TRUE(scripted.finished());
    // The child is released only after both refusals; it cancels its edit and exits, and then all
    // four pipe ends are closed.
    ASSERT_EQ(::write(release[1], &c, 1), 1);
    ::waitpid(holder, nullptr, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        ::close(fd);
    dbase::Table check;
    openCustomers(check, data.path());
    check.go(2);
    // Beta still in record 2 shows that neither the grid edit nor the delete reached the file.
    EXPECT_EQ(check.fieldText(0), "Beta");
    EXPECT_TRUE(scripted.failures().isEmpty()) << scripted.failures().join(u'\n').toStdString();
    window.hide();
}

TEST_F(AddressWindows, SelectionDialogNavigatorMovesThroughTheRecords)
{
    addresses::AddressBook &customers = actions->customers();
    for (const char *company : {"Alpha", "Beta", "Gamma"})
        customers.saveRecord(std::nullopt, {company});
    actions->KundenForm()->AktuallisiereDBEdit();
    TKundeForm &pick = *actions->KundeForm();
    pick.show();
    const struct {
        const char *button;
        const char *company;
    } steps[] = {{"LastBtn", "Gamma"}, {"NextBtn", "Gamma"}, {"PriorBtn", "Beta"}, {"FirstBtn", "Alpha"},
                 {"PriorBtn", "Alpha"}, {"NextBtn", "Beta"},   {"RefreshBtn", "Beta"}};
    for (const auto &step : steps) {
        click(pick, step.button);
        ASSERT_TRUE(pick.takeSelected()) << step.button;
        // The firm is the first ";"-separated part of the prompt text of the book's current
        // record.
        EXPECT_EQ(addresses::customerPromptText(customers.table()).section(u';', 0, 0), step.company) << step.button;
    }
    pick.hide();
}

TEST_F(AddressWindows, ShowSupplierFiltersTheSupplierWindowOnTheArticlesEmail)
{
    addresses::AddressBook &suppliers = actions->suppliers();
    for (const char *mail : {"info@alpha.de", "x@y.de", "info@alpha.de.example"}) {
        QStringList record(14);
        record[0] = QString::fromLatin1(mail).toUpper();
        record[11] = QString::fromLatin1(mail);
        suppliers.saveRecord(std::nullopt, record);
    }
    actions->LieferantenForm()->AktuallisiereDBEdit();
    QAction *item = form->findChild<QAction *>(menuItemName(QStringLiteral("Lieferant anzeigen...")));
    ASSERT_TRUE(item);

    // Nothing happens without a selected article.
    form->articleView()->clearSelection();
    item->trigger();
    EXPECT_EQ(suppliers.filtertext(), "");

    int shownRows = -1;
    QString shownSearch;
    // The timer fires inside the modal loop of the supplier window the item opens; it notes the
    // row count and search text, then closes the window.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<AddressForm *>(QApplication::activeModalWidget());
        if (!window)
            return;
        shownRows = window->model()->rowCount();
        shownSearch = window->SuchEd->text();
        window->reject();
    });
    form->articleView()->selectRow(1);
    item->trigger();
    EXPECT_EQ(shownSearch, "x@y.de");
    EXPECT_EQ(shownRows, 1);
    EXPECT_EQ(suppliers.filtertext(), "") << "the filter goes again on return";
    EXPECT_EQ(actions->LieferantenForm()->SuchEd->text(), "");
}

TEST_F(AddressWindows, WindowKeepsMemoHeightAndNoSuggestionsAndFollowsTheCsvSettings)
{
    // A temporary config location takes the window settings this test stores, and the old value is
    // kept so it can be put back at the end.
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    addresses::AddressBook &customers = actions->customers();
    customers.saveRecord(std::nullopt, {"Alpha"});
    QList<int> sizes;
    {
        TKundenForm first(customers);
        first.AktuallisiereDBEdit();
        first.show();
        // The switch and the splitter sizes are set on one window and accepted; the next window
        // made on the same book must show them.
        first.KeineVorgabewertefrdieFelder1->setChecked(true);
        first.Splitter1->setSizes({300, 200, 90});
        // setSizes may adjust the values it is given, so the sizes actually applied are read back
        // for the comparison.
        sizes = first.Splitter1->sizes();
        first.accept();
    }
    TKundenForm next(customers);
    EXPECT_TRUE(next.KeineVorgabewertefrdieFelder1->isChecked());
    next.AktuallisiereDBEdit();
    // With the switch on, the first field's list gets no items.
    EXPECT_EQ(next.DBComboBox[0]->count(), 0) << "no suggestion lists";
    next.show();
    EXPECT_EQ(next.Splitter1->sizes().last(), sizes.last());

    // The header flag is asked for at the export.
    next.csvSettings = [] {
        addresses::AddressCsvOptions o;
        o.exportHeader = true;
        return o;
    };
    const QString file = data.filePath(QStringLiteral("kunden.csv"));
    next.exportCsv(file);
    // With the header, the file starts with the quoted field name FIRMA and the ";" separator.
    EXPECT_TRUE(morvane::test::readAll(file).startsWith("\"FIRMA\";")) << morvane::test::readAll(file).left(40).toStdString();
    next.reject();

    // The customer window of the main window reads the switches that
    // "CSV Format konfigurieren" stored.
    transfer::CsvSettings stored;
    // The stored settings are written under the temporary config location set above.
    stored.exportHeader = true;
    stored.save();
    const QString fromMenu = data.filePath(QStringLiteral("kunden2.csv"));
    actions->KundenForm()->exportCsv(fromMenu);
    EXPECT_TRUE(morvane::test::readAll(fromMenu).startsWith("\"FIRMA\";"));
    // The old value is put back, or the variable removed if it was unset, so later tests see their
    // own config.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Customers with a memo each (the first with text), suppliers without.
const QList<QStringList> kCustomers{
    {"ACME GmbH", "Meier", "Hans", "Herr", "Hauptstr. 1", "12345", "Berlin", "", "", "", "", "", "Rabatt 3 %"},
    {"Beta AG", "Schulz", "Eva", "Frau", "Gasse 2", "54321", "Bonn"},
    {"Gamma KG", "Wolf", "Udo", "Herr", "Weg 3", "80331", "Ulm"},
};
// Supplier one has an email at field 11; supplier two has only a firm.
const QList<QStringList> kSuppliers{
    {"Lieferant Eins", "", "", "", "", "", "", "", "", "", "", "eins@example.org"},
    {"Lieferant Zwei"},
};

// A data folder holding customers and suppliers, written as the program
// writes them; the main window is started on it as often as a test asks.
struct AddressTablesOnDisk : ::testing::Test {
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        // ASSERT inside the lambda only returns from the lambda; the failure is still recorded,
        // even if the save goes on.
        ASSERT_TRUE(morvane::test::saveDataFolder(data.path(), [](app::Workspace &ws) {
            for (auto [kind, records] : {std::pair{addresses::AddressKind::Customers, kCustomers},
                                         std::pair{addresses::AddressKind::Suppliers, kSuppliers}}) {
                addresses::AddressBook book(ws, kind);
                // Created is required, so each table holds only the records saved here.
                ASSERT_EQ(book.InitDataBase(), addresses::InitResult::Created);
                for (const QStringList &record : records)
                    ASSERT_EQ(book.saveRecord(std::nullopt, record), addresses::RecordResult::Saved);
            }
        }));
        // Snapshots of all four table files; an empty one would mean that table was never written,
        // and the later comparisons would prove nothing.
        before = tableBytes();
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            ASSERT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        customersBefore = tableRows(data.path(), "customers.dbf");
    }

    QMap<QString, QByteArray> tableBytes() const
    {
        QMap<QString, QByteArray> files;
        for (const char *name : {"customers.dbf", "customers.dbt", "suppliers.dbf", "suppliers.dbt"})
            files.insert(QString::fromLatin1(name), morvane::test::readAll(data.filePath(QString::fromLatin1(name))));
        return files;
    }

    // The table files whose bytes differ from those before the test.
    std::vector<std::string> changedTables() const
    {
        std::vector<std::string> changed;
        const auto now = tableBytes();
        // Only files present before are compared; a file that is gone reads as empty bytes and
        // counts as changed.
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            if (now.value(it.key()) != it.value())
                changed.push_back(it.key().toStdString());
        return changed;
    }

    static QAction *refreshSuggestions(AddressForm &window)
    {
        return window.findChild<QAction *>(menuItemName(u8("Vorgabewerte für Eingabefelder aktualisieren")));
    }

    QTemporaryDir data;
    QTemporaryDir userHome;
    QMap<QString, QByteArray> before;
    QList<QStringList> customersBefore;
};

TEST_F(AddressTablesOnDisk, StartingLookingAroundAndClosingWriteNothing)
{
    // Three runs show that a second and third start on the same folder write nothing either.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        auto form = startMainWindow(data.path());
        AddressActions &actions = *form->addressActions();
        for (AddressForm *window : {static_cast<AddressForm *>(actions.KundenForm()),
                                    static_cast<AddressForm *>(actions.LieferantenForm())}) {
            // The window is the timer's context, so the callback runs inside the modal loop exec
            // starts and is dropped if the window is destroyed first.
            QTimer::singleShot(0, window, [window] {
                window->DBGrid1->selectRow(1);
                click(*window, "FirstBtn");
                click(*window, "NextBtn");
                window->SuchEd->setText("e");
                click(*window, "Filterbtn");
                click(*window, "AllezeigenBtn");
                click(*window, "RefreshBtn");
                window->reject();
            });
            window->exec();
        }
        // The program is quit through its Beenden menu item before the form is destroyed, so its
        // closing path runs as well.
        form->findChild<QAction *>(menuItemName(QStringLiteral("Beenden")))->trigger();
        form.reset();
        EXPECT_EQ(changedTables(), std::vector<std::string>{});
    }
}

TEST_F(AddressTablesOnDisk, RefreshingTheSuggestionsKeepsTheRecordShownAndWritesNothing)
{
    auto form = startMainWindow(data.path());
    TKundenForm &window = *form->addressActions()->KundenForm();
    window.csvSettings = nullptr;
    const QString csv = data.filePath("neu.csv");
    // One CSV record of two quoted fields ending in CRLF: firm Delta OHG, name Kunz.
    morvane::test::writeAll(csv, "\"Delta OHG\";\"Kunz\"\r\n");
    // The menu item, and the import that refreshes the lists after it.
    const struct {
        const char *what;
        std::function<void()> refresh;
        int records;
        std::vector<std::string> changed;
    } cases[] = {
        {"menu", [&] { refreshSuggestions(window)->trigger(); }, 3, {}},
        {"import", [&] { window.importCsv(csv); }, 4, {"customers.dbf"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.show();
        // Grid row 1 is record 2, Beta AG in Bonn; after the refresh the controls must still show
        // that record.
        window.DBGrid1->selectRow(1);
        ASSERT_EQ(window.currentRecord(), 2u);
        c.refresh();
        EXPECT_EQ(window.DBComboBox[0]->count(), c.records) << "the lists are rebuilt";
        EXPECT_EQ(window.DBComboBox[0]->currentText(), "Beta AG");
        EXPECT_EQ(window.DBComboBox[6]->currentText(), "Bonn");
        EXPECT_EQ(window.currentRecord(), 2u);
        // Moving on and closing must not write the unchanged record, which the byte comparison
        // checks.
        click(window, "NextBtn");
        window.reject();
        const auto rows = tableRows(data.path(), "customers.dbf");
        ASSERT_EQ(rows.size(), c.records);
        // In both cases the first three rows equal the originals, so the import only appended.
        EXPECT_EQ(rows.mid(0, 3), customersBefore);
        EXPECT_EQ(changedTables(), c.changed);
    }
    // After the import, the last row starts with the two values from the CSV.
    EXPECT_EQ(tableRows(data.path(), "customers.dbf").last().mid(0, 2), (QStringList{"Delta OHG", "Kunz"}));
}

TEST_F(AddressTablesOnDisk, WhatTheUserTypesGoesIntoTheRecordItWasTypedInto)
{
    auto form = startMainWindow(data.path());
    TKundenForm &window = *form->addressActions()->KundenForm();
    window.show();
    window.DBGrid1->selectRow(1);
    type(window, 2, "Neumann");
    // Neumann is typed but not yet saved; the refresh must not reload the controls over it.
    refreshSuggestions(window)->trigger();
    EXPECT_EQ(window.DBComboBox[1]->currentText(), "Neumann") << "what was typed stays through a refresh";
    // Clicking the next row saves, and the grid and the controls both go there.
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {},
                      window.DBGrid1->visualRect(window.model()->index(2, 0)).center());
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 2);
    EXPECT_EQ(window.DBComboBox[0]->currentText(), "Gamma KG");

    // On the third record: a place picked from the suggestions, a memo line,
    // and the window closed.
    ASSERT_EQ(window.currentRecord(), 3u);
    QComboBox *place = window.DBComboBox[6];
    // Index 1 of the place list is Bonn, so Down from index 0 picks it.
    ASSERT_EQ(place->itemText(1), "Bonn");
    place->setCurrentIndex(0);
    place->setFocus();
    QTest::keyClick(place, Qt::Key_Down);
    ASSERT_EQ(place->currentText(), "Bonn");
    window.DBMemo1->setFocus();
    QTest::keyClicks(window.DBMemo1, "Tor 2");
    // Closing with reject still saves the place and the memo typed into record 3.
    window.reject();

    // Only these three fields may differ from the rows saved in SetUp: field 1 of record 2, and
    // fields 6 and 12 of record 3.
    QList<QStringList> expected = customersBefore;
    expected[1][1] = "Neumann";
    expected[2][6] = "Bonn";
    expected[2][12] = "Tor 2";
    EXPECT_EQ(tableRows(data.path(), "customers.dbf"), expected);
}

}  // namespace
