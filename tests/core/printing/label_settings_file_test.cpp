/*
 * Checks the binary label settings file and the ini-backed LabelSettingsStore.
 * everyFileValueChanged differs from the defaults in each value the file stores, so after
 * serialize and parse any field that is lost, swapped or defaulted shows up in one comparison. The
 * tests parse every prefix of a full file to see that older, shorter files load group by group.
 * They also feed out-of-range values to both parse and outputbarcodes, check that parse leaves the
 * caller's current settings alone when the data is not a settings file, and check that save either
 * replaces the file or reports why not.
 */
#include "core/printing/label_layout.h"
#include "core/printing/label_settings_file.h"
#include "core/printing/label_settings_store.h"
#include "core/printing/recording_canvas.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

using namespace morvane::printing;

namespace {

// Differs from the defaults in every value a settings file holds, and only
// there.
LabelSettings everyFileValueChanged()
{
    LabelSettings s;
    s.Anzahl = 3;
    s.randed = 7;
    s.randyed = 8;
    s.abstandy = 2;
    s.abstandx = 3;
    s.problatt = 8;
    s.problattnebeneinander = 3;
    // Fractional millimetres show whether doubles come back exactly.
    s.breited = 63.5;
    s.hoched = 33.9;
    s.DPIEd = 600;
    s.RandinmmEd = 2;
    s.zRandLEd = 1;
    s.zRandOEd = 2;
    s.typeIndex = 1;
    // A non-ASCII heading; the file holds it one byte per character, as the 13-byte check below
    // shows.
    s.heading = QStringLiteral("Überschrift €");
    s.centred = true;
    s.autoSize = false;
    s.barcodeFont = {QStringLiteral("Courier New"), 11, true, false, true, false, Color{0, 0, 255}};
    s.labelFont = {QStringLiteral("Arial"), 7, false, true, false, true, Color{10, 20, 30}};
    s.articlePicture = true;
    s.replacementPicture = QStringLiteral("/bilder/logo.png");
    s.pictureWidthPercent = 50;
    s.pictureFree = true;
    s.pictureLeft = 4;
    s.pictureTop = 5;
    s.background = true;
    s.backgroundFile = QStringLiteral("/bilder/grund.jpg");
    s.backgroundWidth = 60;
    // Each text gets values from its index k: on for even k, free position every third k, left k +
    // 0.5, top 2k. Two texts swapped or lost in the file would therefore not compare equal.
    for (int k = 0; k < kLabelTextCount; ++k) {
        if (k == ltFreeText)
            continue;  // its switch is in the file, its text is not
        LabelText &t = s.texts[std::size_t(k)];
        t.on = k % 2 == 0;
        t.freePosition = k % 3 == 0;
        t.left = k + 0.5;
        t.top = 2 * k;
        // Prefixes are set only for the texts from ltFree1 to ltBookedQuantity.
        if (k >= ltFree1 && k <= ltBookedQuantity)
            t.prefix = QStringLiteral("P%1:").arg(k + 1);
    }
    s.texts[ltFreeText].on = true;
    s.nameLarger = true;
    s.fillCaptionWithName = true;
    s.salesPrice = true;
    s.printerIndex = 2;
    s.orientation = 0;
    s.wrapTexts = false;
    s.cutTexts = true;
    return s;
}

TEST(LabelSettingsFile, RoundTripKeepsEveryValueAndStartsWithTheFixedFields)
{
    const LabelSettings s = everyFileValueChanged();
    const QByteArray bytes = LabelSettingsFile::serialize(s);
    const auto loaded = LabelSettingsFile::parse(bytes, LabelSettings{});
    ASSERT_TRUE(loaded.ok);
    // A complete file holds all six groups.
    EXPECT_EQ(loaded.groups, 6);
    EXPECT_EQ(loaded.settings, s);
    // Writing what was read gives the same bytes again, so the format is stable.
    EXPECT_EQ(LabelSettingsFile::serialize(loaded.settings), bytes);

    // Thirteen doubles, then the type's list position and the heading.
    double first;
    // The copy is in host byte order, so this read takes the file's double layout to be the
    // host's.
    std::memcpy(&first, bytes.constData(), 8);
    EXPECT_EQ(first, 3.0);
    // Thirteen doubles of 8 bytes end at 104. The type's list position sits at 104, the heading
    // length 13 at 108 and its 13 bytes from 112. The two switches then sit at 125 and 126, and
    // the barcode font record starts at 127.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 104), 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 108), 13);
    EXPECT_EQ(bytes.mid(112, 13), QByteArray("\xDC" "berschrift \x80"));
    // The barcode font record: charset, colour (blue, green, red from the
    // top), name length in characters and the UTF-16 name, after the two
    // switches.
    EXPECT_EQ(bytes.mid(127, 7), QByteArray("\x01\x00\x00\xFF\x00\x0B" "C", 7));
}

TEST(LabelSettingsFile, OldShortFilesLoadTheirGroupsAndKeepTheRest)
{
    const LabelSettings file = everyFileValueChanged();
    const LabelSettings current;
    const QByteArray bytes = LabelSettingsFile::serialize(file);
    // One field standing for each group, in the order files grew.
    auto fromFile = [&](const LabelSettings &s, int group) {
        switch (group) {
        case 1: return s.Anzahl == file.Anzahl && s.orientation == file.orientation;
        case 2: return s.nameLarger == file.nameLarger && s.texts[ltFree1].top == file.texts[ltFree1].top;
        case 3: return s.fillCaptionWithName == file.fillCaptionWithName;
        case 4: return s.salesPrice == file.salesPrice && s.texts[ltFree4].prefix == file.texts[ltFree4].prefix;
        case 5: return s.texts[ltDate].prefix == file.texts[ltDate].prefix;
        default: return s.cutTexts == file.cutTexts && s.texts[ltPackingNote].on == file.texts[ltPackingNote].on;
        }
    };
    std::vector<int> ends;
    int groups = 0;
    // Parses every prefix of the file, from 0 bytes up. The group count must never fall as the
    // length grows, and each length where it rises marks the end of a group.
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const auto loaded = LabelSettingsFile::parse(bytes.left(length), current);
        ASSERT_GE(loaded.groups, groups);
        if (loaded.groups > groups)
            ends.push_back(int(length));
        groups = loaded.groups;
        // A parse counts as ok once at least one group has been read; with none, the current
        // settings come back untouched.
        EXPECT_EQ(loaded.ok, groups > 0);
        if (groups == 0)
            EXPECT_EQ(loaded.settings, current);
        // Groups that were read carry file values and later groups keep the current values. Since
        // the file differs from the defaults everywhere, one field per group tells which is which.
        for (int g = 1; g <= 6; ++g)
            EXPECT_EQ(fromFile(loaded.settings, g), g <= groups) << "group " << g;
    }
    // The five ends of older files, and the whole file.
    ASSERT_EQ(ends.size(), 6u);
    EXPECT_EQ(ends.back(), bytes.size());
}

TEST(LabelSettingsFile, HostileValuesAreBroughtIntoTheirControlsRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    LabelSettings raw;
    raw.Anzahl = 0;
    raw.problatt = -4;
    raw.problattnebeneinander = 0;
    raw.randed = nan;
    raw.randyed = 1e300;
    raw.breited = -std::numeric_limits<double>::infinity();
    raw.typeIndex = 99;
    raw.sprung = 1000;
    raw.texts[ltName].left = 1e308;
    raw.barcodeFont.pointSize = -3;
    raw.labelFont.family.clear();
    QByteArray bytes = LabelSettingsFile::serialize(raw);
    // A double field holding NaN itself, as a damaged file may.
    std::memcpy(bytes.data() + 8 * 5, &nan, 8);  // problatt

    const auto loaded = LabelSettingsFile::parse(bytes, LabelSettings{});
    ASSERT_TRUE(loaded.ok);
    const LabelSettings &s = loaded.settings;
    // Each hostile value is pulled into range. Zero and NaN counts become 1, a NaN margin 5, 1e300
    // becomes 100, a width of minus infinity 40, an unknown type 7, a huge text position 1000, and
    // an empty label font family falls back to "Arial Narrow".
    EXPECT_EQ(s.Anzahl, 1);
    EXPECT_EQ(s.problatt, 1);
    EXPECT_EQ(s.problattnebeneinander, 1);
    EXPECT_EQ(s.randed, 5);
    EXPECT_EQ(s.randyed, 100);
    EXPECT_EQ(s.breited, 40);
    EXPECT_EQ(s.typeIndex, 7);
    EXPECT_EQ(s.texts[ltName].left, 1000);
    EXPECT_EQ(s.barcodeFont.pointSize, 2);  // 3 pixels at 96 per inch, in whole points
    EXPECT_EQ(s.labelFont.family, QStringLiteral("Arial Narrow"));

    // A run given the raw values bounds them itself: one label a page, 100
    // positions skipped, never a division by zero.
    RecordingCanvas canvas({2480, 3508}, 300, true);
    LabelJob job;
    job.items.push_back({});
    EXPECT_EQ(outputbarcodes(canvas, job, raw, 1, true), 101);
}

TEST(LabelSettingsFile, FilesThatAreNoSettingsChangeNothing)
{
    LabelSettings current;
    current.Anzahl = 9;
    // Empty data, three bytes and 60 bytes of 0xFF all fail with an error text. The settings
    // passed in (Anzahl 9) come back unchanged.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("LDS"), QByteArray(60, '\xFF')}) {
        const auto loaded = LabelSettingsFile::parse(bytes, current);
        EXPECT_FALSE(loaded.ok);
        EXPECT_FALSE(loaded.error.isEmpty());
        EXPECT_EQ(loaded.settings, current);
    }
}

TEST(LabelSettingsFile, SaveReplacesTheFileOrReportsWhyNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("etiketten.lds"));
    LabelSettings s = everyFileValueChanged();
    ASSERT_TRUE(LabelSettingsFile::save(path, s));
    s.Anzahl = 5;
    ASSERT_TRUE(LabelSettingsFile::save(path, s));
    EXPECT_EQ(LabelSettingsFile::load(path, {}).settings.Anzahl, 5);
    // Saving twice leaves exactly one file in the folder and nothing beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"etiketten.lds"}));

    // A missing parent folder makes the save fail with a reason.
    const auto failed = LabelSettingsFile::save(dir.filePath(QStringLiteral("fehlt/etiketten.lds")), s);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // A folder where the file should be: the save fails and the folder stays.
    const QString blocked = dir.filePath(QStringLiteral("ordner.lds"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(LabelSettingsFile::save(blocked, s).ok);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

}  // namespace

namespace {

TEST(LabelSettingsStore, KeepsTheWindowsValuesBetweenRunsButNotTheFileOnlyOnes)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("fenster.ini"));
    LabelSettings s = everyFileValueChanged();
    // These values are kept between sessions but are not written to a settings file.
    s.sprung = 4;
    s.startStopLines = false;
    s.safeWidthsOnly = true;
    s.headingFont = {QStringLiteral("Times New Roman"), 14, true};
    s.freeText = QStringLiteral("Sonderposten");
    s.numberInverted = true;
    s.second = true;
    s.secondText = QStringLiteral("12345");
    s.secondTypeIndex = 3;
    {
        QSettings settings(ini, QSettings::IniFormat);
        morvane::printing::LabelSettingsStore::write(settings, s);
    }
    QSettings settings(ini, QSettings::IniFormat);
    const LabelSettings read = morvane::printing::LabelSettingsStore::read(settings);
    // Cutting, the printer and the label text font live elsewhere.
    LabelSettings expected = s;
    expected.cutTexts = LabelSettings{}.cutTexts;
    expected.printerIndex = LabelSettings{}.printerIndex;
    expected.orientation = LabelSettings{}.orientation;
    expected.labelFont = LabelSettings{}.labelFont;
    EXPECT_EQ(read, expected);

    // Damaged stored values come back bounded.
    settings.setValue(QStringLiteral("DruckenForm/Value/problattnebeneinander"), 0);
    settings.setValue(QStringLiteral("DruckenForm/Value/BarCodeType"), 77);
    const LabelSettings damaged = morvane::printing::LabelSettingsStore::read(settings);
    EXPECT_EQ(damaged.problattnebeneinander, 1);
    EXPECT_EQ(damaged.typeIndex, 7);
}

}  // namespace
