/*
 * Runs purchasing end to end through the main window. The fixture saves a folder with two articles
 * of the same supplier: "Mutter" below its minimum (4 of 10) and "Bolzen" above its minimum. It
 * sets a sender address and "noSentConfirmation", and gives the purchasing actions a mailer
 * factory that builds FakeMailer over the fixture's list of sent mails. Answers polls the modal
 * windows the actions open and answers them in order, so each action can run to its end inside the
 * test. The tests cover mail shown, sent and booked; cancelled or failed mail booking nothing;
 * undo in the order journal window; and mail settings stored with the article file.
 */
#include "core/articles/article_io.h"
#include "core/purchasing/order_journal.h"
#include "core/purchasing/orders.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/purchasing/bestellung_form.h"
#include "ui/purchasing/email_config_form.h"
#include "ui/purchasing/emailsenden_form.h"
#include "ui/purchasing/purchasing_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QThread>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace morvane;
using namespace morvane::articles;
using test::s;

namespace {

// Records what would go out; the send takes a moment, as a server would.
struct FakeMailer final : purchasing::Mailer {
    // Points at the fixture's list, so the test can read what was sent after the mailer is gone.
    std::vector<purchasing::MailMessage> *sent;
    bool deliver = true;
    purchasing::MailReport send(const purchasing::MailMessage &m) override
    {
        QThread::msleep(50);
        sent->push_back(m);
        // A failed send reports the server's text, which the failure test expects to see in the
        // error box.
        return {deliver, deliver ? QString() : s("535 Authentication failed")};
    }
    bool knowsWhenSent() const override { return true; }
};

// Answers the modal windows in order while `work` runs; a window beyond
// the answers is rejected and counted.
struct Answers {
    std::deque<std::function<void(QWidget *)>> steps;
    QStringList seen;
    int unexpected = 0;

    void run(const std::function<void()> &work)
    {
        // Remembers the window last answered, so the same open window is not answered twice on
        // later ticks.
        QWidget *last = nullptr;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Ticks come every 10 ms; only a visible modal window that differs from the last one
            // answered counts as new.
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == last)
                return;
            last = w;
            // The window is listed by object name, or by class name when it has none, for the
            // failure messages.
            seen << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
            if (steps.empty()) {
                ++unexpected;
                // The reject is queued so the window closes after this tick returns, and the work
                // keeps running.
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                return;
            }
            auto step = std::move(steps.front());
            steps.pop_front();
            step(w);
            // The reset is queued until after the step returns, so the same window becoming modal
            // again later, such as the journal after its question closes, is answered as a new
            // window.
            QMetaObject::invokeMethod(qApp, [&] { last = nullptr; }, Qt::QueuedConnection);
        });
        timer.start();
        work();
        timer.stop();
    }
    // True only when every planned answer was used and no window came up beyond them.
    bool finished() const { return steps.empty() && unexpected == 0; }
};

void click(QWidget *w, QMessageBox::StandardButton which)
{
    auto *box = qobject_cast<QMessageBox *>(w);
    ASSERT_NE(box, nullptr) << w->metaObject()->className();
    // The click is queued so it runs from the box's own event loop, after the answering tick has
    // returned.
    QMetaObject::invokeMethod(box->button(which), "click", Qt::QueuedConnection);
}

struct PurchasingWindow : ::testing::Test {
    PurchasingWindow()
    {
        {
            base::SystemClock clock;
            base::ScriptedPrompter prompter;
            const QString folder = data.path() + u'/';
            app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
            ws.articles = {test::makeArticle(s("Mutter"), {{ArtikelNr, s("M-1")}, {Barcode, s("4001")}, {Menge, s("4")},
                                                           {Mindestbestand, s("10")}, {Hersteller, s("ACME")},
                                                           {LieferantenEmail, s("lief@example.org")}}),
                           test::makeArticle(s("Bolzen"), {{ArtikelNr, s("B-1")}, {Menge, s("9")}, {Mindestbestand, s("1")},
                                                           {LieferantenEmail, s("lief@example.org")}})};
            ws.articleSettings.orderMail.senderAddress = s("lager@firma.de");
            ws.articleSettings.orderMail.noSentConfirmation = true;
            // Both articles are saved to the folder before the main form reads it.
            EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        }
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({s("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        actions = form->purchasingActions();
        // The factory reads deliver when a mailer is built, so setting deliver before an action
        // decides whether that action's send fails.
        actions->makeMailer = [this](const purchasing::OrderMailSettings &) {
            auto mailer = std::make_unique<FakeMailer>();
            mailer->sent = &sent;
            mailer->deliver = deliver;
            return mailer;
        };
    }

    app::Workspace &ws() { return form->workspace(); }
    std::vector<purchasing::StoredOrder> journal() { return purchasing::readOrderJournal(ws()); }

    QTemporaryDir data;
    std::unique_ptr<ui::TMainForm> form;
    ui::PurchasingActions *actions = nullptr;
    std::vector<purchasing::MailMessage> sent;
    bool deliver = true;
};

TEST_F(PurchasingWindow, MailIsShownFirstThenSentAndBooked)
{
    form->articleView()->selectRow(0);
    Answers answers;
    answers.steps.push_back([this](QWidget *w) {
        auto *mail = qobject_cast<ui::TemailsendenForm *>(w);
        ASSERT_NE(mail, nullptr);
        EXPECT_FALSE(mail->AlleBtn->isVisible());
        // The body holds the missing quantity, 10 − 4 = 6.
        EXPECT_TRUE(mail->Memo1->toPlainText().contains(s("Bestellmenge: 6")));
        // Nobody else waits while the mail is on screen.
        EXPECT_FALSE(QFile::exists(data.filePath(s("lagerschreibe.dat"))));
        mail->Edit2->setText(s("Eilbestellung"));
        QMetaObject::invokeMethod(mail->SendBtn, "click", Qt::QueuedConnection);
    });
    answers.run([&] { actions->BestellEmailClick(); });
    EXPECT_TRUE(answers.finished()) << answers.seen.join(u',').toStdString();
    ASSERT_EQ(sent.size(), 1u);
    // The subject is the text typed into Edit2, then the manufacturer of the ordered article.
    EXPECT_EQ(sent[0].subject, s("Eilbestellung ACME"));
    EXPECT_EQ(sent[0].to, s("lief@example.org"));
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(ws().articles[0].field(BestellteMenge), s("6,00"));
    // After the send and the booking, the main window is enabled again.
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(PurchasingWindow, CancelledOrFailedMailBooksNothing)
{
    form->articleView()->selectRow(0);
    Answers cancel;
    // Rejecting the mail window sends nothing.
    cancel.steps.push_back([](QWidget *w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    cancel.run([&] { actions->BestellEmailClick(); });
    EXPECT_TRUE(cancel.finished()) << cancel.seen.join(u',').toStdString();
    EXPECT_TRUE(sent.empty());

    deliver = false;
    Answers failing;
    failing.steps.push_back([](QWidget *w) {
        QMetaObject::invokeMethod(qobject_cast<ui::TemailsendenForm *>(w)->SendBtn, "click", Qt::QueuedConnection);
    });
    failing.steps.push_back([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        // The error box shows the server's reply from the failing mailer.
        EXPECT_TRUE(box->text().contains(s("535 Authentication failed"))) << box->text().toStdString();
        click(w, QMessageBox::Ok);
    });
    failing.run([&] { actions->BestellEmailClick(); });
    EXPECT_TRUE(failing.finished()) << failing.seen.join(u',').toStdString();
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(ws().articles[0].field(BestellteMenge).isEmpty());
    // After the failed send nothing is booked and the lock file is gone.
    EXPECT_FALSE(QFile::exists(data.filePath(s("lagerschreibe.dat"))));
}

TEST_F(PurchasingWindow, JournalWindowFiltersAndUndoesTheMarkedOrder)
{
    // Rows 0 and 1 are booked directly, under the name "Erika" and without mail, so the journal
    // starts with two records.
    ASSERT_EQ(purchasing::bookOrder(ws(), purchasing::orderLines(ws(), {0, 1}), s("Erika"), false).result,
              purchasing::OrderResult::Booked);
    ui::TBestellungForm *window = actions->BestellungForm();
    Answers answers;
    answers.steps.push_back([&](QWidget *w) {
        ASSERT_EQ(w, window);
        ASSERT_EQ(window->DBGrid1->model()->rowCount(), 2);
        // The filter "Bolz" leaves only the Bolzen record.
        window->FilterEd->setText(s("Bolz"));
        window->FilternBtn->click();
        ASSERT_EQ(window->DBGrid1->model()->rowCount(), 1);
        window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(0, 1));
        // The question comes next; the undo runs once it is answered.
        QMetaObject::invokeMethod(window->UndoBtn, "click", Qt::QueuedConnection);
    });
    answers.steps.push_back([](QWidget *w) { click(w, QMessageBox::Yes); });
    // Back in the journal, once the undo is through (the question may close
    // a moment before): the reversal is listed under the filter too.
    std::function<void(int)> whenUndone = [&](int tries) {
        // The question may close before the undo is through, so this retries every 10 ms, up to
        // 500 times, until the filtered list shows the order and its reversal.
        if (window->DBGrid1->model()->rowCount() != 2 && tries > 0) {
            QTimer::singleShot(10, window, [&, tries] { whenUndone(tries - 1); });
            return;
        }
        EXPECT_EQ(window->DBGrid1->model()->rowCount(), 2);
        window->FilterEntfernenBtn->click();
        // Without the filter, the list shows both orders plus the reversal.
        EXPECT_EQ(window->DBGrid1->model()->rowCount(), 3);
        window->reject();
    };
    answers.steps.push_back([&](QWidget *w) {
        ASSERT_EQ(w, window);
        QTimer::singleShot(0, window, [&] { whenUndone(500); });
    });
    answers.run([&] { actions->BestellungenClick(); });
    EXPECT_TRUE(answers.finished()) << answers.seen.join(u',').toStdString();
    const auto records = journal();
    ASSERT_EQ(records.size(), 3u);
    // The reversal is the third record, of kind "S", for Bolzen.
    EXPECT_EQ(records[2].record[purchasing::OKind], s("S"));
    EXPECT_EQ(records[2].record[purchasing::OArticle], s("Bolzen"));
    // The undo sets Bolzen's ordered quantity to 0,00, while Mutter keeps its 6,00.
    EXPECT_EQ(ws().articles[1].field(BestellteMenge), s("0,00"));
    EXPECT_EQ(ws().articles[0].field(BestellteMenge), s("6,00"));
}

TEST_F(PurchasingWindow, MailSettingsAreStoredWithTheArticleFile)
{
    Answers answers;
    answers.steps.push_back([](QWidget *w) {
        auto *config = qobject_cast<ui::TEmailConfigForm *>(w);
        ASSERT_NE(config, nullptr);
        // The second radio button is chosen; the loaded settings show the desktop mail program
        // switched off.
        config->RadioButton2->setChecked(true);
        config->Edit1->setText(s("smtp.example.org"));
        config->StartTLSCheck->setChecked(true);
        QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
    });
    answers.run([&] { actions->EmailEinstellungenClick(); });
    EXPECT_TRUE(answers.finished()) << answers.seen.join(u',').toStdString();
    // A separate workspace opens the same folder, so the values checked come from the article file
    // rather than from the main form's memory.
    test::TempWorkspace other;
    other.ws->folders.progpath = data.path() + u'/';
    ASSERT_EQ(OpenFile(*other.ws), ReadResult::Read);
    EXPECT_EQ(other.ws->articleSettings.orderMail.smtpServer, s("smtp.example.org"));
    EXPECT_TRUE(other.ws->articleSettings.orderMail.useStartTls);
    EXPECT_FALSE(other.ws->articleSettings.orderMail.useDesktopMailProgram);
    // The sender address set by the fixture is kept while the other mail settings change.
    EXPECT_EQ(other.ws->articleSettings.orderMail.senderAddress, s("lager@firma.de"));
}

}  // namespace
