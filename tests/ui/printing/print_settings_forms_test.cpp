/*
 * Checks the print settings windows and the printer slots, which all keep their values in the
 * window state file that each test deletes before and after it runs. The fixture's run opens a
 * window through edit() and, from a zero-delay timer that fires inside that modal loop, applies a
 * change and then presses OK or cancels. PrintSettingsStore::load then reads back what OK stored,
 * so the tests cover both the values a window shows and the values it writes. Further tests write
 * raw values into the file to check that loading brings them back into range, and check that
 * printer setups stored under different slots stay apart.
 */
#include "ui/app/printer_slots.h"
#include "ui/app/window_state.h"
#include "ui/printing/print_settings_forms.h"

#include "core/i18n/dictionary.h"
#include "core/i18n/translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using namespace morvane::ui;

namespace {

// Each test starts and ends without a window state file, so the defaults are shown first and the
// store holds only what these tests write.
struct PrintSettingsWindows : ::testing::Test {
    void SetUp() override { QFile::remove(WindowStateStorage::filePath()); }
    void TearDown() override { QFile::remove(WindowStateStorage::filePath()); }

    // Runs the window modally, lets `change` work on it while it is open,
    // then presses OK or cancels.
    bool run(PrintSettingsForm &form, const std::function<void(QWidget &)> &change, bool ok)
    {
        // Capturing by reference works because edit() below does not return until the timer's
        // lambda has closed the window.
        QTimer::singleShot(0, &form, [&] {
            change(form);
            ok ? form.accept() : form.reject();
        });
        // edit() returns true when the window was closed with OK and false when it was cancelled,
        // as the tests below check.
        return form.edit();
    }
    template <class T>
    T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }

    // The forms only take the translator, which is built over an empty dictionary owned by the
    // fixture.
    i18n::Dictionary dictionary;
    i18n::Translator translator{dictionary};
};

TEST_F(PrintSettingsWindows, ShowTheDefaultsAndKeepWhatOkStores)
{
    TDruckRandForm margin(translator);
    // Defaults: margin 15 with at most 100, which OK changes to 20.
    EXPECT_TRUE(run(margin, [&](QWidget &w) {
        auto *e = child<QSpinBox>(w, "DruckRandEd");
        EXPECT_EQ(e->value(), 15);
        EXPECT_EQ(e->maximum(), 100);
        e->setValue(20);
    }, true));
    TSpaltenBreiteForm widths(translator);
    // Cancel returns false and stores nothing, so the column-width box checked here is still off
    // when loaded at the end.
    EXPECT_FALSE(run(widths, [&](QWidget &w) {
        EXPECT_FALSE(child<QCheckBox>(w, "SetMaxColWidthEd")->isChecked());
        EXPECT_EQ(child<QSpinBox>(w, "MaxColWidthEd")->value(), 50);
        EXPECT_TRUE(child<QCheckBox>(w, "LimitTableWidthCheck")->isChecked());
        child<QCheckBox>(w, "SetMaxColWidthEd")->setChecked(true);
    }, false)) << "cancel stores nothing";
    TPicSizeForm pictures(translator);
    EXPECT_TRUE(run(pictures, [&](QWidget &w) {
        EXPECT_EQ(child<QSpinBox>(w, "MaxWidthEd")->value(), 25);
        EXPECT_EQ(child<QSpinBox>(w, "MaxHeightEd")->value(), 25);
        child<QSpinBox>(w, "MaxHeightEd")->setValue(40);
    }, true));
    TBarcodeSettingsForm barcodes(translator);
    EXPECT_TRUE(run(barcodes, [&](QWidget &w) {
        EXPECT_EQ(child<QSpinBox>(w, "MaxWidthEd")->value(), 35);
        EXPECT_EQ(child<QSpinBox>(w, "MaxHeightEd")->value(), 15);
        auto *type = child<QComboBox>(w, "BarCodeType");
        // The type box offers 40 symbologies and starts at index 1, "EAN 13".
        EXPECT_EQ(type->count(), 40);
        EXPECT_EQ(type->currentIndex(), 1);
        EXPECT_EQ(type->currentText(), QStringLiteral("EAN 13"));
        EXPECT_TRUE(child<QCheckBox>(w, "PrintBarcodeAsPic")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w, "AutoSizeCheck")->isChecked());
        // When this environment variable names a file, a picture of the open window is saved
        // there.
        if (const QByteArray shot = qgetenv("MORVANE_SCREENSHOT_BARCODE_SETTINGS"); !shot.isEmpty())
            w.grab().save(QString::fromLocal8Bit(shot));
        type->setCurrentIndex(0);
        child<QCheckBox>(w, "PrintBarcodeAsPic")->setChecked(false);
    }, true));

    // No window here changed the fonts, so they load with their defaults.
    const printing::PrintSettings s = PrintSettingsStore::load();
    EXPECT_EQ(s.margin, 20);
    EXPECT_FALSE(s.maxColumnWidthOn);
    EXPECT_EQ(s.pictureWidth, 25);
    EXPECT_EQ(s.pictureHeight, 40);
    EXPECT_EQ(s.barcodeType, 1);
    EXPECT_FALSE(s.barcodeAsPicture);
    EXPECT_EQ(s.bodyFont, (printing::Font{QStringLiteral("Arial"), 12}));
    EXPECT_EQ(s.headingFont, (printing::Font{QStringLiteral("Arial Black"), 18}));
    EXPECT_EQ(s.labelFont, (printing::Font{QStringLiteral("Arial Narrow"), 9}));

    // A window opened again shows what was stored.
    TDruckRandForm again(translator);
    // A window opened again starts from the stored value, 20, rather than the default 15.
    run(again, [&](QWidget &w) { EXPECT_EQ(child<QSpinBox>(w, "DruckRandEd")->value(), 20); }, false);
}

TEST_F(PrintSettingsWindows, StoredValuesOutsideTheRangesAreBroughtBack)
{
    {
        // Keys are written as window group, "Value", then control name. The block ends and
        // destroys the QSettings before loading, so its values are written to the file first.
        QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("DruckRandForm/Value/DruckRandEd"), 500);
        ini.setValue(QStringLiteral("PicSizeForm/Value/MaxWidthEd"), QStringLiteral("nonsense"));
        ini.setValue(QStringLiteral("BarcodeSettingsForm/Value/BarCodeType"), 99);
        ini.setValue(QStringLiteral("DruckSchriften/Value/BodySize"), -3);
    }
    const printing::PrintSettings s = PrintSettingsStore::load();
    // The stored margin of 500 comes back as the maximum, 100.
    EXPECT_EQ(s.margin, 100);
    EXPECT_EQ(s.pictureWidth, 1) << "a text that is no number reads as 0, the lowest allowed is 1";
    EXPECT_EQ(s.barcodeType, 2);
    // A negative body font size loads as the default, 12.
    EXPECT_EQ(s.bodyFont.pointSize, 12);
}

// Each slot keeps its own printer setup in the window state file. Here the label slot holds
// landscape A6 and the general slot holds Letter.
TEST_F(PrintSettingsWindows, PrinterSlotsKeepTheirOwnSetup)
{
    QPrinter labels;
    labels.setPageOrientation(QPageLayout::Landscape);
    labels.setPageSize(QPageSize(QPageSize::A6));
    PrinterSlots::save(PrinterSlots::Labels, labels);
    QPrinter general;
    general.setPageSize(QPageSize(QPageSize::Letter));
    PrinterSlots::save(PrinterSlots::General, general);

    QPrinter loaded;
    // Loading the label slot gives back its orientation and paper size, not the Letter size stored
    // for the general slot.
    PrinterSlots::load(PrinterSlots::Labels, loaded);
    EXPECT_EQ(loaded.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(loaded.pageLayout().pageSize().id(), QPageSize::A6);
    QPrinter receipts;
    receipts.setPageSize(QPageSize(QPageSize::A5));
    // The receipts slot was never saved, so the printer keeps the A5 it was given.
    PrinterSlots::load(PrinterSlots::Receipts, receipts);
    EXPECT_EQ(receipts.pageLayout().pageSize().id(), QPageSize::A5) << "an empty slot changes nothing";
    QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
    // Saving two slots left two printer groups in the file.
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("printer1")));
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("printer0")));
}

}  // namespace
