#include "ui/sales/document_layout_output.h"
#include "ui/sales/document_layout_settings.h"
#include "ui/sales/rechnungs_form.h"

#include "core/sales/document_store.h"

#include "document_window_fixture.h"
#include "support/temp_workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using test::s;

namespace {

struct LayoutPages : test::DocumentWindowFixture {
    LayoutPages() { form->show(); }
};

TEST_F(LayoutPages, CompanySettingsFontsAndCurrencyAreSavedAsEdited)
{
    QLineEdit *company = child<QLineEdit>("Firma:");
    ASSERT_TRUE(company);
    form->PageControl1->setCurrentWidget(company->parentWidget());
    company->setFocus();
    company->selectAll();
    QTest::keyClicks(company, s("Muster AG"));
    QTest::keyClick(company, Qt::Key_Return);  // ends the edit
    QLineEdit *currency = child<QLineEdit>("Währung:");
    ASSERT_TRUE(currency);
    currency->setText(s("CHF"));
    emit currency->editingFinished();
    child<QCheckBox>("Keine MwSt berechnen")->setChecked(true);
    auto *pages = form->findChild<TDocumentSettingsPages *>();
    ASSERT_TRUE(pages);
    sales::Font table;
    table.face = QStringLiteral("Courier");
    table.points = 12;
    pages->chooseFont(5, table);

    const sales::DocumentSettings saved = onDisk().settings;
    EXPECT_EQ(saved.company, s("Muster AG"));
    EXPECT_EQ(saved.currency, s("CHF"));
    EXPECT_TRUE(saved.noVat);
    EXPECT_EQ(saved.fonts[4], table);
    // What was saved is what the boxes show after the re-read.
    EXPECT_EQ(currency->text(), s("CHF"));
}

TEST_F(LayoutPages, PdfOfTheSelectedDocumentAsTheChosenKindOpensOnlyWhenWritten)
{
    auto *output = form->findChild<TDocumentOutputPage *>();
    ASSERT_TRUE(output);
    QStringList opened;
    output->openFile = [&](const QString &path) { opened << path; };

    // Nothing selected: nothing is written, nothing opens.
    const QString pdf = t.path(QStringLiteral("beleg.pdf"));
    EXPECT_FALSE(output->drawing());
    EXPECT_FALSE(output->writePdf(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    const QImage empty = output->pageImage();
    EXPECT_EQ(output->pageCount(), 0);
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 4), QColor(Qt::white));

    ASSERT_EQ(form->store().change([](sales::DocumentFile &f) {
        sales::Document d;
        d.number = QStringLiteral("6300007");
        d.date = sales::toDayNumber(QDateTime(QDate(2014, 3, 5), QTime(9, 7)));
        sales::Position p;
        p.description = QStringLiteral("Schraube");
        p.vatRate = 19;
        p.price = 1.19;
        d.positions = {p};
        f.documents = {d};
        f.settings.numberingMode = std::uint8_t(sales::NumberingMode::FromDate);
        return true;
    }), sales::DocumentStore::Change::Saved);
    form->Timer1Timer();
    form->selectDocument(0);
    EXPECT_EQ(output->proposedFileName(), QStringLiteral("201403050907.pdf"));

    ASSERT_EQ(output->ArtCombo->count(), 8);
    output->ArtCombo->setCurrentIndex(2);
    ASSERT_TRUE(output->writePdf(pdf));
    EXPECT_EQ(opened, QStringList{pdf});
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Angebot\\s+201403050907")))) << printed.toStdString();

    // The preview shows the chosen page of the selected document; its box
    // follows the zoom.
    EXPECT_EQ(output->ZoomEd->value(), 30);
    const QSize small = output->boxSize(30);
    output->ZoomEd->setValue(60);
    EXPECT_EQ(output->PaintBox1->size(), output->boxSize(60));
    EXPECT_NEAR(output->boxSize(60).width(), 2 * small.width(), 1);
    const QImage page = output->pageImage();
    EXPECT_EQ(output->pageCount(), 1);
    int dark = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            dark += page.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 0);  // something was drawn

    // A file that cannot be written is reported and not opened.
    t.prompter.expectInform(0);
    EXPECT_FALSE(output->writePdf(t.path(QStringLiteral("fehlt/beleg.pdf"))));
    EXPECT_EQ(opened.size(), 1);
    ASSERT_FALSE(t.prompter.shown().isEmpty());
    EXPECT_EQ(t.prompter.shown().back().text, s("Konnte PDF-Datei nicht erstellen!"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

// The preview's zoom and the height of the detail tabs are the user's: the
// window of the next run opens with them, also when the tabs were closed
// (no document selected) at the end.
TEST(DocumentWindowState, ZoomAndDetailHeightComeBackInTheNextRun)
{
    // A configuration folder of its own, so the kept state leaves the other tests alone.
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    test::TempWorkspace t;
    settings::Session session;
    TRechnungsForm::Hooks hooks;
    hooks.session = &session;
    int height = 0;
    {
        TRechnungsForm form(*t.ws, hooks);
        form.keepWindowState();
        form.resize(1000, 700);
        form.show();
        form.NeuBtnClick();
        ASSERT_TRUE(form.PageControl2->isVisible());
        QCoreApplication::processEvents();  // the splitter shares out the room
        form.Ausgabe->ZoomEd->setValue(55);
        // As a drag of the handle leaves it: the tabs taller than the
        // window first shared out.
        const QList<int> sizes = form.Splitter1->sizes();
        const int wanted = sizes[1] + 40;
        form.Splitter1->setSizes({sizes[0] + sizes[1] - wanted, wanted});
        ASSERT_EQ(form.detailHeight(), wanted);
        form.selectDocument(-1);
        ASSERT_FALSE(form.PageControl2->isVisible());
        EXPECT_EQ(form.detailHeight(), wanted);
        form.done(QDialog::Rejected);
        height = wanted;
    }
    TRechnungsForm next(*t.ws, hooks);
    next.keepWindowState();
    EXPECT_EQ(next.Ausgabe->ZoomEd->value(), 55);
    EXPECT_EQ(next.detailHeight(), height);
    next.show();
    next.selectDocument(0);
    ASSERT_TRUE(next.PageControl2->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(next.PageControl2->height(), height);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
