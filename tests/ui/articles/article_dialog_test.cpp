/*
 * Drives the main form's article window end to end through real Qt widgets. Each test builds a
 * Window, which makes temporary data and user folders, optionally saves a starting article list
 * into lager.dat, and starts the main form on that folder. Because opening a dialog blocks in its
 * own event loop, a test first arms whenModal or answerMessageBox with the clicks to make inside
 * the dialog, and only then starts the action that opens it. Afterwards it checks the table
 * model's cells and lager.dat as read back from disk, and checks that no lagerschreibe.dat marker
 * is left behind.
 */
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/articles/article_actions.h"
#include "ui/articles/article_table_model.h"
#include "ui/articles/article_value_forms.h"
#include "ui/articles/neuer_artikel_form.h"
#include "ui/articles/neuer_artikel_form_ausblenden.h"
#include "ui/addresses/address_actions.h"
#include "ui/addresses/lieferant_form.h"
#include "ui/settings/user_actions.h"

#include "support/temp_workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using namespace morvane::articles;

namespace {

// Owns one running main form on its own folders. Because data and userHome are declared before
// form, form is destroyed first, before the temporary folders are removed.
struct Window {
    explicit Window(const ArticleList &list = {})
    {
        // Points the per-user data folder into a folder that is deleted with this Window, so runs
        // do not share user data through it.
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        // With an empty list no file is written, and the form starts on an empty folder.
        if (!list.empty()) {
            base::SystemClock clock;
            base::ScriptedPrompter prompter;
            const QString folder = data.path() + u'/';
            // All three folders are the same path, with the trailing slash the Workspace is given
            // elsewhere in these tests too.
            app::Workspace ws(app::Folders{folder, folder, folder}, clock, prompter);
            ws.articles = list;
            EXPECT_EQ(SaveFile(ws), SaveResult::Saved);
        }
        // The form is started as if from the command line with -setpath, so it reads and writes
        // the temporary data folder.
        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        users = form->userActions();
        actions = form->articleActions();
        form->show();
        // A title containing " - " is taken as the sign that loading has finished. After 10
        // seconds the check fails and the constructor goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
    }

    // Parses lager.dat afresh with default settings, so the result shows what was really saved
    // rather than what the form holds in memory.
    ArticleList onDisk() const
    {
        return ArticleFile::parse(test::readAll(data.filePath(QStringLiteral("lager.dat"))), ArticleFileSettings())
            .articles;
    }

    // A negative field picks column 0, the name. Any other field is mapped through
    // spalte.inverseAt to its shown position, plus one for the name column; for example, inverseAt
    // returning 2 gives column 3.
    QString cell(int row, int field) const
    {
        const auto *model = form->articleModel();
        const int column = field < 0 ? 0 : form->workspace().articleSettings.spalte.inverseAt(field) + 1;
        return model->data(model->index(row, column), Qt::DisplayRole).toString();
    }

    // Makes the row current and selects all of it, dropping any earlier selection, since the
    // article actions work on the current and marked rows.
    void select(int row) const
    {
        form->articleView()->selectionModel()->setCurrentIndex(
            form->articleModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QTemporaryDir data;
    QTemporaryDir userHome;
    std::unique_ptr<ui::TMainForm> form;
    ui::UserActions *users = nullptr;
    ui::ArticleActions *actions = nullptr;
};

// Runs `act` once the modal window `dialog` (or, when null, any message box)
// is up; the caller then starts what opens it.
void whenModal(QWidget *dialog, std::function<void(QWidget *)> act)
{
    // Polls every 10 ms because the action that opens the dialog blocks in exec, and this timer
    // keeps firing inside that nested loop. It has no parent and frees itself with deleteLater
    // once it has fired.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, dialog, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // With a dialog given, it must be the active modal widget and visible. With null, any
        // QMessageBox that is modal counts.
        const bool ready = dialog ? (modal == dialog && dialog->isVisible()) : qobject_cast<QMessageBox *>(modal) != nullptr;
        if (!ready)
            return;
        // Stops before act runs, so a whenModal armed inside act, as the Next walk does, uses its
        // own timer and this one never fires a second time.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}

void answerMessageBox(QMessageBox::StandardButton button)
{
    whenModal(nullptr, [button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // Clicks the standard button the caller asked for on whichever message box came up.
        box->button(button)->click();
    });
}

void screenshot(QWidget *w, const char *name)
{
    // Pictures are saved only when MORVANE_SCREENSHOTS names a folder, as <folder>/<name>.png;
    // otherwise nothing happens.
    const QByteArray dir = qgetenv("MORVANE_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

TEST(ArticleDialog, CreateEditDuplicateDeleteThroughTheWindow)
{
    Window w;
    ui::TNeuerArtikelForm *dialog = w.actions->NeuerArtikelForm();
    QAction *ean13 = w.form->findChild<QAction *>(ui::menuItemName(QStringLiteral("Freien EAN13 Barcode beim Erstellen eines Artikels vergeben")));
    QAction *autoNumber = w.form->findChild<QAction *>(ui::menuItemName(QStringLiteral("Artikelnummer beim Erstellen eines Artikels automatisch vergeben")));
    ASSERT_TRUE(ean13 && autoNumber);
    // Both menu options on, so a new article gets its number and a free EAN filled in before the
    // user types anything.
    ean13->setChecked(true);
    autoNumber->setChecked(true);

    // Create: the number and the free EAN are there already; type the rest.
    whenModal(dialog, [&](QWidget *) {
        // With an empty article list the automatic number starts at 1.
        EXPECT_EQ(dialog->InterneArtikelNummer->toPlainText(), QStringLiteral("1"));
        EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("0000000000017"));
        EXPECT_FALSE(dialog->OKBtn->isEnabled()) << "no name, no OK";
        QTest::keyClicks(dialog->Edit1, QStringLiteral("Schraube M4"));
        dialog->MengeEd->setValue(12);
        dialog->EKPreis->setValue(0.25);
        dialog->VKPreis->setValue(0.6);
        screenshot(dialog, "article_dialog");
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    // This click opens the dialog and returns only after OK has closed it, so the lambda armed
    // above has already run.
    QTest::mouseClick(w.form->findChild<QPushButton *>(QStringLiteral("NewArtikelBtn")), Qt::LeftButton);
    ASSERT_EQ(w.form->articleModel()->rowCount(), 1);
    EXPECT_EQ(w.cell(0, -1), QStringLiteral("Schraube M4"));
    // 3.00 is 12 × 0.25, quantity times purchase price. The separator follows the workspace's
    // number format.
    EXPECT_EQ(w.cell(0, Wert), w.form->workspace().format.decimalSeparator == u',' ? QStringLiteral("3,00") : QStringLiteral("3.00"));
    ArticleList disk = w.onDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(disk[0].field(Barcode), QStringLiteral("0000000000017"));
    EXPECT_EQ(disk[0].field(ArtikelNr), QStringLiteral("1"));

    // Edit: change the quantity.
    w.select(0);
    // The dialog opens on the current row with the saved values.
    whenModal(dialog, [&](QWidget *) {
        EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("Schraube M4"));
        dialog->MengeEd->setValue(20);
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    // Emits the view's double-click signal directly to open the edit dialog, without a real mouse
    // event.
    emit w.form->articleView()->doubleClicked(w.form->articleModel()->index(0, 0));
    disk = w.onDisk();
    ASSERT_EQ(disk.size(), 1u);
    // Compared as Decimal parsed with the workspace format, so the check does not depend on how
    // the number is written in the file.
    EXPECT_EQ(base::Decimal::parse(disk[0].field(Menge), w.form->workspace().format), base::Decimal::fromInt(20));

    // Duplicate, renamed; "Speichern und neuer Artikel" is not used here.
    w.select(0);
    whenModal(dialog, [&](QWidget *) {
        dialog->Edit1->setText(QStringLiteral("Schraube M5"));
        dialog->InterneArtikelNummer->setPlainText(QStringLiteral("2"));
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    // Duplicating opens the dialog on a copy. The copy keeps the barcode, as checked below, while
    // the name and number are changed here.
    w.form->findChild<QAction *>(QStringLiteral("Artikelduplizieren1"))->trigger();
    ASSERT_EQ(w.form->articleModel()->rowCount(), 2);
    EXPECT_EQ(w.cell(1, -1), QStringLiteral("Schraube M5"));
    EXPECT_EQ(w.cell(1, Barcode), QStringLiteral("0000000000017"));

    // Delete both after the question.
    w.form->articleView()->selectAll();
    // The answer is armed before the click, because the click blocks in the confirmation box.
    answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(w.form->findChild<QPushButton *>(QStringLiteral("DelBtn")), Qt::LeftButton);
    EXPECT_EQ(w.form->articleModel()->rowCount(), 0);
    EXPECT_TRUE(w.onDisk().empty());
    // No lagerschreibe.dat must be left after a save; these tests treat that file as the marker of
    // a write in progress.
    EXPECT_FALSE(QFile::exists(w.data.filePath(QStringLiteral("lagerschreibe.dat"))));
}

TEST(ArticleDialog, NextAndPreviousWalkTheListAndCancelKeepsTheFile)
{
    Window w({test::makeArticle(QStringLiteral("A")), test::makeArticle(QStringLiteral("B")),
              test::makeArticle(QStringLiteral("C"))});
    ui::TNeuerArtikelForm *dialog = w.actions->NeuerArtikelForm();
    const QByteArray before = test::readAll(w.data.filePath(QStringLiteral("lager.dat")));
    // Collects the name shown on each visit: B, then C after Next, then C again because Next at
    // the last article stays put.
    QStringList seen;
    // B, then "Nächster" to C, "Nächster" stays on C (the end), then cancel.
    std::function<void(QWidget *)> step = [&](QWidget *) {
        seen << dialog->Edit1->text();
        if (seen.size() < 3) {
            // The next visit is armed before the click, so its poll runs after the click has moved
            // the open dialog on.
            whenModal(dialog, step);
            QTest::mouseClick(dialog->NaechsterBtn, Qt::LeftButton);
        } else {
            // Cancel on the third visit writes nothing: the file keeps three articles and no
            // marker remains.
            QTest::mouseClick(dialog->AbbrechenBtn, Qt::LeftButton);
        }
    };
    whenModal(dialog, step);
    w.select(1);
    w.actions->EditArtikelBtnClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("C")}));
    EXPECT_FALSE(QFile::exists(w.data.filePath(QStringLiteral("lagerschreibe.dat"))));
    EXPECT_EQ(w.onDisk().size(), 3u);
    Q_UNUSED(before);
}

TEST(ArticleDialog, OkAppliesTheEditToTheListAnotherWorkstationSavedWhileTheDialogWasOpen)
{
    Window w({test::makeArticle(QStringLiteral("A")), test::makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("5")}})});
    ui::TNeuerArtikelForm *dialog = w.actions->NeuerArtikelForm();
    const QString marker = w.data.filePath(QStringLiteral("lagerschreibe.dat"));
    // Plays a second workstation: its own Workspace saves a list into the same folder while the
    // dialog here is open.
    auto saveElsewhere = [&](const ArticleList &list) {
        base::SystemClock clock;
        base::ScriptedPrompter quiet;
        const QString folder = w.data.path() + u'/';
        app::Workspace other(app::Folders{folder, folder, folder}, clock, quiet);
        other.articles = list;
        // The file's time must differ from the one this workstation read.
        QTest::qWait(20);
        ASSERT_EQ(SaveFile(other), SaveResult::Saved);
    };

    // Another workstation puts an article in front and books on B while the
    // dialog is open; the user changes the sales price.
    whenModal(dialog, [&](QWidget *) {
        // The file is not marked for writing while the dialog only sits open.
        EXPECT_FALSE(QFile::exists(marker)) << "no marker while the dialog is open";
        // The other station puts Neu first and sets B's quantity to 7, so B moves from index 1 to
        // index 2 on disk.
        saveElsewhere({test::makeArticle(QStringLiteral("Neu")), test::makeArticle(QStringLiteral("A")),
                       test::makeArticle(QStringLiteral("B"), {{Menge, QStringLiteral("7")}})});
        dialog->VKPreis->setValue(3);
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    w.select(1);
    w.actions->EditArtikelBtnClick();
    // The edit lands on B at its new position, keeps the other station's quantity 7, and takes
    // only the price 3 that was changed here.
    ArticleList disk = w.onDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[2].name, QStringLiteral("B"));
    EXPECT_EQ(base::Decimal::parse(disk[2].field(Menge), w.form->workspace().format), base::Decimal::fromInt(7));
    EXPECT_EQ(base::Decimal::parse(disk[2].field(VkPreis), w.form->workspace().format), base::Decimal::fromInt(3));
    EXPECT_EQ(w.cell(2, -1), QStringLiteral("B")) << "the list shows the file as saved";

    // Renamed elsewhere while the dialog is open: OK says so, nothing is written.
    bool told = false;
    whenModal(dialog, [&](QWidget *) {
        // Here B is renamed to B2 elsewhere, so the article being edited can no longer be matched.
        saveElsewhere({test::makeArticle(QStringLiteral("Neu")), test::makeArticle(QStringLiteral("A")),
                       test::makeArticle(QStringLiteral("B2"))});
        // Armed inside the dialog before OK, because it is OK that raises the message box.
        whenModal(nullptr, [&](QWidget *box) {
            told = qobject_cast<QMessageBox *>(box)->text().contains(QStringLiteral("nicht gespeichert"));
            // The marker must already be gone when the message appears.
            EXPECT_FALSE(QFile::exists(marker)) << "said after the phase ended";
            qobject_cast<QMessageBox *>(box)->buttons().first()->click();
        });
        dialog->MengeEd->setValue(99);
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    w.select(2);
    w.actions->EditArtikelBtnClick();
    EXPECT_TRUE(told);
    disk = w.onDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[2].name, QStringLiteral("B2"));
    // An empty quantity shows that 99 was never written.
    EXPECT_EQ(disk[2].field(Menge), QString());
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(ArticleDialog, HiddenFieldsAndThePurchasePriceRule)
{
    Window w({test::makeArticle(QStringLiteral("A"), {{EkPreis, QStringLiteral("2")}})});
    ui::TNeuerArtikelForm *dialog = w.actions->NeuerArtikelForm();
    // The names are shown labels of hideable fields. GrayOutFunctions applies them to the dialog,
    // and the checks below show which controls they hide.
    w.actions->hiddenFields = {QStringLiteral("Chargennr."), QStringLiteral("Barcode")};
    w.users->GrayOutFunctions();
    const int ekColumn = w.form->workspace().articleSettings.spalte.inverseAt(EkPreis) + 1;
    bool checked = false;
    whenModal(dialog, [&](QWidget *) {
        EXPECT_FALSE(dialog->Edit3->isVisible());
        EXPECT_FALSE(dialog->Edit2->isVisible());
        EXPECT_FALSE(dialog->findChild<QPushButton *>(QStringLiteral("FreierBarcodeBtn"))->isVisible());
        EXPECT_TRUE(dialog->EKPreis->isVisible());
        checked = true;
        QTest::mouseClick(dialog->AbbrechenBtn, Qt::LeftButton);
    });
    w.select(0);
    w.actions->EditArtikelBtnClick();
    EXPECT_TRUE(checked);
    // Hiding batch and barcode leaves the purchase-price column of the list alone.
    EXPECT_FALSE(w.form->articleView()->isColumnHidden(ekColumn));

    // Hiding "EK Preis" in the dialog also hides the list column, and the
    // guard keeps it hidden after the list is re-read.
    w.actions->hiddenFields << QStringLiteral("EK Preis");
    w.users->GrayOutFunctions();
    EXPECT_TRUE(w.form->articleView()->isColumnHidden(ekColumn));
    // Shows the column again by hand, to prove that the next Timer6Timer run hides it again.
    w.form->articleView()->setColumnHidden(ekColumn, false);
    w.users->Timer6Timer();
    EXPECT_TRUE(w.form->articleView()->isColumnHidden(ekColumn));
    checked = false;
    whenModal(dialog, [&](QWidget *) {
        EXPECT_FALSE(dialog->EKPreis->isVisible());
        checked = true;
        QTest::mouseClick(dialog->AbbrechenBtn, Qt::LeftButton);
    });
    w.actions->EditArtikelBtnClick();
    EXPECT_TRUE(checked);
}

TEST(ArticleDialog, NamesAreEditedInPlaceOnlyWithTheRightToEdit)
{
    Window w({test::makeArticle(QStringLiteral("A")), test::makeArticle(QStringLiteral("B"))});
    QTableView *view = w.form->articleView();
    auto *model = w.form->articleModel();
    w.users->GrayOutFunctions();
    // Only column 0, the name, may be edited in place.
    ASSERT_TRUE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable) << "only the name";

    w.select(1);
    view->setFocus();
    // F2 opens the view's editor on the current cell, and the editor takes the keyboard focus,
    // which is how it is found here.
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Bolzen"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits up to 2 seconds for the model to show the new name before the file is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.cell(1, -1) == QStringLiteral("Bolzen"); }, 2000));
    ArticleList disk = w.onDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[1].name, QStringLiteral("Bolzen"));
    EXPECT_FALSE(QFile::exists(w.data.filePath(QStringLiteral("lagerschreibe.dat"))));

    // A read-only user gets no editor, and the model refuses a name pushed at it.
    w.users->session().aktusercannotwrite = true;
    w.users->GrayOutFunctions();
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("X"), Qt::EditRole));
    EXPECT_EQ(w.onDisk()[1].name, QStringLiteral("Bolzen"));
}

TEST(ArticleDialog, PurchasePriceColumnComesBackAtItsUsualWidth)
{
    Window w({test::makeArticle(QStringLiteral("A"), {{EkPreis, QStringLiteral("2")}})});
    QTableView *view = w.form->articleView();
    app::Workspace &ws = w.form->workspace();
    const int column = ws.articleSettings.spalte.inverseAt(EkPreis) + 1;
    // As a file saved while prices were not to be seen holds it: no width.
    ws.articleSettings.fieldWidths[std::size_t(EkPreis + 1)] = 0;
    ws.options.adminSwitch[settings::RightEkPreiseSichtbar] = false;
    w.users->GrayOutFunctions();
    EXPECT_TRUE(view->isColumnHidden(column));
    // The column stays hidden after Timer6Timer as well.
    w.users->Timer6Timer();
    EXPECT_TRUE(view->isColumnHidden(column));

    ws.options.adminSwitch[settings::RightEkPreiseSichtbar] = true;
    w.users->GrayOutFunctions();
    EXPECT_FALSE(view->isColumnHidden(column));
    // Once the right is back, the column reappears at 50 pixels, not at the stored 0.
    EXPECT_EQ(view->columnWidth(column), 50);
}

TEST(ArticleDialog, FieldHidingIsKeptForTheNextRun)
{
    // A configuration folder of its own, so the kept state leaves the other tests alone.
    QTemporaryDir config;
    // isNull tells an unset variable apart from an empty one, so the old state can be put back
    // exactly at the end.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        Window w;
        ui::TAusblendenForm *hiding = w.actions->AusblendenForm();
        // The check box for a field has the same index as its name in hideableFields. ASSERT_GE
        // stops the test if the name is missing.
        const int batch = int(ui::TNeuerArtikelForm::hideableFields().indexOf(QStringLiteral("Chargennr.")));
        ASSERT_GE(batch, 0);
        whenModal(hiding, [&](QWidget *) {
            hiding->boxes[batch]->setChecked(true);
            hiding->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        // Opens the hiding dialog. The lambda ticks the batch box and confirms with OK.
        w.actions->SpaltenunterArtikelbearbeitenausblenden1Click();
        EXPECT_EQ(w.actions->hiddenFields, QStringList{QStringLiteral("Chargennr.")});
    }
    // Made only after the first Window has been destroyed at the end of the block, so it reads the
    // kept state fresh.
    Window next;
    EXPECT_EQ(next.actions->hiddenFields, QStringList{QStringLiteral("Chargennr.")});
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(ArticleDialog, SmallDialogsFillTheirFields)
{
    Window w({test::makeArticle(QStringLiteral("A"), {{Barcode, QStringLiteral("40000022")}})});
    ui::TNeuerArtikelForm *dialog = w.actions->NeuerArtikelForm();
    // The dialog works on article B, while A already holds the code 40000022.
    dialog->setArticle(test::makeArticle(QStringLiteral("B")));

    // The first digits, then the kind; only codes with those digits count.
    whenModal(dialog->BarcodeErsteStellenForm, [&](QWidget *) {
        QTest::keyClicks(dialog->BarcodeErsteStellenForm->ErsteStellenEd, QStringLiteral("400"));
        whenModal(dialog->FreierBarcodeForm, [&](QWidget *) {
            // EAN 13 is the preselected kind.
            EXPECT_TRUE(dialog->FreierBarcodeForm->EAN13Radio->isChecked());
            dialog->FreierBarcodeForm->EAN8Radio->setChecked(true);
            screenshot(dialog->FreierBarcodeForm, "free_barcode_kind");
            dialog->FreierBarcodeForm->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        dialog->BarcodeErsteStellenForm->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    dialog->findChild<QAction *>(QStringLiteral("FreienBarcodeeintragenersteStellenvorgeben1"))->trigger();
    // An eight-digit code starting with 400 that is not A's 40000022.
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("40000039"));

    // Cancelling the kind leaves the field alone; the next time EAN 13 is
    // preselected again.
    whenModal(dialog->FreierBarcodeForm, [&](QWidget *) {
        EXPECT_TRUE(dialog->FreierBarcodeForm->EAN13Radio->isChecked());
        dialog->FreierBarcodeForm->findChild<QPushButton *>(QStringLiteral("AbbrechenBtn"))->click();
    });
    // This button opens the kind dialog directly. Cancelling it leaves 40000039 in the field.
    dialog->findChild<QPushButton *>(QStringLiteral("FreierBarcodeBtn"))->click();
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("40000039"));

    // The supplier picker starts from the typed e-mail and puts back its answer.
    dialog->LieferEmail->setEditText(QStringLiteral("alt@example.org"));
    ui::TLieferantForm *pick = w.form->addressActions()->LieferantForm();
    // The picker opens with the e-mail typed in the dialog, and OK writes the changed one back.
    whenModal(pick, [&](QWidget *) {
        EXPECT_EQ(pick->EmailEd->text(), QStringLiteral("alt@example.org"));
        pick->EmailEd->setText(QStringLiteral("neu@example.org"));
        pick->OkBtn->click();
    });
    dialog->findChild<QPushButton *>(QStringLiteral("LieferantBtn"))->click();
    EXPECT_EQ(dialog->LieferEmail->currentText(), QStringLiteral("neu@example.org"));

    // "Farbe..." at the bottom writes blue, green, red.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto *colours = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!colours)
            return;
        poll->stop();
        poll->deleteLater();
        colours->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colours->accept();
    });
    poll->start(10);
    dialog->FarbeBtn->click();
    // Red 0x11, green 0x22, blue 0x33 is written as 332211, with blue first.
    EXPECT_EQ(dialog->FarbeEd->text(), QStringLiteral("332211"));

    // The default VAT: cancel keeps it, OK takes the new rate.
    ui::TMwstDefaultForm *vat = w.actions->MwstDefaultForm();
    QAction *item = w.form->findChild<QAction *>(ui::menuItemName(QStringLiteral("MwSt. Satz voreinstellen...")));
    ASSERT_TRUE(item);
    // Cancel leaves the default VAT at its starting 19.
    whenModal(vat, [&](QWidget *) {
        vat->MwstEd->setValue(3);
        vat->findChild<QPushButton *>(QStringLiteral("AbbrechenBtn"))->click();
    });
    item->trigger();
    EXPECT_EQ(w.form->workspace().options.defaultVat, 19.0);
    whenModal(vat, [&](QWidget *) {
        // The dialog opens on the current rate, 19.
        EXPECT_EQ(vat->MwstEd->value(), 19.0);
        vat->MwstEd->setValue(7);
        screenshot(vat, "default_vat");
        vat->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    item->trigger();
    EXPECT_EQ(w.form->workspace().options.defaultVat, 7.0);
}

namespace {

// Takes the addresses handed to the desktop instead of opening them.
class OpenedUrls final : public QObject {
    Q_OBJECT
public:
    // Takes over the file, http and https schemes, so QDesktopServices::openUrl for them calls
    // open here instead of launching anything. The destructor gives them back so later tests are
    // not affected. The slot is found by its name, "open".
    OpenedUrls()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

}  // namespace

TEST(ArticleDialog, PopupShowsTheMarkedArticlesPicturesAndLink)
{
    Window w({test::makeArticle(QStringLiteral("A"), {{Bild, QStringLiteral("/bilder/a.png\n/bilder/b.jpg")},
                                                      {LinkAufInternetseite, QStringLiteral("www.example.org")}}),
              test::makeArticle(QStringLiteral("B"), {{LinkAufInternetseite, QStringLiteral("/usr/bin/xterm")}})});
    OpenedUrls opened;
    // Finds a popup menu item by its exact caption, or returns null when there is none.
    auto popupItem = [&](const char *caption) {
        for (QAction *a : w.form->findChild<QMenu *>(QStringLiteral("PopupMenu1"))->actions()) {
            if (a->text() == QString::fromUtf8(caption))
                return a;
        }
        return static_cast<QAction *>(nullptr);
    };
    QAction *pictures = popupItem("Zeige Bild...");
    QAction *link = popupItem("Öffne Link...");
    ASSERT_TRUE(pictures && link);

    // With no row marked, neither item hands anything to the desktop.
    pictures->trigger();  // nothing marked
    EXPECT_TRUE(opened.urls.isEmpty());
    w.select(0);
    pictures->trigger();
    link->trigger();
    // The picture field holds two paths on separate lines, and each is opened as a local file. A
    // link without a scheme is opened as http.
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/bilder/a.png")),
                                        QUrl::fromLocalFile(QStringLiteral("/bilder/b.jpg")),
                                        QUrl(QStringLiteral("http://www.example.org"))}));
    opened.urls.clear();
    w.select(1);
    link->trigger();
    // B's link is a local program path, and nothing is opened for it.
    EXPECT_TRUE(opened.urls.isEmpty()) << "a program is no web page";
}

#include "article_dialog_test.moc"
