#include "core/app/process_launcher.h"
#include "core/articles/article_io.h"
#include "core/purchasing/order_document.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/purchasing/order_document_actions.h"

#include "support/temp_workspace.h"

#include <QAction>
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
    {
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        ws.articles = {test::makeArticle(s("Mutter"), {{ArtikelNr, s("M-1")}, {Menge, s("4")}, {Mindestbestand, s("10")},
                                                       {LieferantenEmail, s("lief@example.org")}})};
        ASSERT_EQ(SaveFile(ws), SaveResult::Saved);
    }
    ui::TMainForm form(app::CommandLine::parse({s("-setpath"), data.path()}));
    form.show();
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
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    closer.start(10);
    item->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(s("Word Vorlage"))) << boxes[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(form.workspace().articles[0].field(BestellteMenge), QString());

    QTemporaryDir templates;
    const QString chosen = templates.filePath(s("vorlage.docx"));
    test::writeAll(chosen, purchasing::defaultDocumentTemplate(purchasing::DocumentKind::Docx));
    ASSERT_TRUE(purchasing::storeTemplateChoice(form.workspace(), chosen));
    item->trigger();
    closer.stop();
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(s(".docx")));
    const auto text = purchasing::documentText(test::readAll(opened[0]), purchasing::DocumentKind::Docx);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(s("Mutter")));
    EXPECT_EQ(form.workspace().articles[0].field(BestellteMenge), s("6,00"));
}

}  // namespace
