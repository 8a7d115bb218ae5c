/*
 * Stores label settings as keys of a QSettings section and reads them back. walk() names every key
 * together with its field and drives a Fields object. Fields either writes each value or, when
 * reading, replaces a field only where a stored value exists and converts to the field's type, so
 * reading and writing use the same keys. read() starts from defaults and bounds the result, and
 * write() syncs at the end.
 */
#include "core/printing/label_settings_store.h"

#include <QSettings>

namespace morvane::printing {

namespace {

// One walk over every stored value, for reading and for writing.
class Fields {
public:
    Fields(QSettings &ini, bool writing) : ini_(ini), writing_(writing) {}

    template <class T>
    void operator()(const QString &key, T &value)
    {
        // The full key is the section, then "/Value/", then the key, e.g. "Text3Prefix" is stored
        // under "<section>/Value/Text3Prefix".
        const QString full = QString::fromLatin1(LabelSettingsStore::kSection) + QStringLiteral("/Value/") + key;
        if (writing_)
            ini_.setValue(full, QVariant::fromValue(value));
        else if (const QVariant stored = ini_.value(full); stored.isValid() && stored.canConvert<T>())
            value = stored.value<T>();
    }

    // One font spreads over seven keys: Name, Size, Bold, Italic, Underline, StrikeOut and Color,
    // each appended to the given prefix.
    void font(const QString &key, Font &f)
    {
        (*this)(key + QStringLiteral("Name"), f.family);
        (*this)(key + QStringLiteral("Size"), f.pointSize);
        (*this)(key + QStringLiteral("Bold"), f.bold);
        (*this)(key + QStringLiteral("Italic"), f.italic);
        (*this)(key + QStringLiteral("Underline"), f.underline);
        (*this)(key + QStringLiteral("StrikeOut"), f.strikeOut);
        // The colour goes through a local int holding its BGR value and is converted back
        // afterwards, so when writing f.color is set again from its own value.
        int color = int(f.color.toBgr());
        (*this)(key + QStringLiteral("Color"), color);
        f.color = Color::fromBgr(std::uint32_t(color));
    }

private:
    QSettings &ini_;
    bool writing_;
};

void walk(Fields &f, LabelSettings &s)
{
    // These strings are the stored key names; if one changes, read() no longer finds values
    // written under the old name.
    f(QStringLiteral("Anzahl"), s.Anzahl);
    f(QStringLiteral("randed"), s.randed);
    f(QStringLiteral("randyed"), s.randyed);
    f(QStringLiteral("abstandy"), s.abstandy);
    f(QStringLiteral("abstandx"), s.abstandx);
    f(QStringLiteral("problatt"), s.problatt);
    f(QStringLiteral("problattnebeneinander"), s.problattnebeneinander);
    f(QStringLiteral("breited"), s.breited);
    f(QStringLiteral("hoched"), s.hoched);
    f(QStringLiteral("DPIEd"), s.DPIEd);
    f(QStringLiteral("RandinmmEd"), s.RandinmmEd);
    f(QStringLiteral("zRandLEd"), s.zRandLEd);
    f(QStringLiteral("zRandOEd"), s.zRandOEd);
    f(QStringLiteral("BarCodeType"), s.typeIndex);
    f(QStringLiteral("Edit1"), s.heading);
    f(QStringLiteral("BarcodezentriertCheck"), s.centred);
    f(QStringLiteral("AutoSizeCheck"), s.autoSize);
    f(QStringLiteral("FillCaptionwithDescCheck"), s.fillCaptionWithName);
    f(QStringLiteral("StartStopCheck"), s.startStopLines);
    f(QStringLiteral("AllowOnlySaveWidths"), s.safeWidthsOnly);
    f(QStringLiteral("TextUmbrechenCheck"), s.wrapTexts);
    f(QStringLiteral("sprungEd"), s.sprung);
    // Only the barcode and heading fonts have keys; labelFont, cutTexts, printerIndex and
    // orientation are not in the walk, so read() leaves their defaults.
    f.font(QStringLiteral("BarcodeFont"), s.barcodeFont);
    f.font(QStringLiteral("HeadingFont"), s.headingFont);
    for (int k = 0; k < kLabelTextCount; ++k) {
        LabelText &t = s.texts[std::size_t(k)];
        // Texts are keyed Text1 to Text15, the array index plus one, with five keys each.
        const QString n = QStringLiteral("Text%1").arg(k + 1);
        f(n + QStringLiteral("On"), t.on);
        f(n + QStringLiteral("Free"), t.freePosition);
        f(n + QStringLiteral("Left"), t.left);
        f(n + QStringLiteral("Top"), t.top);
        f(n + QStringLiteral("Prefix"), t.prefix);
    }
    f(QStringLiteral("NameLarger"), s.nameLarger);
    f(QStringLiteral("NameInverted"), s.nameInverted);
    f(QStringLiteral("NumberLarger"), s.numberLarger);
    f(QStringLiteral("NumberInverted"), s.numberInverted);
    f(QStringLiteral("FreeText"), s.freeText);
    f(QStringLiteral("SalesPrice"), s.salesPrice);
    f(QStringLiteral("ArticlePicture"), s.articlePicture);
    f(QStringLiteral("ReplacementPicture"), s.replacementPicture);
    f(QStringLiteral("PictureWidthPercent"), s.pictureWidthPercent);
    f(QStringLiteral("PictureFree"), s.pictureFree);
    f(QStringLiteral("PictureLeft"), s.pictureLeft);
    f(QStringLiteral("PictureTop"), s.pictureTop);
    f(QStringLiteral("Background"), s.background);
    f(QStringLiteral("BackgroundFile"), s.backgroundFile);
    f(QStringLiteral("BackgroundWidth"), s.backgroundWidth);
    f(QStringLiteral("Second"), s.second);
    f(QStringLiteral("SecondType"), s.secondTypeIndex);
    f(QStringLiteral("SecondText"), s.secondText);
    f(QStringLiteral("SecondWidth"), s.secondWidth);
    f(QStringLiteral("SecondHeight"), s.secondHeight);
    f(QStringLiteral("SecondLeft"), s.secondLeft);
    f(QStringLiteral("SecondTop"), s.secondTop);
    f(QStringLiteral("SecondShowLabels"), s.secondShowLabels);
}

}  // namespace

LabelSettings LabelSettingsStore::read(QSettings &ini)
{
    // A default-constructed start means any absent key yields its default.
    LabelSettings s;
    Fields f(ini, false);
    walk(f, s);
    // Brings stored values into range, so an edited or damaged file cannot reach a run unchecked.
    return s.bounded();
}

void LabelSettingsStore::write(QSettings &ini, const LabelSettings &settings)
{
    // A copy, because walk() takes a non-const reference for both directions.
    LabelSettings s = settings;
    Fields f(ini, true);
    walk(f, s);
    // Writes the changes to storage now instead of at a later point chosen by QSettings.
    ini.sync();
}

}  // namespace morvane::printing
