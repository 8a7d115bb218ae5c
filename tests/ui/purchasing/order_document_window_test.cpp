/*
 * Runs order documents end to end through the main window. A data folder is saved with one
 * article, "Mutter", below its minimum stock (4 of 10) and carrying a supplier e-mail; the main
 * form opens that folder, and the order action's launcher is swapped for one that only records the
 * file it would open. Without a chosen template, the order action shows one message and neither
 * writes nor books anything; with a chosen template, it fills a new document, books the missing
 * quantity and opens the file. The second test drives the template chooser window: OK stores the
 * choice, Cancel keeps the old one, and the shipped template, once written, is never overwritten,
 * neither by choosing it again nor by an order.
 */
#include "core/app/process_launcher.h"
#include "core/articles/article_io.h"
#include "core/purchasing/order_document.h"
#include "core/purchasing/order_document_template.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/purchasing/order_document_actions.h"
#include "ui/purchasing/order_document_form.h"

#include "support/temp_workspace.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::s;

namespace {

// Stands in for starting an outside program: it records the arguments, which are the document to
// open, and always reports success.
struct RecordingLauncher final : app::ProcessLauncher {
    QStringList *started;
    explicit RecordingLauncher(QStringList *list) : started(list) {}
    bool start(const QString &, const QStringList &arguments) override
    {
        *started << arguments;
        return true;
    }
};

TEST(OrderDocumentWindow, NoTemplateIsRefusedAChosenOneIsFilledBookedAndOpened)
{
    QTemporaryDir data;
    ASSERT_TRUE(test::saveDataFolder(data.path(), [](app::Workspace &ws) {
        ws.articles = {test::makeArticle(s("Mutter"), {{ArtikelNr, s("M-1")}, {Menge, s("4")}, {Mindestbestand, s("10")},
                                                       {LieferantenEmail, s("lief@example.org")}})};
    }));
    // The form opens the saved folder given with "-setpath".
    ui::TMainForm form(app::CommandLine::parse({s("-setpath"), data.path()}));
    form.show();
    // A " - " in the window title is taken as the sign that the article file is loaded; the wait
    // gives up after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowTitle().contains(u" - "); }, 10000));
    auto *actions = form.findChild<ui::OrderDocumentActions *>();
    ASSERT_NE(actions, nullptr);
    QStringList opened;
    actions->launcher = std::make_unique<RecordingLauncher>(&opened);
    QAction *item =
        form.findChild<QAction *>(ui::menuItemName(s("Bestellung mit allen Artikeln dieses Lieferanten...")));
    ASSERT_NE(item, nullptr);
    form.articleView()->selectRow(0);

    // Message 232 first: nothing is written or booked.
    QStringList boxes;
    // The timer accepts any message box that becomes modal every 10 ms and keeps its text, so
    // trigger() returns instead of waiting on a box.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    closer.start(10);
    item->trigger();
    // Without a template, exactly one message comes up and it names the Word template.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(s("Word Vorlage"))) << boxes[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // The ordered quantity stays empty, so nothing was booked.
    EXPECT_EQ(form.workspace().articles[0].field(BestellteMenge), QString());

    QTemporaryDir templates;
    const QString chosen = templates.filePath(s("vorlage.docx"));
    // The default DOCX template is written to a path of the test's own and stored as the choice,
    // so the next order uses it.
    test::writeAll(chosen, purchasing::defaultDocumentTemplate(purchasing::DocumentKind::Docx));
    ASSERT_TRUE(purchasing::storeTemplateChoice(form.workspace(), chosen));
    item->trigger();
    closer.stop();
    // With a template in place, the order action shows no further message.
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(s(".docx")));
    const auto text = purchasing::documentText(test::readAll(opened[0]), purchasing::DocumentKind::Docx);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(s("Mutter")));
    // The booked quantity is minimum minus stock, 10 − 4 = 6, written with two decimals and a
    // comma.
    EXPECT_EQ(form.workspace().articles[0].field(BestellteMenge), s("6,00"));
}

// "Word Vorlage auswählen...": OK keeps the choice, Cancel keeps the old
// one; the shipped template is written once beside the orders and a
// user's own changes to it are never written over, nor by an order.
TEST(OrderDocumentWindow, TemplateWindowKeepsTheChoiceAndOffersTheShippedTemplate)
{
    QTemporaryDir data;
    ASSERT_TRUE(test::saveDataFolder(data.path(), [](app::Workspace &ws) {
        ws.articles = {test::makeArticle(s("Mutter"), {{ArtikelNr, s("M-1")}, {Menge, s("4")}, {Mindestbestand, s("10")},
                                                       {LieferantenEmail, s("lief@example.org")}})};
    }));
    ui::TMainForm form(app::CommandLine::parse({s("-setpath"), data.path()}));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowTitle().contains(u" - "); }, 10000));
    app::Workspace &ws = form.workspace();
    auto *actions = form.findChild<ui::OrderDocumentActions *>();
    ASSERT_NE(actions, nullptr);
    QStringList opened;
    actions->launcher = std::make_unique<RecordingLauncher>(&opened);
    // The template window already exists as a child of the main form; the menu item only shows it.
    auto *window = form.findChild<ui::TWordVorlageForm *>();
    ASSERT_NE(window, nullptr);
    QAction *choose = form.findChild<QAction *>(ui::menuItemName(s("Word Vorlage auswählen...")));
    ASSERT_NE(choose, nullptr);

    // Every supplier placeholder is listed for the user.
    QString labels;
    // The placeholders are looked for in the text of all labels, whichever label holds them.
    for (const QLabel *l : window->findChildren<QLabel *>())
        labels += l->text() + u'\n';
    for (const char *p : {"%%COMPANY%%", "%%NAME%%", "%%ZIP%%", "%%EMAIL%%", "%%CUSTOMERNO%%", "%%ORDERTEXT%%"})
        EXPECT_TRUE(labels.contains(s(p))) << p;

    // Runs the window with `act` while it is open.
    auto run = [&](const std::function<void()> &act) {
        // The zero-delay timer fires once the window runs modally after trigger(), so act works on
        // the open window.
        QTimer::singleShot(0, window, act);
        choose->trigger();
    };
    QString shown;
    run([&] {
        shown = window->FilenameEdit1->text();
        // The shipped-ODT button writes the shipped template into the orders folder and puts its
        // path in the file name field; accepting stores that path.
        window->findChild<QPushButton *>(s("ShippedOdtBtn"))->click();
        window->accept();
    });
    const QString shipped = purchasing::loadTemplateChoice(ws);
    ASSERT_TRUE(shipped.endsWith(s("/Bestellungen/Vorlage.odt"))) << shipped.toStdString();
    const auto text = purchasing::documentText(test::readAll(shipped), purchasing::DocumentKind::Odt);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(s("%%ORDERTEXT%%")));

    // The user edits the shipped template; choosing it again keeps the edit.
    const auto edit = purchasing::fillDocumentTemplate(test::readAll(shipped), purchasing::DocumentKind::Odt,
                                                       {{s("%%MORE%%"), s("Auftrag")}});
    ASSERT_TRUE(edit);
    const QByteArray edited = *edit;
    test::writeAll(shipped, edited);
    // The window shows the stored choice. The path is then changed and the shipped button pressed
    // again, but the window is cancelled.
    run([&] {
        shown = window->FilenameEdit1->text();
        window->FilenameEdit1->setText(s("/anderswo/vorlage.odt"));
        window->findChild<QPushButton *>(s("ShippedOdtBtn"))->click();
        window->reject();
    });
    // The window opened with the stored path in its field.
    EXPECT_EQ(shown, shipped);
    EXPECT_EQ(purchasing::loadTemplateChoice(ws), shipped);
    // Pressing the shipped button again did not write over the edited file.
    EXPECT_EQ(test::readAll(shipped), edited);

    // An order fills a new file; the template stays as the user left it.
    form.articleView()->selectRow(0);
    form.findChild<QAction *>(ui::menuItemName(s("Bestellung mit allen Artikeln dieses Lieferanten...")))->trigger();
    ASSERT_EQ(opened.size(), 1);
    // The order is written to a new file beside the template, not into the template itself.
    EXPECT_NE(opened[0], shipped);
    EXPECT_EQ(test::readAll(shipped), edited);
    const auto order = purchasing::documentText(test::readAll(opened[0]), purchasing::DocumentKind::Odt);
    ASSERT_TRUE(order);
    // "Auftrag" in the order shows that the edited template was the one filled.
    EXPECT_TRUE(order->contains(s("Auftrag")));
    EXPECT_TRUE(order->contains(s("Mutter")));
    EXPECT_FALSE(order->contains(s("%%ORDERTEXT%%")));
}

}  // namespace
