/*
 * Checks the barcode editor dialog against a TEan widget. Edits reach the widget only through
 * ApplyBtnClick, while the INI save and load buttons work on the file and the dialog without
 * touching the widget. The tests also cover automatic widening, and check that pictures saved as
 * BMP, PNG and JPEG decode with zbar and that a saved PDF is a valid document. Controls are found
 * by object name with child.
 */
#include "decoders.h"

#include "core/barcode/barcode_ini.h"
#include "ui/barcode/barcode_editor_form.h"
#include "ui/barcode/ean_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane::barcode;
using namespace morvane::barcode::testing_support;
using morvane::printing::Color;

namespace {

// Records a non-fatal failure naming the control when it is not found and returns the lookup
// result as it is.
template <class T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// A type missing from the combo leaves it at index -1, and applying must keep the widget's type
// and text rather than take a combo entry.
TEST(BarcodeEditor, KeepsATypeTheListDoesNotOffer)
{
    // From a settings file: FIM A and "no type" are not in the list.
    for (TTypBarCode type : {bcFimA, bcNone}) {
        TEan widget;
        widget.setTypBarCode(type);
        const QString text = widget.ean().BarCode();
        TBarcodeEditorForm editor(&widget);
        EXPECT_EQ(child<QComboBox>(editor, "TypCombo")->currentIndex(), -1);
        editor.ApplyBtnClick();
        EXPECT_EQ(widget.ean().TypBarCode(), type);
        EXPECT_EQ(widget.ean().BarCode(), text);
    }
}

TEST(BarcodeEditor, SavingToIniLeavesTheControlAsItWasUntilOk)
{
    QTemporaryDir dir;
    TEan widget;
    widget.IniFileName = dir.filePath(QStringLiteral("b.ini"));
    widget.setTypBarCode(bcCode128);
    widget.setBarCode(QStringLiteral("ALT"));
    {
        TBarcodeEditorForm editor(&widget);
        auto *text = child<QLineEdit>(editor, "BarCodeEd");
        text->clear();
        QTest::keyClicks(text, QStringLiteral("NEU"));
        child<QCheckBox>(editor, "SecurityCheck")->setChecked(true);
        child<QPushButton>(editor, "SaveIniBtn")->click();
        editor.reject();
    }
    // reject discarded the edits on the widget, though the save button had already written "NEU"
    // with Security on to the file.
    EXPECT_EQ(widget.ean().BarCode(), QStringLiteral("ALT"));
    EXPECT_FALSE(widget.ean().Security);
    TCustomEAN saved;
    ASSERT_TRUE(LoadFromIniFile(saved, widget.IniFileName).ok);
    EXPECT_EQ(saved.TypBarCode(), bcCode128);
    EXPECT_EQ(saved.BarCode(), QStringLiteral("NEU"));
    EXPECT_TRUE(saved.Security);
}

TEST(BarcodeEditor, LoadingFromIniFillsTheWindowAndAppliesOnlyWithOk)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("b.ini"));
    TCustomEAN stored;
    stored.SetTypBarCode(bcCode39Standard);
    stored.SetBarCode(QStringLiteral("XYZ"));
    ASSERT_TRUE(SaveToIniFile(stored, ini).ok);

    TEan widget;
    widget.IniFileName = ini;
    const QString before = widget.ean().BarCode();
    TBarcodeEditorForm editor(&widget);
    child<QPushButton>(editor, "LoadIniBtn")->click();
    EXPECT_EQ(child<QLineEdit>(editor, "BarCodeEd")->text(), QStringLiteral("XYZ"));
    // The combo carries the type number as item data, so the loaded type is compared through
    // currentData.
    EXPECT_EQ(child<QComboBox>(editor, "TypCombo")->currentData().toInt(), int(bcCode39Standard));
    // Loading changed only the dialog; the widget keeps its default EAN-13 type and text until
    // apply.
    EXPECT_EQ(widget.ean().TypBarCode(), bcEan13);
    EXPECT_EQ(widget.ean().BarCode(), before);
    editor.ApplyBtnClick();
    EXPECT_EQ(widget.ean().TypBarCode(), bcCode39Standard);
    EXPECT_EQ(widget.ean().BarCode(), QStringLiteral("XYZ"));
}

TEST(BarcodeEditor, ControlWidensWhenTheTextGrows)
{
    TEan widget;
    widget.setTypBarCode(bcCode128);
    widget.setBarCode(QStringLiteral("A"));
    widget.resize(widget.ean().MinWidth(), 80);
    widget.setBarCode(QStringLiteral("A much longer text than before"));
    // With AutoSize on, setting a longer text widens the control to at least the new minimum
    // width.
    EXPECT_GE(widget.width(), widget.ean().MinWidth());
    // Without AutoSize the width is the caller's.
    widget.ean().AutoSize = false;
    widget.resize(50, 80);
    widget.setBarCode(QStringLiteral("Again a much longer text than before"));
    EXPECT_EQ(widget.width(), 50);
}

TEST(BarcodeEditor, ColourFontCaptionAndMaskPagesApply)
{
    TEan widget;
    widget.setBarCode(QStringLiteral("4006381333931"));
    widget.ean().BackgroundColor = Color{1, 2, 3};  // has no name in the list
    widget.ean().CaptionBottom.Font.pointSize = 7;
    TBarcodeEditorForm editor(&widget);
    auto *lines = child<QComboBox>(editor, "LinesColorCombo");
    // A named colour is picked from the list by its text; the background colour, which has no
    // entry, must survive apply unchanged.
    lines->setCurrentIndex(lines->findText(QStringLiteral("Red")));
    child<QCheckBox>(editor, "CaptionBottomVisibleCheck")->setChecked(true);
    QTest::keyClicks(child<QLineEdit>(editor, "CaptionBottomEd"), QStringLiteral("unten"));
    child<QComboBox>(editor, "CaptionBottomAlignCombo")->setCurrentIndex(2);
    child<QCheckBox>(editor, "CaptionBottomAutoSizeCheck")->setChecked(false);
    child<QCheckBox>(editor, "CaptionAutoCaptionCheck")->setChecked(true);
    // One box per printed digit; clearing the third prints a blank there.
    EXPECT_TRUE(editor.findChild<QCheckBox *>(QStringLiteral("MaskCheck13")));
    EXPECT_FALSE(editor.findChild<QCheckBox *>(QStringLiteral("MaskCheck14")));
    child<QCheckBox>(editor, "MaskCheck3")->setChecked(false);
    // The mask runs only up to the last cleared box, "_" for each kept digit and a blank for the
    // cleared one. Clearing box 5 and checking it again therefore restores "__ ".
    EXPECT_EQ(child<QLineEdit>(editor, "LabelMaskEd")->text(), QStringLiteral("__ "));
    child<QCheckBox>(editor, "MaskCheck5")->setChecked(false);
    child<QCheckBox>(editor, "MaskCheck5")->setChecked(true);
    EXPECT_EQ(child<QLineEdit>(editor, "LabelMaskEd")->text(), QStringLiteral("__ "));
    editor.ApplyBtnClick();

    const TCustomEAN &e = widget.ean();
    EXPECT_EQ(e.LinesColor, (Color{255, 0, 0}));
    EXPECT_EQ(e.BackgroundColor, (Color{1, 2, 3}));
    EXPECT_TRUE(e.CaptionBottom.Visible);
    EXPECT_EQ(e.CaptionBottom.Text, QStringLiteral("unten"));
    // Align combo index 2 maps to Center; the font size set before opening stays 7.
    EXPECT_EQ(e.CaptionBottom.Alignment, TCaptionAlignment::Center);
    EXPECT_FALSE(e.CaptionBottom.AutoSize);
    EXPECT_EQ(e.CaptionBottom.Font.pointSize, 7);
    EXPECT_TRUE(e.Caption.AutoCaption);
    EXPECT_EQ(e.LabelMask, QStringLiteral("__ "));
}

TEST(BarcodeEditor, SavedPicturesScan)
{
    QTemporaryDir dir;
    TEan widget;
    widget.setTypBarCode(bcCode128);
    widget.setBarCode(QStringLiteral("LAGER 7"));
    widget.ean().Security = true;
    // Sized for 3 px per module plus 60 px, so the saved pictures give the decoder whole-pixel
    // bars.
    widget.resize((widget.ean().MinWidth() - 1) * 3 + 60, 120);
    QStringList files;
    for (const char *name : {"b.bmp", "b.png", "b.jpg"}) {
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(widget.SaveToFile(path)) << name;
        files << path;
    }
    const BatchReadings read = decodeAll(files);
    for (const QString &f : files)
        EXPECT_EQ(read.zbar.value(f), QStringList{QStringLiteral("CODE-128:LAGER 7")}) << f.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
    ASSERT_TRUE(widget.SaveToFile(pdf));
    // The PDF is checked only for being a readable document that pdfinfo reports pages for.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}, QStringLiteral("apt-get install -y poppler-utils"))
                    .contains(QStringLiteral("Pages:")));
}

TEST(BarcodeEditor, Screenshots)
{
    // For a person to look at: every page of the window.
    const QByteArray keep = qgetenv("MORVANE_SCREENSHOT_DIR");
    // Skipped unless the folder is set; the pictures are meant for a person to look at.
    if (keep.isEmpty())
        GTEST_SKIP() << "set MORVANE_SCREENSHOT_DIR to keep the pictures";
    TEan widget;
    widget.setBarCode(QStringLiteral("4006381333931 12"));
    widget.ean().Caption.Text = QStringLiteral("Oben");
    TBarcodeEditorForm editor(&widget);
    editor.resize(620, 520);
    editor.show();
    auto *tabs = child<QTabWidget>(editor, "Pages");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Events are processed after switching tabs so the new page is laid out and painted before
        // grab().
        QApplication::processEvents();
        editor.grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/barcode_editor_%1.png").arg(i));
    }
}

}  // namespace
