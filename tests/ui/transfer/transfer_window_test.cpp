/*
 * Drives the main window's transfer menu items in GUI tests. Each Window fixture writes two
 * articles into a temporary data folder, opens the main form on it, and makes every file dialog of
 * TransferActions return `chosen`. Menu items are looked up by caption and triggered. A message
 * box or dialog that opens meanwhile is answered by a timer that polls for the active modal
 * widget. Checks compare the form's model and workspace with lager.dat read back through
 * ArticleFile::parse, or with the stored CSV, export and backup settings.
 */
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_table_model.h"
#include "ui/transfer/transfer_actions.h"
#include "ui/transfer/transfer_forms.h"

#include "support/temp_workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::readAll;
using test::s;

namespace {

// Members are destroyed in reverse order, so the form goes before the two temporary folders it
// uses are removed.
struct Window {
    Window()
    {
        // Per-user data and config go to a temporary folder, so settings one test stores are gone
        // with its fixture.
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", userHome.path().toUtf8());
        base::SystemClock clock;
        base::ScriptedPrompter prompter;
        const QString folder = data.path() + u'/';
        app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
        // The names hold a semicolon, quotes and a line break, and the quantity has a decimal
        // comma, so an export and reimport must quote and escape them to come back equal.
        ws.articles = {test::makeArticle(s("Äpfel; \"rot\""), {{ArtikelNr, s("1")}, {Menge, s("3,5")}, {Erstellungsdatum, s("01.12.2026")}}),
                       test::makeArticle(s("Birnen\nzwei Zeilen"), {{ArtikelNr, s("2")}, {Erstellungsdatum, s("02.12.2026")}})};
        EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        form->show();
        // The title gains " - " once the form has opened the folder; the wait gives up after 10
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        actions = form->findChild<ui::TransferActions *>(QStringLiteral("TransferActions"));
        // Tests set `chosen` before triggering an item; it is the path every file question gets.
        actions->chooseFile = [this](bool, const QString &, const QString &) { return chosen; };
    }
    ArticleList onDisk() const
    {
        // Reads the file the form saved, not its in-memory list.
        return ArticleFile::parse(readAll(file("lager.dat")), ArticleFileSettings()).articles;
    }
    QString file(const char *name) const { return data.filePath(QLatin1String(name)); }
    void trigger(const char *caption)
    {
        form->findChild<QAction *>(ui::menuItemName(QString::fromUtf8(caption)))->trigger();
    }

    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<ui::TMainForm> form;
    ui::TransferActions *actions = nullptr;
    QString chosen;
};

// Answers the next message box once it is up.
void answerMessageBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    // The timer must start before trigger(), which does not return while a modal box is up; the
    // timer's ticks run inside the box's event loop. Ticks do nothing until a box is there, then
    // the timer answers once and deletes itself.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
    poll->start(10);
}

TEST(TransferWindow, ExportDeleteAndReimportGivesTheSameList)
{
    Window w;
    // The window saves its own column titles and settings with the list;
    // the articles are what must come back.
    const ArticleList original = w.onDisk();
    ASSERT_EQ(original.size(), 2u);
    w.chosen = w.file("liste.csv");
    w.trigger("Exportieren...");
    ASSERT_TRUE(QFile::exists(w.chosen));

    // "No" keeps everything.
    answerMessageBox(QMessageBox::No);
    w.trigger("Alle Artikel löschen und Datei importieren...");
    // After "No", both articles are still in the workspace.
    EXPECT_EQ(w.form->workspace().articles.size(), 2u);

    QString question;
    answerMessageBox(QMessageBox::Yes, &question);
    w.trigger("Alle Artikel löschen und Datei importieren...");
    EXPECT_TRUE(question.contains(u"ALLE")) << question.toStdString();
    // After "Yes", the list was emptied and liste.csv imported, so the two exported articles are
    // back.
    EXPECT_EQ(w.form->articleModel()->rowCount(), 2);
    EXPECT_TRUE(w.onDisk() == original);

    // Backup, change by an import, restore after message 19.
    w.chosen = w.file("sicherung.bck");
    w.trigger("Backup der Artikel...");
    w.chosen = w.file("liste.csv");
    w.trigger("Importieren...");
    // A plain import adds the two exported articles to the two present: 2 + 2 = 4 rows.
    EXPECT_EQ(w.form->articleModel()->rowCount(), 4);
    w.chosen = w.file("sicherung.bck");
    answerMessageBox(QMessageBox::Yes);
    w.trigger("Backup der Artikel einladen...");
    // Restoring the backup taken at two rows brings the list back to 2.
    EXPECT_EQ(w.form->articleModel()->rowCount(), 2);
    EXPECT_TRUE(w.onDisk() == original);
}

TEST(TransferWindow, CsvFormatIsStoredAndUsed)
{
    Window w;
    // The dialog is fetched first so the poll can wait for this exact dialog to become modal.
    ui::TCSVFormatForm *dialog = w.actions->CSVFormatForm();
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, dialog] {
        if (QApplication::activeModalWidget() != dialog)
            return;
        poll->stop();
        poll->deleteLater();
        dialog->Edit1->setText(QStringLiteral("|"));
        dialog->ExportColumnsCheck->setChecked(true);
        // Accepting stores the separator "|" and the column-title choice.
        dialog->accept();
    });
    poll->start(10);
    w.trigger("CSV Format konfigurieren (Trennzeichen einstellen usw.)...");
    EXPECT_EQ(transfer::CsvSettings::load().separator, QStringLiteral("|"));
    w.chosen = w.file("l.csv");
    w.trigger("Exportieren...");
    const QList<QByteArray> lines = readAll(w.chosen).split('\n');
    ASSERT_GE(lines.size(), 3);
    // With column titles on, lines[1] is the first article. It must be quoted, with its fields
    // joined by the new separator.
    EXPECT_TRUE(lines[1].startsWith("\"")) << lines[1].constData();
    EXPECT_TRUE(lines[1].contains("\"|\"")) << lines[1].constData();
}

TEST(TransferWindow, ExportAndBackupAtExitUnlessLeftWithoutThem)
{
    for (const char *exit : {"Beenden", "Beenden ohne automatischen Export"}) {
        // A fresh Window per pass, so files and settings from the first exit do not carry over.
        Window w;
        transfer::AutoExportSettings e;
        e.fileName = w.file("ende.csv");
        e.atExit = true;
        // Settings are stored before the exit item reads them.
        e.save();
        transfer::AutoBackupSettings b;
        b.articleFile = w.file("ende.bck");
        b.atExit = true;
        b.save();
        w.trigger(exit);
        const bool expected = QString::fromUtf8(exit) == u"Beenden";
        EXPECT_EQ(QFile::exists(e.fileName), expected) << exit;
        EXPECT_EQ(QFile::exists(b.articleFile), expected) << exit;
    }
}

}  // namespace
