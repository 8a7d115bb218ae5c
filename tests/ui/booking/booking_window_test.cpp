/*
 * Drives the main window's booking controls end to end against a temporary data folder. Each test
 * saves an article file, starts a TMainForm on it, turns on menu switches, selects a row and
 * presses a button. It then checks the stock, the file and journal as a separate workspace reads
 * them from disk, and the protocol memo. Modal windows opened during the work are answered by
 * DialogDriver, which polls for the active modal widget on a timer and hands each window to the
 * next queued step. The BookingWindow fixture unchecks the switches it turned on, because they
 * otherwise persist into later tests of the run.
 */
#include "core/addresses/address_book.h"
#include "core/articles/article_io.h"
#include "core/booking/booking_prompts.h"
#include "core/booking/journal.h"
#include "core/settings/rights.h"
#include "ui/addresses/address_actions.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/booking/abfrage_reihen_form.h"
#include "ui/booking/booking_actions.h"
#include "ui/booking/kunde_eingeben_form.h"
#include "ui/booking/menge_form.h"
#include "ui/booking/value_prompt_dialog.h"
#include "ui/settings/user_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace morvane;
using test::s;
using namespace morvane::articles;

namespace {

// A data folder with an article file.
struct Fixture {
    // The three folders all point at the temporary folder, so the saved article file is exactly
    // what the started form will read. The clock and prompter are needed only for this save.
    explicit Fixture(const ArticleList &list)
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = list;
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
    }

    std::unique_ptr<ui::TMainForm> start()
    {
        // The form gets the folder through -setpath, the same way a command line would pass it.
        // The window is used only once its title contains " - ", and the wait is bounded at 10 s.
        auto form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({s("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        return form;
    }

    // The journal and the article file as another workstation reads them.
    std::vector<booking::JournalRecord> journal()
    {
        // A workspace of its own whose program path is the data folder, so the records come from
        // disk and not from the form's memory.
        test::TempWorkspace other;
        other.ws->folders.progpath = data.path() + u'/';
        return booking::readJournal(*other.ws);
    }
    ArticleList onDisk(const base::FormatSettings &format)
    {
        test::TempWorkspace other;
        other.ws->folders.progpath = data.path() + u'/';
        // The caller passes the form's format, so stored quantities such as "7,00" are read with
        // the same decimal separator the form wrote them with.
        other.ws->format = format;
        EXPECT_EQ(OpenFile(*other.ws), ReadResult::Read);
        return other.ws->articles;
    }
    // A snapshot of every file in the folder with its bytes. Two equal snapshots show that a step
    // wrote, created and deleted nothing.
    QMap<QString, QByteArray> bytes() const
    {
        QMap<QString, QByteArray> out;
        for (const QString &name : QDir(data.path()).entryList(QDir::Files))
            out.insert(name, test::readAll(data.filePath(name)));
        return out;
    }

    QTemporaryDir data;
};

// Answers the modal windows that open while some work runs, one step per
// window, in order; a window beyond the steps is closed and counted.
class DialogDriver {
public:
    using Step = std::function<void(QWidget *)>;
    // Steps run in the order they were added; returning *this lets a test chain them.
    DialogDriver &then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }

    // The timer polls every 10 ms. The work usually blocks inside a modal window's exec, and the
    // timer keeps firing from that nested event loop, so each window that appears is answered
    // without the test knowing when it opens.
    void run(const std::function<void()> &work)
    {
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            // busy_ stops a step that spins its own event loop (QTest::qWaitFor in the re-read
            // test) from letting the timer hand the same or a later window to another step.
            // pending_ stops the window just answered from being treated as new while its queued
            // answer is outstanding.
            if (!w || !w->isVisible() || busy_ || w == pending_)
                return;
            busy_ = true;
            // The window answered last may still be closing; it counts again
            // once the answer has been delivered.
            pending_ = w;
            QMetaObject::invokeMethod(qApp, [this] { pending_ = nullptr; }, Qt::QueuedConnection);
            // Unnamed windows, such as a plain QMessageBox, are recorded by class name, so tests
            // can compare the exact sequence of windows.
            seen << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
            if (steps_.empty()) {
                // An extra window is counted and rejected, so the work returns instead of waiting
                // forever on a window no step expected.
                ++unexpected;
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            } else {
                Step step = std::move(steps_.front());
                steps_.pop_front();
                step(w);
            }
            busy_ = false;
        });
        timer.start();
        // work() returns only after every modal window it opened has closed; stopping the timer
        // afterwards keeps it from touching windows of later code.
        work();
        timer.stop();
    }

    // False if a queued step never got its window, or if any window arrived that no step expected.
    bool finished() const { return steps_.empty() && unexpected == 0; }
    QStringList seen;
    int unexpected = 0;

private:
    std::deque<Step> steps_;
    bool busy_ = false;
    QWidget *pending_ = nullptr;
};

// When w is of another class, this records a failed expectation naming the real class and returns
// nullptr, and the test goes on.
template <class T> T *as(QWidget *w)
{
    T *typed = qobject_cast<T *>(w);
    EXPECT_NE(typed, nullptr) << w->metaObject()->className();
    return typed;
}

void accept(QWidget *w)
{
    // Queued, so the step returns to the driver's timer slot before the dialog's exec returns and
    // the work continues.
    QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
}

void reject(QWidget *w)
{
    QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
}

void pressButton(QWidget *w, QMessageBox::StandardButton which)
{
    // If w is not a message box, nothing is clicked, and the failure is reported by as().
    if (auto *box = as<QMessageBox>(w))
        QMetaObject::invokeMethod(box->button(which), "click", Qt::QueuedConnection);
}

// Row 0 is "Schraube" (number 7, stock 10, serial numbers S1 and S2 separated by CRLF). Row 1 is
// "Mutter" (number 8, stock 5). Both have a minimum stock of 0. Stocks are stored without decimals
// until a booking rewrites them.
struct BookingWindow : ::testing::Test {
    BookingWindow()
        : fixture({test::makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s("10")}, {Mindestbestand, s("0")},
                                                      {Seriennummern, s("S1\r\nS2")}}),
                   test::makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("5")}, {Mindestbestand, s("0")}})})
    {
        form = fixture.start();
        actions = form->bookingActions();
        MengeEd = form->findChild<QDoubleSpinBox *>(s("MengeEd"));
        BuchenBtn = form->findChild<QPushButton *>(s("BuchenBtn"));
    }
    ~BookingWindow() override
    {
        // The check marks and the customer window's boxes are kept for the
        // next test of this run otherwise.
        for (QAction *a : touched)
            a->setChecked(false);
        // The mandatory-customer box lives on the customer window, which outlives the test, so it
        // is reset directly and not through touched.
        actions->KundeUbernehmenForm()->KundePflichtCheck->setChecked(false);
    }

    QAction *item(const char *caption)
    {
        // Menu items are found by the object name that ui::menuItemName derives from their
        // caption.
        return form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)));
    }
    void switchOn(const char *caption)
    {
        QAction *a = item(caption);
        ASSERT_NE(a, nullptr) << caption;
        a->setChecked(true);
        // Recorded, so the destructor unchecks it again.
        touched << a;
    }
    void select(int row) { form->articleView()->selectRow(row); }
    QString quantity(const char *value)
    {
        // Expected values are written with a comma and converted to the workspace's separator. For
        // example, "7,00" becomes "7.00" where the separator is '.'.
        return QString::fromLatin1(value).replace(u',', form->workspace().format.decimalSeparator);
    }
    // The stored text of the Menge field, e.g. "5" as saved by the fixture, or "7,00" after a
    // booking rewrote it.
    QString stock(int row) { return form->workspace().articles[std::size_t(row)].field(Menge); }

    Fixture fixture;
    std::unique_ptr<ui::TMainForm> form;
    ui::BookingActions *actions = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
    QPushButton *BuchenBtn = nullptr;
    QList<QAction *> touched;
};

TEST_F(BookingWindow, ButtonBooksTheSelectedRowIntoListFileAndJournal)
{
    select(1);
    MengeEd->setValue(2);
    // Receipt direction: Mutter's 5 plus 2 gives 7, which the booking stores with two decimals.
    // The empty driver shows that no window opens on the way.
    form->findChild<QRadioButton *>(s("ZugangCheck"))->setChecked(true);
    DialogDriver none;
    none.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(none.finished()) << none.seen.join(u',').toStdString();

    EXPECT_EQ(stock(1), quantity("7,00"));
    // The model's columns are the article fields shifted by one, hence 1 + Menge.
    EXPECT_EQ(form->articleModel()->data(form->articleModel()->index(1, 1 + Menge), Qt::DisplayRole).toString(), quantity("7,00"));
    EXPECT_EQ(fixture.onDisk(form->workspace().format)[1].field(Menge), quantity("7,00"));
    const auto journal = fixture.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JKind]), s("+"));
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JArticle]), s("Mutter"));
    EXPECT_TRUE(form->findChild<QPlainTextEdit *>(s("ProtokollMemo"))->toPlainText().contains(s("Mutter (8")));
    // The booked row stays selected after the list has been redrawn.
    EXPECT_EQ(form->articleView()->selectionModel()->selectedRows().value(0).row(), 1);
}

TEST_F(BookingWindow, EveryOptionIsReadFromItsMenuItem)
{
    using O = booking::BookingOptions;
    const std::pair<const char *, std::function<bool(const O &)>> options[] = {
        {"Bestand kann nicht unter 0 fallen", [](const O &o) { return o.notBelowZero; }},
        {"Bestand kann nicht über 1 gehen", [](const O &o) { return o.notAboveOne; }},
        {"Bei Bestand 0 automatisch zubuchen, bei Bestand 1 abbuchen", [](const O &o) { return o.autoDirectionByStock; }},
        {"Keine Warnung beim Unterschreiten der Mindestmenge", [](const O &o) { return o.noMinimumWarning; }},
        {"Beim Unterschreiten der Mindestmenge Bestell Email aufrufen", [](const O &o) { return o.orderMailOnMinimum; }},
        {"Datum der letzten Buchung nur beim Zubuchen setzen",
         [](const O &o) { return o.lastBookingDate == booking::LastBookingDate::OnReceiptOnly; }},
        {"Datum der letzten Buchung beim Zubuchen und Abbuchen setzen",
         [](const O &o) { return o.lastBookingDate == booking::LastBookingDate::OnBoth; }},
        {"Datum der letzten Buchung nur beim Abbuchen setzen",
         [](const O &o) { return o.lastBookingDate == booking::LastBookingDate::OnIssueOnly; }},
        {"Letzten Kunden in die erste freie Spalte eintragen", [](const O &o) { return o.lastCustomerToFreeColumn; }},
        {"Chargennummer beim Zubuchen aus Datum und Artikelnummer erzeugen", [](const O &o) { return o.batchOnReceipt; }},
        {"Chargennummer beim Wegbuchen aus Datum und Artikelnummer erzeugen", [](const O &o) { return o.batchOnIssue; }},
        {"Haltbarkeitsdatum beim Zubuchen aus Datum und Haltbarkeit berechnen", [](const O &o) { return o.expiryOnReceipt; }},
        {"Haltbarkeitsdatum beim Wegbuchen aus Datum und Haltbarkeit berechnen", [](const O &o) { return o.expiryOnIssue; }},
        {"Freie Spalte 1 im Protokoll aufführen", [](const O &o) { return o.freeColumnInProtocol[0]; }},
        {"Freie Spalte 5 im Protokoll aufführen", [](const O &o) { return o.freeColumnInProtocol[4]; }},
        {"EK Preise und VK Preise mit 3 Nachkommastellen", [](const O &o) { return o.threePriceDecimals; }},
        {"Beim Abbuchen automatisch Barcode Etikett drucken", [](const O &o) { return o.labelOnIssue; }},
    };
    EXPECT_TRUE(actions->bookingOptions().lastBookingWithTime) << "on as delivered";
    for (const auto &[caption, read] : options) {
        // Each option starts off and turns on through its menu item alone, so a caption bound to
        // the wrong field fails here.
        EXPECT_FALSE(read(actions->bookingOptions())) << caption;
        switchOn(caption);
        EXPECT_TRUE(read(actions->bookingOptions())) << caption;
    }
    // No prompt is switched on for issues when the form starts.
    for (int code = booking::PromptQuantity; code <= booking::kPromptCount; ++code)
        EXPECT_FALSE(actions->promptSwitches().onIssue[std::size_t(code)]) << code;
    // A negative code marks a receipt-side switch; the check below uses the sign to pick onReceipt
    // or onIssue.
    const std::pair<const char *, int> prompts[] = {
        {"Kunde beim Abbuchen eingeben", booking::PromptCustomer},
        {"Stellplatz beim Abbuchen eingeben", booking::PromptStoragePlace},
        {"Preis beim Zubuchen eingeben", -booking::PromptPrice},
        {"Menge nach dem Scannen des Barcodes eingeben", booking::PromptQuantity},
    };
    for (const auto &[caption, code] : prompts) {
        switchOn(caption);
        const booking::PromptSwitches sw = actions->promptSwitches();
        EXPECT_TRUE(code > 0 ? sw.onIssue[std::size_t(code)] : sw.onReceipt[std::size_t(-code)]) << caption;
    }
    EXPECT_TRUE(actions->promptSwitches().onReceipt[booking::PromptQuantity]) << "one switch for both directions";
    // The two "only once" items start checked, unlike everything above.
    EXPECT_TRUE(item("Kunde nur einmal eingeben für alle Buchungen einer Textdatei")->isChecked());
    EXPECT_TRUE(item("Kostenstelle nur einmal eingeben für alle Buchungen einer Textdatei")->isChecked());
}

TEST_F(BookingWindow, QuantityZeroRightsAndNoRowStopBeforeAnyChange)
{
    const auto before = fixture.bytes();
    // With this switch, quantity 0 is refused with exactly one message box, which the step
    // confirms.
    switchOn("Menge auf 0 voreinstellen und so neue Mengeneingabe erzwingen");
    select(0);
    MengeEd->setValue(0);
    DialogDriver zero;
    zero.then([](QWidget *w) { pressButton(w, QMessageBox::Ok); });
    zero.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(zero.finished());
    EXPECT_EQ(zero.seen, QStringList{s("QMessageBox")});

    MengeEd->setValue(1);
    // Without the right to decrease stock, the default issue direction is refused with a message.
    // The right is restored afterwards, so the no-row case below is refused for its own reason.
    form->workspace().options.adminSwitch[settings::RightMengeVerringern] = false;
    DialogDriver refused;
    refused.then([](QWidget *w) { pressButton(w, QMessageBox::Ok); });
    refused.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(refused.finished());
    form->workspace().options.adminSwitch[settings::RightMengeVerringern] = true;

    form->articleView()->clearSelection();
    DialogDriver noRow;
    noRow.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(noRow.finished());
    // All three refusals together left every file byte for byte as it was.
    EXPECT_EQ(fixture.bytes(), before);
}

TEST_F(BookingWindow, PromptWindowsAnswerTheBooking)
{
    switchOn("Menge nach dem Scannen des Barcodes eingeben");
    switchOn("Kunde beim Abbuchen eingeben");
    switchOn("Seriennummer beim Abbuchen eingeben");
    switchOn("Menge auf 1 zurücksetzen und Menge verringern aktivieren");
    actions->KundeUbernehmenForm()->KundePflichtCheck->setChecked(true);
    select(0);
    MengeEd->setValue(1);

    DialogDriver driver;
    // Expected order: the quantity window (3 is entered, overriding MengeEd's 1), the customer
    // window, the refusal message for a mandatory customer left empty, the customer window again,
    // and then the serial-number window.
    driver
        .then([](QWidget *w) {
            auto *menge = as<ui::TMengeForm>(w);
            EXPECT_EQ(menge->ArtikelLabel->text(), s("Schraube"));
            EXPECT_TRUE(menge->AbgangCheck->isChecked());
            menge->MengeEd->setValue(3);
            if (const QByteArray path = qgetenv("MORVANE_SCREENSHOT_QUANTITY"); !path.isEmpty())
                menge->grab().save(QString::fromLocal8Bit(path));
            accept(w);
        })
        .then([](QWidget *w) {
            // OK without a customer is refused; the window stays.
            accept(w);
        })
        .then([](QWidget *w) { pressButton(w, QMessageBox::Ok); })
        .then([](QWidget *w) {
            auto *kunde = as<ui::TKundeUbernehmenForm>(w);
            kunde->KundeEd->setEditText(s("Meier; Anna"));
            accept(w);
        })
        .then([](QWidget *w) {
            auto *serial = as<ui::TValuePromptForm>(w);
            EXPECT_EQ(serial->objectName(), s("Seriennummerform"));
            EXPECT_EQ(serial->Edit1->count(), 2);
            // Index 1 picks S2 of the two serial numbers offered, so S1 stays on the article.
            serial->Edit1->setCurrentIndex(1);
            if (const QByteArray path = qgetenv("MORVANE_SCREENSHOT_SERIAL"); !path.isEmpty())
                serial->grab().save(QString::fromLocal8Bit(path));
            accept(w);
        });
    driver.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(driver.finished()) << driver.seen.join(u',').toStdString();
    EXPECT_EQ(driver.seen, QStringList({s("MengeForm"), s("KundeUbernehmenForm"), s("QMessageBox"),
                                        s("KundeUbernehmenForm"), s("Seriennummerform")}));

    // 10 minus the 3 entered in the quantity window, not the 1 in MengeEd.
    EXPECT_EQ(stock(0), quantity("7,00"));
    EXPECT_EQ(form->workspace().articles[0].field(Seriennummern), s("S1"));
    const auto journal = fixture.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JAmount]), quantity("3,00"));
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JCustomer]), s("Meier; Anna"));
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JSerialNo]), s("S2"));
    // The "reset to 1" switch puts MengeEd back to 1 and the direction back to issue after the
    // booking.
    EXPECT_EQ(MengeEd->value(), 1.0) << "reset after the booking";
    EXPECT_TRUE(form->findChild<QRadioButton *>(s("AbgangCheck"))->isChecked());
}

TEST_F(BookingWindow, CustomerTakenOverFromTheTableWithItsCostCentre)
{
    // Records have 15 fields. The first record has only field 0 set. The second has fields 1 and 2
    // set, plus field 14, the value the cost-centre window is expected to offer.
    QStringList first(15);
    first[0] = s("Muster GmbH");
    ASSERT_EQ(form->addressActions()->customers().saveRecord(std::nullopt, first), addresses::RecordResult::Saved);
    QStringList record(15);
    record[1] = s("Meier");
    record[2] = s("Anna");
    record[14] = s("K7");
    ASSERT_EQ(form->addressActions()->customers().saveRecord(std::nullopt, record), addresses::RecordResult::Saved);
    switchOn("Kunde beim Abbuchen eingeben");
    switchOn("Kostenstelle beim Abbuchen eingeben");
    select(1);
    MengeEd->setValue(1);

    DialogDriver driver;
    driver
        .then([](QWidget *w) {
            auto *kunde = as<ui::TKundeUbernehmenForm>(w);
            // While the take-over-only box is checked, the customer field is read-only.
            kunde->NurUbernehmenCheck->setChecked(true);
            EXPECT_TRUE(kunde->KundeEd->lineEdit()->isReadOnly()) << "typing is ignored";
            kunde->NurUbernehmenCheck->setChecked(false);
            // Last, then previous, lands on the first of the two records. Taking it over joins its
            // fields with "; " and leaves the two empty parts in place.
            kunde->findChild<QPushButton *>(s("LetzterBtn"))->click();
            kunde->findChild<QPushButton *>(s("VorherigerBtn"))->click();
            kunde->UbernehmenBtnClick();
            EXPECT_EQ(kunde->KundeEd->currentText(), s("Muster GmbH; ; "));
            kunde->findChild<QPushButton *>(s("NaechsterBtn"))->click();
            kunde->UbernehmenBtnClick();
            EXPECT_EQ(kunde->KundeEd->currentText(), s("Meier; Anna"));
            if (const QByteArray path = qgetenv("MORVANE_SCREENSHOT_CUSTOMER"); !path.isEmpty())
                kunde->grab().save(QString::fromLocal8Bit(path));
            accept(w);
        })
        .then([](QWidget *w) {
            auto *cost = as<ui::TValuePromptForm>(w);
            EXPECT_EQ(cost->objectName(), s("KostenstelleForm"));
            // The cost-centre window arrives already filled from the customer taken over in the
            // step before.
            EXPECT_EQ(cost->Edit1->currentText(), s("K7"));
            accept(w);
        });
    driver.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(driver.finished()) << driver.seen.join(u',').toStdString();
    const auto journal = fixture.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JCustomer]), s("Meier; Anna"));
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JCostcenter]), s("K7"));
}

TEST_F(BookingWindow, ClosingAPromptWindowBooksNothing)
{
    switchOn("Kunde beim Zubuchen eingeben");
    switchOn("Preis beim Zubuchen eingeben");
    form->findChild<QRadioButton *>(s("ZugangCheck"))->setChecked(true);
    select(1);
    const auto before = fixture.bytes();
    DialogDriver driver;
    // The customer window is accepted empty (customer not mandatory here); the price window that
    // follows is closed.
    driver.then([](QWidget *w) { accept(w); }).then([](QWidget *w) {
        EXPECT_EQ(w->objectName(), s("PreisEingebenForm"));
        reject(w);
    });
    driver.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(driver.finished()) << driver.seen.join(u',').toStdString();
    EXPECT_EQ(fixture.bytes(), before);
    // Still the text "5" the fixture saved; a booking would have rewritten it as "5,00".
    EXPECT_EQ(stock(1), s("5"));
}

TEST_F(BookingWindow, OrderOfThePromptsIsKeptWithTheArticleFile)
{
    DialogDriver driver;
    driver.then([](QWidget *w) {
        auto *order = as<ui::TAbfrageReihenForm>(w);
        // Column 1 holds each position's prompt number and is hidden from the user.
        ASSERT_EQ(order->ListView1->topLevelItemCount(), booking::kPromptPositions);
        EXPECT_TRUE(order->ListView1->isColumnHidden(1));
        order->NachObenBtnClick();  // at the first row: nothing
        // Row 10 is the last of the 11 positions, which is why moving it down changes nothing.
        order->ListView1->setCurrentItem(order->ListView1->topLevelItem(10));
        order->NachUntenBtnClick();  // at the last row: nothing
        order->NachObenBtnClick();
        order->NachObenBtnClick();
        // Two moves up bring prompt 11 to index 8; the current item follows it, giving the order
        // checked below.
        EXPECT_EQ(order->ListView1->currentItem()->text(1), s("11"));
        accept(w);
    });
    driver.run([&] { item("Reihenfolge der Abfragen festlegen...")->trigger(); });
    EXPECT_TRUE(driver.finished());
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10};
    test::TempWorkspace other;
    other.ws->folders.progpath = fixture.data.path() + u'/';
    ASSERT_EQ(OpenFile(*other.ws), ReadResult::Read);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(other.ws->articleSettings.abfragen[i], expected[i]) << i;

    // The reset applies without a window and writes the default order back to the article file.
    item("Reihenfolge der Abfragen auf Voreinstellung setzen...")->trigger();
    ASSERT_EQ(OpenFile(*other.ws), ReadResult::Read);
    EXPECT_EQ(other.ws->articleSettings.abfragen, ArticleFileSettings::defaultPromptOrder());
    EXPECT_FALSE(QFile::exists(fixture.data.filePath(s("lagerschreibe.dat"))));
}

TEST_F(BookingWindow, UndoBooksTheOppositeOfTheLastRecord)
{
    select(0);
    MengeEd->setValue(4);
    // No driver: the plain issue of 4 opens no window, and 10 - 4 leaves 6.
    BuchenBtn->click();
    ASSERT_EQ(stock(0), quantity("6,00"));
    // Another row is selected before the undo, to show that the undo books the article of the last
    // record and not the selected one.
    select(1);

    DialogDriver driver;
    driver.then([](QWidget *w) { pressButton(w, QMessageBox::Yes); });
    driver.run([&] { form->findChild<QPushButton *>(s("UndoBtn"))->click(); });
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(stock(0), quantity("10,00"));
    auto journal = fixture.journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(booking::rightTrimmed(journal[1][booking::JKind]), s("+"));

    // The journal window's undo of a chosen record.
    const booking::BookingOutcome outcome = actions->undoBooking(journal[0]);
    EXPECT_EQ(outcome.result, booking::BookingResult::Booked);
    EXPECT_EQ(stock(0), quantity("14,00"));
    EXPECT_EQ(form->articleView()->selectionModel()->selectedRows().value(0).row(), 0);
}

TEST_F(BookingWindow, WholePiecesRoundAfterAskingAndCancelSwitchesOff)
{
    // Mutter gets a fractional stock, so switching to whole pieces has something to round.
    form->workspace().articles[1].setField(Menge, quantity("2,5"));
    ASSERT_EQ(SaveFile(form->workspace()), SaveResult::Saved);

    DialogDriver cancel;
    cancel.then([](QWidget *w) { pressButton(w, QMessageBox::Cancel); });
    // Checking the item asks first; Cancel unchecks it again and leaves the spin box at two
    // decimals.
    cancel.run([&] { item("Mengeneingabe nur in ganzen Stück möglich")->setChecked(true); });
    EXPECT_TRUE(cancel.finished());
    EXPECT_FALSE(item("Mengeneingabe nur in ganzen Stück möglich")->isChecked());
    EXPECT_EQ(MengeEd->decimals(), 2);

    DialogDriver ok;
    ok.then([](QWidget *w) { pressButton(w, QMessageBox::Ok); });
    ok.run([&] { switchOn("Mengeneingabe nur in ganzen Stück möglich"); });
    EXPECT_TRUE(ok.finished());
    // 2,5 is stored as "2", and Schraube's 10 is written without decimals as well.
    EXPECT_EQ(stock(1), s("2"));
    EXPECT_EQ(stock(0), s("10"));
    EXPECT_EQ(MengeEd->decimals(), 0);

    // The mode survives a restart without asking or writing anything.
    form->close();
    const auto before = fixture.bytes();
    DialogDriver none;
    // Replacing form destroys the first window, so actions and MengeEd are fetched again from the
    // new one.
    none.run([&] { form = fixture.start(); });
    EXPECT_TRUE(none.finished()) << none.seen.join(u',').toStdString();
    actions = form->bookingActions();
    MengeEd = form->findChild<QDoubleSpinBox *>(s("MengeEd"));
    EXPECT_TRUE(item("Mengeneingabe nur in ganzen Stück möglich")->isChecked());
    EXPECT_EQ(MengeEd->decimals(), 0);
    EXPECT_EQ(fixture.bytes(), before);
    item("Mengeneingabe nur in ganzen Stück möglich")->setChecked(false);
    EXPECT_EQ(MengeEd->decimals(), 2);
    EXPECT_EQ(stock(1), s("2")) << "switching off keeps the values";
    form->close();
    // The QActions in touched belonged to the destroyed first window, and the destructor must not
    // reach them.
    touched.clear();
}

TEST_F(BookingWindow, FocusGoesBackToTheScanField)
{
    switchOn("Alle Funktionen anzeigen");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *scan = form->findChild<QLineEdit *>(s("ArtNrEd"));
    // Enter in the quantity field returns focus to the scan field at once.
    MengeEd->setFocus();
    QTest::keyClick(MengeEd, Qt::Key_Return);
    EXPECT_TRUE(scan->hasFocus()) << "at once after Enter";

    QRadioButton *receipt = form->findChild<QRadioButton *>(s("ZugangCheck"));
    // Choosing a direction keeps focus on the radio button at first; it goes back to the scan
    // field only later.
    receipt->setFocus();
    QTest::mouseClick(receipt, Qt::LeftButton);
    ASSERT_TRUE(receipt->isChecked());
    EXPECT_FALSE(scan->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return scan->hasFocus(); }, 2500)) << "a second after the direction";
}

TEST_F(BookingWindow, AllFunctionsShowWhatIsDeliveredHiddenButNotWhatRightsHide)
{
    QWidget *panel = form->findChild<QWidget *>(s("BookingPanel"));
    QAction *hiddenItem = item("Packliste drucken...");
    QAction *functions = form->findChild<QAction *>(s("Funktionen1Action"));
    QAction *calculations = form->findChild<QAction *>(s("Berechnungen1Action"));
    // The booking panel is hidden as delivered and shows only through "Alle Funktionen anzeigen".
    ASSERT_FALSE(panel->isVisible());

    switchOn("Alle Funktionen anzeigen");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(BuchenBtn->isVisible());
    EXPECT_TRUE(hiddenItem->isVisible());
    EXPECT_TRUE(calculations->isVisible());
    EXPECT_TRUE(item("Reihenfolge der Abfragen festlegen...")->isVisible());
    if (const QByteArray path = qgetenv("MORVANE_SCREENSHOT_ALL"); !path.isEmpty()) {
        form->resize(1280, 700);
        QApplication::processEvents();
        form->grab().save(QString::fromLocal8Bit(path));
    }

    // Taking the right away hides the Funktionen menu. Toggling "Alle Funktionen anzeigen" off and
    // on must not bring it back.
    form->workspace().options.adminSwitch[settings::RightFunktionenMenu] = false;
    form->userActions()->GrayOutFunctions();
    EXPECT_FALSE(functions->isVisible());
    item("Alle Funktionen anzeigen")->setChecked(false);
    item("Alle Funktionen anzeigen")->setChecked(true);
    EXPECT_FALSE(functions->isVisible()) << "hidden by the rights stays hidden";

    item("Alle Funktionen anzeigen")->setChecked(false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(hiddenItem->isVisible());
    EXPECT_FALSE(calculations->isVisible());
    // Items that are visible as delivered stay visible when the switch goes off.
    EXPECT_TRUE(item("Kundenverwaltung...")->isVisible());
    form->workspace().options.adminSwitch[settings::RightFunktionenMenu] = true;
    form->userActions()->GrayOutFunctions();
    EXPECT_TRUE(functions->isVisible());
}

TEST_F(BookingWindow, ArticleChosenBeforeTheQuantityDialogIsBookedAfterTheListWasReRead)
{
    switchOn("Menge nach dem Scannen des Barcodes eingeben");
    select(1);
    MengeEd->setValue(1);
    DialogDriver driver;
    // The step waits inside its own event loop while the driver's timer keeps firing; busy_ is
    // what stops that timer from answering this dialog a second time.
    driver.then([&](QWidget *w) {
        // Another workstation puts an article in front while the dialog is
        // open; the dialog stays until this window has re-read the list.
        test::TempWorkspace other;
        other.ws->folders.progpath = fixture.data.path() + u'/';
        other.ws->format = form->workspace().format;
        ASSERT_EQ(OpenFile(*other.ws), ReadResult::Read);
        other.ws->articles.insert(other.ws->articles.begin(),
                                  test::makeArticle(s("Anker"), {{ArtikelNr, s("1")}, {Menge, s("3")}}));
        ASSERT_EQ(SaveFile(*other.ws), SaveResult::Saved);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->workspace().articles.size() == 3; }, 10000));
        accept(w);
    });
    driver.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(driver.finished()) << driver.seen.join(u',').toStdString();

    // Anker was inserted in front, Schraube is untouched, and Mutter, now at row 2, was issued: 5
    // - 1 = 4.
    const ArticleList disk = fixture.onDisk(form->workspace().format);
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[0].field(Menge), s("3"));
    EXPECT_EQ(disk[1].name, s("Schraube"));
    EXPECT_EQ(disk[1].field(Menge), s("10"));
    EXPECT_EQ(disk[2].name, s("Mutter"));
    EXPECT_EQ(disk[2].field(Menge), quantity("4,00"));
    const auto journal = fixture.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JArticle]), s("Mutter"));
    // The selection moved with Mutter to its new row.
    EXPECT_EQ(form->articleView()->selectionModel()->selectedRows().value(0).row(), 2);
}

TEST_F(BookingWindow, AnIssuePrintsItsLabelAndOpensTheOrderMail)
{
    switchOn("Beim Abbuchen automatisch Barcode Etikett drucken");
    switchOn("Beim Unterschreiten der Mindestmenge Bestell Email aufrufen");
    switchOn("Keine Warnung beim Unterschreiten der Mindestmenge");
    ASSERT_TRUE(actions->printLabel) << "the main window prints the label after an issue";
    QStringList labels;
    // The main window's callbacks are replaced by recorders, so no label is printed and no mail
    // program starts. The protocol checks below show that the callbacks were used, not skipped.
    actions->printLabel = [&](const Article &article, bool showSettings) {
        labels << article.name + (showSettings ? s(" mit Fenster") : QString());
    };
    ASSERT_TRUE(actions->orderMail) << "the main window opens the order mail below the minimum";
    QStringList ordered;
    actions->orderMail = [&](const ArticleIdentity &article) { ordered << article.name; };
    select(1);
    MengeEd->setValue(6);  // 5 in stock: below the minimum of 0
    DialogDriver none;
    // No warning window because of the switch, even though the stock goes below the minimum.
    none.run([&] { BuchenBtn->click(); });
    EXPECT_TRUE(none.finished()) << none.seen.join(u',').toStdString();
    EXPECT_EQ(labels, QStringList{s("Mutter")});
    const QString protocol = form->findChild<QPlainTextEdit *>(s("ProtokollMemo"))->toPlainText();
    EXPECT_FALSE(protocol.contains(s("Kein automatischer Etikettendruck"))) << protocol.toStdString();
    EXPECT_EQ(ordered, QStringList{s("Mutter")});
    EXPECT_FALSE(protocol.contains(s("Keine automatische Bestell Email"))) << protocol.toStdString();

    switchOn("Zeige Barcode Konfigurationsfenster beim automatischen Barcode Drucken");
    MengeEd->setValue(1);
    none.run([&] { BuchenBtn->click(); });
    // With the configuration-window switch on, the callback receives showSettings as true.
    EXPECT_EQ(labels.value(1), s("Mutter mit Fenster"));
}

TEST_F(BookingWindow, ArticleDialogBookingButtonSavesAndBooksTheEditedArticle)
{
    select(1);
    MengeEd->setValue(2);
    form->findChild<QRadioButton *>(s("ZugangCheck"))->setChecked(true);
    DialogDriver driver;
    driver.then([](QWidget *w) {
        auto *dialog = as<ui::TNeuerArtikelForm>(w);
        // The booking button is shown only when the article dialog is opened from the booking
        // window.
        ASSERT_TRUE(dialog->BuchenBtn->isVisible());
        dialog->findChild<QLineEdit *>(s("Edit1"))->setText(s("Mutter M8"));
        // Clicked through the queue, so the step returns before the dialog's own handling runs.
        QMetaObject::invokeMethod(dialog->BuchenBtn, "click", Qt::QueuedConnection);
    });
    driver.run([&] { form->findChild<QPushButton *>(s("EditArtikelBtn"))->click(); });
    EXPECT_TRUE(driver.finished()) << driver.seen.join(u',').toStdString();

    const ArticleList disk = fixture.onDisk(form->workspace().format);
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[1].name, s("Mutter M8"));
    // The renamed article is saved, and then receives 2 in the receipt direction: 5 + 2 = 7.
    EXPECT_EQ(disk[1].field(Menge), quantity("7,00"));
    EXPECT_EQ(disk[0].field(Menge), s("10"));
    const auto journal = fixture.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(booking::rightTrimmed(journal[0][booking::JArticle]), s("Mutter M8"));
}

TEST_F(BookingWindow, MarkedArticleStaysMarkedWhenAnotherWorkstationChangesTheList)
{
    // Edits the list from a second workspace and saves it, then waits until the form has re-read
    // the changed file. Asserting that the size changed makes the wait condition distinguishable
    // from the old list.
    auto change = [&](const std::function<void(ArticleList &)> &edit) {
        test::TempWorkspace other;
        other.ws->folders.progpath = fixture.data.path() + u'/';
        other.ws->format = form->workspace().format;
        ASSERT_EQ(OpenFile(*other.ws), ReadResult::Read);
        const std::size_t before = other.ws->articles.size();
        edit(other.ws->articles);
        ASSERT_EQ(SaveFile(*other.ws), SaveResult::Saved);
        const std::size_t after = other.ws->articles.size();
        ASSERT_NE(before, after);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->workspace().articles.size() == after; }, 10000));
    };
    auto marked = [&] { return form->articleView()->selectionModel()->selectedRows(); };
    select(1);
    change([](ArticleList &l) { l.insert(l.begin(), test::makeArticle(s("Anker"), {{ArtikelNr, s("1")}})); });
    ASSERT_EQ(marked().size(), 1);
    // Inserting Anker in front moved Mutter from row 1 to row 2, and the selection followed it.
    EXPECT_EQ(marked()[0].row(), 2);
    EXPECT_EQ(form->workspace().articles[2].name, s("Mutter"));

    // Gone: nothing is marked, so the button cannot book a neighbour by mistake.
    change([](ArticleList &l) { l.pop_back(); });
    EXPECT_TRUE(marked().isEmpty());
}

}  // namespace
