/*
 * Drives the till window and its modal dialogs and checks the grid, receipt files, receipt
 * numbers, journal and saved cash balance. The fixture replaces runDialog so each modal dialog is
 * answered by the next queued function, which first checks the dialog's class; an unexpected or
 * wrong dialog fails the test and is rejected. Printing is replaced by a recorder and the drawer
 * program by FakeLauncher, so nothing leaves the test. Tests queue answers in the order the till
 * shows its dialogs, then act, and several check afterwards that the queue is empty.
 */
#include "ui/sales/till_form.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "core/settings/options_store.h"
#include "ui/sales/till_dialogs.h"

#include "support/temp_workspace.h"
#include "config_home.h"
#include "typed_amounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using test::makeArticle;
using test::s;

namespace {

// Records the program and its arguments instead of starting anything, and always reports success.
struct FakeLauncher : app::ProcessLauncher {
    bool start(const QString &program, const QStringList &arguments) override
    {
        started << program;
        lastArguments = arguments;
        return true;
    }
    QStringList started;
    // Starts as a non-empty marker, so an empty list later shows start was called with no
    // arguments.
    QStringList lastArguments{s("unset")};
};

// Answers the till's modal dialogs by their class, in the order they come.
struct TillWindow : ::testing::Test {
    TillWindow()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Apfel"), {{articles::ArtikelNr, s("A1")}, {articles::Menge, s("10")},
                                                  {articles::VkPreis, s("9,99")}, {articles::MwstSatz, s("19")}})};
        EXPECT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
        hooks.session = &session;
        form = std::make_unique<TKasseForm>(ws(), hooks);
        // Every modal dialog is logged by object name and answered by the first queued answer,
        // which is used up.
        form->runDialog = [this](QDialog &dialog) {
            shownDialogs << dialog.objectName();
            if (answers.isEmpty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            return answers.takeFirst()(dialog);
        };
        // Printing only records the title and reports success.
        form->PrintBonForm()->print = [this](const QString &title, const printing::PageDrawing &) {
            printed << title;
            return true;
        };
        form->PrintBonForm()->launcher = &launcher;
    }
    app::Workspace &ws() { return *t.ws; }
    // Types the code into the scan box and ends it with the given key; the tests use both Return
    // and Space.
    void scan(const char *code, Qt::Key end = Qt::Key_Return)
    {
        QTest::keyClicks(form->scanBox(), s(code));
        QTest::keyClick(form->scanBox(), end);
    }
    void click(const char *name) { form->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    QTableWidget *grid() { return form->findChild<QTableWidget *>(QStringLiteral("KasseGrid")); }
    template <class D>
    void answer(std::function<int(D &)> f)
    {
        // Wraps f so it only runs on a dialog of class D; any other dialog is a failure and is
        // rejected so the till goes on.
        answers << [f](QDialog &dialog) {
            D *d = qobject_cast<D *>(&dialog);
            if (!d) {
                ADD_FAILURE() << "another dialog came: " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            return f(*d);
        };
    }
    // Paid and the change dialog's choice.
    void pay(double paid, int choice, QString *change = nullptr)
    {
        answer<TBezahlterBetragEd>([paid](TBezahlterBetragEd &d) {
            d.BetragEd->setValue(paid);
            return int(QDialog::Accepted);
        });
        answer<TWechselGeldForm>([choice, change](TWechselGeldForm &d) {
            if (change)
                *change = d.WechselgeldLabel->text();
            return choice;
        });
    }
    std::vector<booking::JournalRecord> journal() { return booking::readJournal(ws()); }
    double balanceOnDisk()
    {
        // Reloads the options from the data folder into the workspace, so the value is what was
        // saved, not only what the window holds.
        settings::OptionsStore::LoadOptions(ws());
        return ws().options.cashBalance;
    }

    // ConfigHome is declared first, so it is built before and destroyed after the workspace and
    // the window.
    test::ConfigHome config;
    test::TempWorkspace t;
    settings::Session session;
    TKasseForm::Hooks hooks;
    std::unique_ptr<TKasseForm> form;
    QList<std::function<int(QDialog &)>> answers;
    QStringList shownDialogs;
    QStringList printed;
    FakeLauncher launcher;
};

TEST_F(TillWindow, ASaleWithDiscountIsPrintedSavedBookedAndCounted)
{
    scan("A1");
    // Lower case and Space still hit the same article: one row with quantity 2,00, and the box is
    // emptied after each scan.
    scan("a1", Qt::Key_Space);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->item(0, 0)->text(), s("2,00"));
    EXPECT_TRUE(form->scanBox()->text().isEmpty());

    // Discount 10 %: 2 × 9,99 = 19,98, less 1,998, gives 17,98.
    answer<TRabattForm>([](TRabattForm &d) {
        d.ProzentEd->setValue(10);
        return int(QDialog::Accepted);
    });
    click("RabattBtn");
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("SummeLabel"))->text(), s("Endbetrag: 17,98"));

    QString change;
    // 20 paid for 17,98 leaves 2,02 change.
    pay(20, TWechselGeldForm::PrintReceipt, &change);
    QString shown;
    // A drawer command is set, the receipt printed, then the box cleared; the launcher still got
    // the command, so it is read when printing.
    answer<TPrintBonForm>([&shown](TPrintBonForm &d) {
        shown = d.BonMemo->toPlainText();
        d.KommandoEd->setText(s("/usr/bin/kassenlade"));
        d.DruckenNaechsterBtnClick();
        d.KommandoEd->clear();
        return d.result();
    });
    // FertigBtn runs the chain of paid, change and receipt dialogs, using all three queued
    // answers.
    click("FertigBtn");
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(change, s("2,02"));
    EXPECT_TRUE(shown.contains(s("Gesamtbetrag 17,98 EUR"))) << shown.toStdString();
    EXPECT_EQ(printed, QStringList{ws().translator.message(250)});
    // The drawer program starts as it stands: no shell, no arguments.
    EXPECT_EQ(launcher.started, QStringList{s("/usr/bin/kassenlade")});
    EXPECT_TRUE(launcher.lastArguments.isEmpty());
    EXPECT_EQ(grid()->rowCount(), 0);  // the next customer

    const auto records = journal();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][booking::JKind], s("V"));
    EXPECT_EQ(records[0][booking::JPrice], s("17,98"));
    EXPECT_EQ(records[0][booking::JPayment], s("Bar"));
    // The file holds the receipt as it was shown.
    EXPECT_EQ(test::readAll(t.path(s("Rechnungen/1.txt"))),
              QByteArray(shown.replace(u'\n', s("\r\n")).toLatin1() + "\r\n"));
    // Receipt 1 was used, so the next number is 2.
    EXPECT_EQ(sales::ReceiptNumbers::read(t.path(s("regnr.dat"))), 2u);
    // The cash sale adds 17,98 to a balance that started at 0.
    EXPECT_DOUBLE_EQ(balanceOnDisk(), 17.98);
    ASSERT_EQ(articles::OpenFile(ws()), articles::ReadResult::Read);
    // The discount changed the sale only, not the stored price.
    EXPECT_EQ(ws().articles[0].field(articles::VkPreis), s("9,99"));
}

TEST_F(TillWindow, OkBooksWithoutAReceiptAndTheCloseBoxBooksNothing)
{
    scan("A1");
    pay(9.99, TWechselGeldForm::PrintReceipt);
    answer<TPrintBonForm>([](TPrintBonForm &) { return int(QDialog::Rejected); });  // the close box
    click("FertigBtn");
    // Closing the receipt dialog undoes the whole sale: nothing booked, no number file, and the
    // row remains.
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(QFile::exists(t.path(s("regnr.dat"))));
    EXPECT_EQ(grid()->rowCount(), 1);

    // A card payment: booked, numbered, but no receipt and no cash.
    answer<TBezahlterBetragEd>([](TBezahlterBetragEd &d) {
        // Payment kind 1 is the card, booked as EC Karte.
        d.ZahlungsartCombo->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    answer<TWechselGeldForm>([](TWechselGeldForm &) { return int(TWechselGeldForm::WithoutReceipt); });
    click("FertigBtn");
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    const auto records = journal();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][booking::JPayment], s("EC Karte"));
    EXPECT_FALSE(QFile::exists(t.path(s("Rechnungen/1.txt"))));
    // The card sale still took receipt number 1.
    EXPECT_EQ(sales::ReceiptNumbers::read(t.path(s("regnr.dat"))), 2u);
    // No cash came in, so the balance stays 0.
    EXPECT_DOUBLE_EQ(balanceOnDisk(), 0);
}

TEST_F(TillWindow, AnEmptySaleOrACancelledPaymentBooksNothing)
{
    // An empty sale shows only the scripted message.
    t.prompter.expectInform(75);
    click("FertigBtn");
    scan("A1");
    // Rejecting the paid dialog stops the sale; so does Cancel in the change dialog below.
    answer<TBezahlterBetragEd>([](TBezahlterBetragEd &) { return int(QDialog::Rejected); });
    click("FertigBtn");
    pay(9.99, TWechselGeldForm::Cancel);
    click("FertigBtn");
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(form->sale().rows().size(), 1u);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(QFile::exists(t.path(s("regnr.dat"))));
}

TEST_F(TillWindow, PriceChangeAndQuantityButtonWorkOnTheSelectedRow)
{
    scan("A1");
    answer<TPreisaendernForm>([](TPreisaendernForm &d) {
        // The price dialog opens with the sum 9,99 for quantity 1.
        EXPECT_EQ(d.SummeEd->text(), s("9,99"));
        QTest::keyClicks(d.MengeEd, s("2"));  // "12"
        EXPECT_EQ(d.SummeEd->text(), s("119,88"));
        d.SummeEd->clear();
        // A new sum of 60 sets the unit price to 60 / 12 = 5.
        QTest::keyClicks(d.SummeEd, s("60"));
        EXPECT_EQ(d.PreisEd->text(), s("5"));
        return int(QDialog::Accepted);
    });
    form->Preisaendern1Click();
    const sales::TillRow &row = form->sale().rows()[0];
    EXPECT_EQ(row.quantity, test::dec("12"));
    EXPECT_EQ(row.unitPrice, test::dec("5"));

    // A sum for quantity 0 has no price: refused and said so.
    answer<TPreisaendernForm>([](TPreisaendernForm &d) {
        // setText puts the quantity 0 in at once; the sum is then typed key by key.
        d.MengeEd->setText(s("0"));
        d.SummeEd->clear();
        QTest::keyClicks(d.SummeEd, s("7"));
        return int(QDialog::Accepted);
    });
    t.prompter.expectInform(0);
    form->Preisaendern1Click();
    // The refused sum left the price at 5.
    EXPECT_EQ(form->sale().rows()[0].unitPrice, test::dec("5"));

    // Cancel mode takes the quantity box's amount off the selected row, here 12 down to 11,00.
    form->findChild<QRadioButton *>(QStringLiteral("StornoRadio"))->setChecked(true);
    click("MengeBtn");
    EXPECT_EQ(grid()->item(0, 0)->text(), s("11,00"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(TillWindow, AnUnknownCodeOffersANewArticleOnlyWithTheRight)
{
    QStringList offered;
    form->hooks().newArticle = [&](const QString &code) {
        offered << code;
        // The dialog saves the article; the list is re-read sorted.
        ws().articles.insert(ws().articles.begin(),
                             makeArticle(s("Neu"), {{articles::Barcode, code}, {articles::VkPreis, s("3")}}));
    };
    // Without the add right an unknown code only shows the scripted message and never calls the
    // hook.
    session.aktusercheck[settings::RightHinzufuegen] = false;
    t.prompter.expectInform(0);
    scan("400123");
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(form->sale().isEmpty());

    session.aktusercheck[settings::RightHinzufuegen] = true;
    // With the right the hook gets the scanned code, and the new article lands in the sale.
    scan("400123");
    EXPECT_EQ(offered, QStringList{s("400123")});
    ASSERT_EQ(form->sale().rows().size(), 1u);
    EXPECT_EQ(form->sale().rows()[0].name, s("Neu"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(TillWindow, ReceiptSettingsWriteTheNumberOnlyWhenChanged)
{
    // The number file starts at 7.
    ASSERT_TRUE(sales::ReceiptNumbers::write(t.path(s("regnr.dat")), 7));
    answer<TKassenbonForm>([this](TKassenbonForm &d) {
        EXPECT_EQ(d.NummerEd->value(), 7);
        // Another till sells meanwhile.
        sales::ReceiptNumbers::take(ws(), 1);
        d.WaehrungEd->setText(s("CHF"));
        return int(QDialog::Accepted);
    });
    form->KassenbonEinstellungen1Click();
    // The dialog's number was left at 7, so the file keeps the other till's 8 while the currency
    // is saved.
    EXPECT_EQ(sales::ReceiptNumbers::read(t.path(s("regnr.dat"))), 8u);
    settings::OptionsStore::LoadOptions(ws());
    EXPECT_EQ(ws().options.currency, s("CHF"));

    answer<TKassenbonForm>([](TKassenbonForm &d) {
        // A changed number is written as entered.
        d.NummerEd->setValue(100);
        return int(QDialog::Accepted);
    });
    form->KassenbonEinstellungen1Click();
    EXPECT_EQ(sales::ReceiptNumbers::read(t.path(s("regnr.dat"))), 100u);
}

TEST_F(TillWindow, OpeningAsksTheCashBalanceAndKeepsTheListButNotTheDiscount)
{
    scan("A1");
    // const_cast reaches the sale to set a discount without the dialog.
    ASSERT_TRUE(const_cast<sales::TillSale &>(form->sale()).setDiscountPercent(test::dec("10")));
    answer<TKassenbestandForm>([](TKassenbestandForm &d) {
        d.KassenbestandEd->setValue(150.5);
        return int(QDialog::Accepted);
    });
    // openTill shows the cash balance dialog and saves 150,5; it keeps the scanned row but resets
    // the discount.
    form->openTill();
    EXPECT_TRUE(form->isVisible());
    EXPECT_DOUBLE_EQ(balanceOnDisk(), 150.5);
    EXPECT_EQ(form->sale().rows().size(), 1u);
    EXPECT_TRUE(form->sale().discountPercent().isZero());

    // A search result clicked goes into the scan box.
    form->tillInput(s("A1"));
    EXPECT_EQ(form->scanBox()->text(), s("A1"));
}

// The dialogs are built per use, after the program chose its separator:
// both "12,50" and "12.50" are 12,5 there and shown as "12,50".
TEST_F(TillWindow, AmountBoxesTakeCommaAndPoint)
{
    QStringList seen;
    // Runs the shared comma and point check on a box and records where, so the order of the four
    // boxes is checked at the end.
    const auto typeBoth = [&seen](QDoubleSpinBox *box, const char *where) {
        test::expectCommaAndPointTaken(box, where);
        seen << s(where);
    };
    answer<TKassenbestandForm>([&](TKassenbestandForm &d) {
        typeBoth(d.KassenbestandEd, "cash balance");
        return int(QDialog::Accepted);
    });
    form->openTill();
    typeBoth(form->findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd")), "quantity");
    answer<TRabattForm>([&](TRabattForm &d) {
        typeBoth(d.BetragEd, "discount");
        // Rejected, so no discount is applied.
        return int(QDialog::Rejected);
    });
    click("RabattBtn");
    form->findChild<QDoubleSpinBox *>(QStringLiteral("MengeEd"))->setValue(2);
    // The paid dialog only comes for a non-empty sale, so one article is scanned first.
    scan("A1");
    answer<TBezahlterBetragEd>([&](TBezahlterBetragEd &d) {
        typeBoth(d.BetragEd, "paid");
        return int(QDialog::Rejected);
    });
    click("FertigBtn");
    EXPECT_EQ(seen, QStringList({s("cash balance"), s("quantity"), s("discount"), s("paid")}));
}

}  // namespace
