// The windows of the list, protocol and receipts/issues printouts.
#include "ui/app/window_state.h"
#include "ui/printing/barcode_settings2_form.h"
#include "ui/printing/individuell_drucken_form.h"
#include "ui/printing/protokoll_drucken_form.h"
#include "ui/printing/zugang_form.h"

#include "core/articles/article_io.h"
#include "core/printing/recording_canvas.h"

#include "support/temp_workspace.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using printing::RecordingCanvas;
using test::s;
namespace F = morvane::articles;

namespace {

// Each test starts and ends without a window state file, so settings that one test's windows store
// cannot reach the next test. The temporary workspace and the printer are shared by the form
// constructors in each test.
struct ListPrintWindows : ::testing::Test {
    void SetUp() override { QFile::remove(WindowStateStorage::filePath()); }
    void TearDown() override { QFile::remove(WindowStateStorage::filePath()); }

    template <class T>
    static T *child(QWidget &w, const char *name)
    {
        // A widget missing under that object name is reported with its name in the failure text,
        // and the pointer comes back null.
        T *c = w.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // The texts the printout draws on page 1 of an A4 page at 300 dpi.
    static QStringList printed(const printing::PageDrawing &draw)
    {
        // The canvas only records drawing calls. Page 1 is drawn with the printing flag set, and
        // only the TextOut calls are kept, in the order they were drawn, so tests can compare
        // headings, title rows and cells as plain strings.
        RecordingCanvas canvas({2480, 3508}, 300, true);
        draw(canvas, 1, true);
        QStringList out;
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            out << op.text;
        return out;
    }

    test::TempWorkspace temp;
    app::Workspace &ws = *temp.ws;
    QPrinter printer;
};

}  // namespace

TEST_F(ListPrintWindows, ColumnBoxesMapToPrintColumnsAndTheSumLine)
{
    TIndividuellDruckenForm form(ws, printer);
    // Box names count from 1 while columnBox counts from 0, so box 17, "Summe der Bestandswerte",
    // is columnBox(16).
    const std::pair<int, const char *> boxes[] = {
        {1, "Artikel"}, {2, "Artikel Nr."}, {16, "Bestandswert"}, {17, "Summe der Bestandswerte"},
        {18, "Gewicht"}, {25, "Bild"}, {41, "Link auf Internetseite"}};
    for (const auto &[number, caption] : boxes)
        EXPECT_EQ(child<QCheckBox>(form, QByteArray("CheckBox").append(QByteArray::number(number)))->text(), s(caption));
    // Before any box is touched, the form's columns equal the defaults of the settings type.
    EXPECT_EQ(form.settings().columns, printing::ArticleListSettings::defaultColumns());

    form.columnBox(16)->setChecked(true);  // CheckBox17
    form.columnBox(17)->setChecked(true);  // CheckBox18, "Gewicht"
    form.columnBox(15)->setChecked(true);  // CheckBox16, "Bestandswert"
    const auto settings = form.settings();
    // Box 17 does not add a column; it switches on the sum line of the stock values.
    EXPECT_TRUE(settings.stockValueSum);
    EXPECT_TRUE(settings.column(printing::printColumnOf(F::Gewicht)));
    EXPECT_TRUE(settings.column(printing::printColumnOf(F::Wert)));
    // These date and delivery-date controls are on the form but hidden in this window.
    for (const char *hidden : {"ShowBestandOfDayCheck", "DateEdit1", "TraceLieferDatumCheck"})
        EXPECT_TRUE(child<QWidget>(form, hidden)->isHidden()) << hidden;
}

TEST_F(ListPrintWindows, ChosenRowsAreFoundAgainAfterTheListWasReadAnew)
{
    ws.articles = {test::makeArticle(s("a"), {{F::ArtikelNr, s("1")}}),
                   test::makeArticle(s("b"), {{F::ArtikelNr, s("2")}}),
                   test::makeArticle(s("c"), {{F::ArtikelNr, s("3")}})};
    TIndividuellDruckenForm form(ws, printer);
    // Every column box except the first is cleared, so the printout holds little more than each
    // row's first column.
    for (int box = 1; box < TIndividuellDruckenForm::kColumnBoxes; ++box)
        form.columnBox(box)->setChecked(false);
    // One flag per article row: only the second row, "b", is chosen.
    form.prepare({false, true, false});
    form.setPrintSelected(true);
    // Another workstation put a row in front, and the list was read again.
    ws.articles.insert(ws.articles.begin(), test::makeArticle(s("new"), {{F::ArtikelNr, s("0")}}));
    // After the insert, "b" sits at index 2 and "a" at index 1. If the choice were kept by index,
    // "a" would print, so the check that only "b" prints shows the chosen row is found again by
    // other means.
    const QStringList texts = printed(form.drawing());
    EXPECT_TRUE(texts.contains(s("b")));
    EXPECT_FALSE(texts.contains(s("a")) || texts.contains(s("new"))) << texts.join(u'|').toStdString();

    // Clearing the flag prints every row, including the one inserted after prepare.
    form.setPrintSelected(false);
    EXPECT_TRUE(printed(form.drawing()).contains(s("new"))) << "without the flag every row prints";
}

TEST_F(ListPrintWindows, FilterListsInFirstAppearanceAndKeptSettings)
{
    ws.articles = {test::makeArticle(s("a"), {{F::Kategorie, s("Holz")}, {F::Lagerplatz, s("R2")}}),
                   test::makeArticle(s("b"), {{F::Kategorie, s("Eisen")}, {F::Lagerplatz, s("R1")}}),
                   test::makeArticle(s("c"), {{F::Kategorie, s("Holz")}, {F::Lagerplatz, s("R2")}})};
    {
        TIndividuellDruckenForm form(ws, printer);
        form.prepare({});
        auto *categories = child<QComboBox>(form, "ComboBox1");
        // Three articles give two categories, because the second "Holz" is merged into the first.
        ASSERT_EQ(categories->count(), 2);
        // The order is that of first appearance, so "Holz" from row "a" comes before "Eisen" from
        // row "b", with no sorting.
        EXPECT_EQ(categories->itemText(0), s("Holz"));
        EXPECT_EQ(categories->itemText(1), s("Eisen"));
        categories->setCurrentIndex(1);
        child<QComboBox>(form, "ComboBox2")->setCurrentIndex(1);
        child<QLineEdit>(form, "Edit1")->setText(s("Inventur"));
        child<QCheckBox>(form, "FilterLagerDruckCheck")->setChecked(true);
        form.columnBox(6)->setChecked(true);
        // The window is shown and hidden before it is destroyed, so the next window of this kind
        // can read back what was set.
        form.show();
        form.hide();
    }
    TIndividuellDruckenForm again(ws, printer);
    again.prepare({});
    const auto settings = again.settings();
    EXPECT_EQ(settings.heading, s("Inventur"));
    EXPECT_EQ(settings.category, s("Eisen"));
    EXPECT_TRUE(settings.column(6));
    // The storage-place box was checked above, yet a new window starts with it off, while the
    // place value itself is kept.
    EXPECT_FALSE(settings.placeFilter) << "the storage-place filter starts off on every run";
    EXPECT_EQ(settings.place, s("R2"));
}

TEST_F(ListPrintWindows, SecondBarcodeSettingsKeepTheStoredSymbology)
{
    printing::PrintSettings stored = PrintSettingsStore::load();
    // Type 8 is stored before the window opens, so the test can see whether the window writes over
    // it.
    stored.barcodeType = 8;
    PrintSettingsStore::save(stored);
    TBarCodeSettings2Form form(ws.translator);
    // This second barcode window hides the type box, so the user cannot change the type here.
    EXPECT_TRUE(child<QComboBox>(form, "BarCodeType")->isHidden());
    // The zero-delay timer fires only once edit() has started the window's modal loop, so the
    // change and the accept happen while the window is open.
    QTimer::singleShot(0, &form, [&] {
        child<QSpinBox>(form, "MaxWidthEd")->setValue(50);
        form.accept();
    });
    ASSERT_TRUE(form.edit());
    const printing::PrintSettings after = PrintSettingsStore::load();
    // The new width was stored while the stored type stayed at 8.
    EXPECT_EQ(after.barcodeType, 8);
    EXPECT_EQ(after.barcodeWidth, 50);
}

TEST_F(ListPrintWindows, ProtocolAndReceiptsIssuesWindowsPrintTheirPeriod)
{
    // Two protocol lines on different days; only the one dated 01.12.2026 belongs to the period
    // chosen below.
    const QStringList protocol = {s("x - Datum/Zeit: 30.11.2026 / 10:00"), s("y - Datum/Zeit: 01.12.2026 / 10:00")};
    {
        TProtokollDruckenForm form(ws, printer, protocol);
        EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), s("Buchungen"));
        child<QLineEdit>(form, "DateEdit1")->setText(s("1.12.2026"));
        // The date typed as "1.12.2026" comes out zero-padded in the heading, and the line from
        // 30.11 is left out.
        EXPECT_EQ(printed(form.drawing()), (QStringList{s("Buchungen vom 01.12.2026"), protocol[1]}));
        form.show();
        form.hide();
    }
    TProtokollDruckenForm again(ws, printer, protocol);
    // The period is kept exactly as typed, not in its zero-padded form.
    EXPECT_EQ(child<QLineEdit>(again, "DateEdit1")->text(), s("1.12.2026"));

    // One receipt journal record: kind "+", amount 5, new amount 12.
    std::vector<booking::JournalRecord> records(1);
    records[0][booking::JKind] = s("+");
    records[0][booking::JArticle] = s("Schraube");
    records[0][booking::JAmount] = s("5");
    records[0][booking::JNewAmount] = s("12");
    records[0][booking::JDate] = s("01.12.2026");
    {
        TZugangForm form(ws, printer, booking::sourceOf(records));
        EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), s("Zugänge/Abgänge"));
        child<QCheckBox>(form, "CheckBox4")->setChecked(false);  // "Barcode"
        child<QCheckBox>(form, "CheckBox5")->setChecked(false);  // "Artikel Nr."
        child<QCheckBox>(form, "CheckBox6")->setChecked(false);  // "Menge alt"
        const QStringList texts = printed(form.drawing());
        // mid(1) skips the heading. What remains is the title row and one data row, in which the
        // "+" amount 5 lands under receipts and issues shows 0.
        EXPECT_EQ(texts.mid(1), (QStringList{s("Artikel"), s("Zugänge"), s("Abgänge"), s("Menge neu"), s("Schraube"),
                                             s("5"), s("0"), s("12")}));
        form.show();
        form.hide();
    }
    TZugangForm again2(ws, printer, booking::sourceOf(records));
    EXPECT_FALSE(child<QCheckBox>(again2, "CheckBox5")->isChecked());
    // The "Artikel Nr." box keeps its unchecked state in a new window, but "Menge alt" starts
    // checked again.
    EXPECT_TRUE(child<QCheckBox>(again2, "CheckBox6")->isChecked()) << "\"Menge alt\" is not kept";
}

TEST_F(ListPrintWindows, PrintColumnOrderIsChosenInPrintOrderAndSaved)
{
    ws.articles = {test::makeArticle(s("a"), {{F::ArtikelNr, s("1")}})};
    // Swapping entries 0 and 2 puts "Menge" in front; the list shown below implies the order was
    // "Artikel Nr.", "Barcode", "Menge" before the swap.
    ws.articleSettings.spaltedruck.swap(0, 2);  // "Menge" first
    TIndividuellDruckenForm form(ws, printer);
    QStringList shown;
    QTimer::singleShot(0, &form, [&] {
        // SortColumnsBtnClick opens the order window modally, so the zero-delay timer finds it as
        // the active modal widget.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *list = child<QListWidget>(*dialog, "ListBox1");
        for (int i = 0; i < 3; ++i)
            shown << list->item(i)->text();
        // Every article field is offered for ordering, not only the printed columns.
        EXPECT_EQ(list->count(), F::kFieldCount);
        // Moving the first entry down swaps "Menge" and "Barcode", so the stored order starts with
        // Barcode, then Menge.
        list->setCurrentRow(0);
        child<QPushButton>(*dialog, "NachUntenBtn")->click();
        dialog->accept();
    });
    form.SortColumnsBtnClick();
    EXPECT_EQ(shown, (QStringList{s("Menge"), s("Barcode"), s("Artikel Nr.")}));
    EXPECT_EQ(ws.articleSettings.spaltedruck.at(0), F::Barcode);
    EXPECT_EQ(ws.articleSettings.spaltedruck.at(1), F::Menge);
    EXPECT_TRUE(QFile::exists(ws.articleFilePath())) << "the order is saved with the article file";
    EXPECT_FALSE(QFile::exists(ws.markerPath())) << "and the write phase ended";

    // The printout's title row follows the new order, so Barcode's heading is drawn before
    // Menge's.
    const QStringList texts = printed(form.drawing());
    EXPECT_LT(texts.indexOf(s("Barcode")), texts.indexOf(s("Menge"))) << "the title row follows the order";
}
