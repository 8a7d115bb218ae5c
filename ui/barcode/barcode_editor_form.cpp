/*
 * Edits a bar code control's settings in a tool window with a live preview. The constructor builds
 * the tabs, connects each control to updatePreview(), and loads the target through loadFrom().
 * updatePreview() writes the controls into the preview's TCustomEAN through applyTo(). The mask
 * tab's check boxes are rebuilt from the preview's printed text whenever the text, mask or type
 * changes. The target changes only in ApplyBtnClick(), reached from OK or Apply. settings() builds
 * a detached copy for INI saving and picture files, and loading_ silences updatePreview() while
 * loadFrom() sets the controls one by one.
 */
#include "ui/barcode/barcode_editor_form.h"

#include "core/barcode/barcode_colors.h"
#include "core/barcode/barcode_type_info.h"
#include "core/barcode/text_rules.h"
#include "ui/barcode/ean_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvane::barcode {

namespace {

// Sets the object name and returns the same widget, so that creating and naming fit in one
// expression.
template <class T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Lets a string literal name the widget; the literal is read as Latin-1.
template <class T>
T *named(T *w, const char *name)
{
    return named(w, QLatin1String(name));
}

// Builds the text of the font labels. For example, family Serif at 12 points, bold, gives "Serif,
// 12 pt, bold"; underline and strike-out are not shown.
QString describe(const printing::Font &f)
{
    QString s = f.family + QStringLiteral(", ") + QString::number(f.pointSize) + QStringLiteral(" pt");
    if (f.bold)
        s += QStringLiteral(", bold");
    if (f.italic)
        s += QStringLiteral(", italic");
    return s;
}

// Returns false and leaves font unchanged when the dialog is cancelled. On OK, family, styles and
// usually the size are overwritten and the function returns true.
bool chooseFont(printing::Font &font, QWidget *parent)
{
    QFont initial(font.family);
    // A stored size of 0 or less opens the dialog at 10 pt.
    initial.setPointSizeF(font.pointSize > 0 ? font.pointSize : 10);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    initial.setUnderline(font.underline);
    initial.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return false;
    font.family = chosen.family();
    // A chosen font with no point size (pointSizeF() at or below 0, as for pixel-sized fonts)
    // keeps the previous size.
    font.pointSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : font.pointSize;
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    return true;
}

// A colour that has no name in the list is offered as itself, so that
// opening and applying the editor never changes it.
void selectColor(QComboBox *combo, printing::Color color)
{
    // Removes any entry appended after the named colours by an earlier call, so at most one
    // unnamed colour is ever listed.
    for (int i = combo->count() - 1; i >= int(BarcodeColorList().size()); --i)
        combo->removeItem(i);
    int index = BarcodeColorIndex(color);
    if (index < 0) {
        // The label is the BGR value as six hex digits, and the same value is stored as item data,
        // so selectedColor() gives the colour back unchanged.
        combo->addItem(QStringLiteral("#%1").arg(color.toBgr(), 6, 16, QLatin1Char('0')), color.toBgr());
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

printing::Color selectedColor(const QComboBox *combo)
{
    // Named and unnamed entries alike hold their BGR value as item data.
    return printing::Color::fromBgr(combo->currentData().toUInt());
}

}  // namespace

TBarcodeEditorForm::TBarcodeEditorForm(TEan *target, QWidget *parent) : QDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("TBarcodeEditorForm"));
    setWindowTitle(QStringLiteral("Bar code editor"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    preview_ = named(new TEan(this), "PreviewEan");
    preview_->ean().DisableEditor = true;
    preview_->setMinimumHeight(100);
    layout->addWidget(preview_);
    auto *tabs = named(new QTabWidget(this), "Pages");
    layout->addWidget(tabs);

    auto *text = new QWidget;
    auto *tf = new QFormLayout(text);
    TypCombo = named(new QComboBox, "TypCombo");
    // Offers types 1 to kLastOfferedTypBarCode, and each item carries its type number as data for
    // findData() in loadFrom() and for TypComboChange().
    for (int t = 1; t <= kLastOfferedTypBarCode; ++t)
        TypCombo->addItem(BarcodeTypeInfo(TTypBarCode(t)).Name, t);
    BarCodeEd = named(new QLineEdit, "BarCodeEd");
    CharsLabel = named(new QLabel, "CharsLabel");
    CharsLabel->setWordWrap(true);
    AddUpCheck = named(new QCheckBox(QStringLiteral("EAN && ISBN Add Up")), "AddUpCheck");
    tf->addRow(TypCombo);
    tf->addRow(BarCodeEd);
    tf->addRow(CharsLabel);
    tf->addRow(AddUpCheck);
    tabs->addTab(text, QStringLiteral("Text && bar code type"));

    auto *colors = new QWidget;
    auto *cf = new QFormLayout(colors);
    BackgroundColorCombo = colorCombo("BackgroundColorCombo");
    LinesColorCombo = colorCombo("LinesColorCombo");
    TransparentCheck = named(new QCheckBox(QStringLiteral("Transparent")), "TransparentCheck");
    FontAutoSizeCheck = named(new QCheckBox(QStringLiteral("Font auto size")), "FontAutoSizeCheck");
    FontBtn = named(new QPushButton(QStringLiteral("Font...")), "FontBtn");
    FontLabel = named(new QLabel, "FontLabel");
    cf->addRow(QStringLiteral("Background color"), BackgroundColorCombo);
    cf->addRow(QStringLiteral("Lines color"), LinesColorCombo);
    cf->addRow(TransparentCheck);
    cf->addRow(FontAutoSizeCheck);
    cf->addRow(FontBtn, FontLabel);
    tabs->addTab(colors, QStringLiteral("Colors && Fonts"));
    // The digit font lives in digitFont_ rather than in a control, so a new choice reaches the
    // preview only through this explicit refresh.
    connect(FontBtn, &QPushButton::clicked, this, [this] {
        if (chooseFont(digitFont_, this))
            updatePreview();
    });

    tabs->addTab(captionPage(caption_, QStringLiteral("Caption")), QStringLiteral("Caption"));
    tabs->addTab(captionPage(captionBottom_, QStringLiteral("CaptionBottom")), QStringLiteral("Bottom caption"));

    auto *mask = new QWidget;
    auto *mf = new QVBoxLayout(mask);
    mf->addWidget(new QLabel(QStringLiteral("Printed digits (a cleared box prints a blank)")));
    maskGrid_ = new QGridLayout;
    mf->addLayout(maskGrid_);
    LabelMaskEd = named(new QLineEdit, "LabelMaskEd");
    mf->addWidget(new QLabel(QStringLiteral("Mask (\"_\" keeps the digit)")));
    mf->addWidget(LabelMaskEd);
    mf->addStretch();
    tabs->addTab(mask, QStringLiteral("Mask"));

    auto *misc = new QWidget;
    auto *xf = new QFormLayout(misc);
    AngleEd = named(new QSpinBox, "AngleEd");
    AngleEd->setRange(0, 359);
    WidthEd = named(new QSpinBox, "WidthEd");
    WidthEd->setRange(1, 10000);
    HeightEd = named(new QSpinBox, "HeightEd");
    HeightEd->setRange(1, 10000);
    StartStopCheck = named(new QCheckBox(QStringLiteral("Show start/stop lines")), "StartStopCheck");
    ShowLabelsCheck = named(new QCheckBox(QStringLiteral("Show labels")), "ShowLabelsCheck");
    SecurityCheck = named(new QCheckBox(QStringLiteral("Security zoom")), "SecurityCheck");
    xf->addRow(QStringLiteral("Angle in degrees"), AngleEd);
    xf->addRow(QStringLiteral("Width"), WidthEd);
    xf->addRow(QStringLiteral("Height"), HeightEd);
    xf->addRow(StartStopCheck);
    xf->addRow(ShowLabelsCheck);
    xf->addRow(SecurityCheck);
    tabs->addTab(misc, QStringLiteral("Misc."));

    auto *functions = new QWidget;
    auto *ff = new QVBoxLayout(functions);
    auto *loadBtn = named(new QPushButton(QStringLiteral("Load from INI file")), "LoadIniBtn");
    auto *saveBtn = named(new QPushButton(QStringLiteral("Save to INI file")), "SaveIniBtn");
    auto *copyBtn = named(new QPushButton(QStringLiteral("Copy to clipboard")), "CopyBtn");
    ff->addWidget(loadBtn);
    ff->addWidget(saveBtn);
    ff->addWidget(copyBtn);
    // One button per picture format; each click hands its file filter and suffix to
    // saveAsPicture().
    const struct {
        const char *name;
        const char *caption;
        const char *filter;
        const char *suffix;
    } saves[] = {
        {"SaveBmpBtn", "Save as bitmap...", "Bitmap file (*.bmp)", "bmp"},
        {"SavePngBtn", "Save as PNG...", "PNG file (*.png)", "png"},
        {"SaveJpegBtn", "Save as JPEG...", "JPEG file (*.jpg *.jpeg)", "jpg"},
        {"SavePdfBtn", "Save as PDF...", "PDF file (*.pdf)", "pdf"},
    };
    for (const auto &s : saves) {
        auto *btn = named(new QPushButton(QLatin1String(s.caption)), s.name);
        ff->addWidget(btn);
        const QString filter = QLatin1String(s.filter);
        const QString suffix = QLatin1String(s.suffix);
        // filter and suffix are captured by value as QStrings because saves is local to the
        // constructor.
        connect(btn, &QPushButton::clicked, this, [this, filter, suffix] { saveAsPicture(filter, suffix); });
    }
    ff->addStretch();
    tabs->addTab(functions, QStringLiteral("Functions"));
    // Loading and saving go between the file and the window; the control
    // changes only with OK or Apply.
    connect(loadBtn, &QPushButton::clicked, this, [this] {
        // Hands LoadFromIni() a copy built from the window's current values. Only when it returns
        // true are the controls reloaded from that copy.
        TCustomEAN loaded = settings();
        if (target_->LoadFromIni(loaded))
            loadFrom(loaded);
    });
    connect(saveBtn, &QPushButton::clicked, this, [this] { target_->SaveToIni(settings()); });
    connect(copyBtn, &QPushButton::clicked, this, [this] { preview_->CopyToClipboard(); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // OK applies and then closes the window; Apply applies and leaves it open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ApplyBtnClick();
        accept();
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &TBarcodeEditorForm::ApplyBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated is emitted only for a user's choice, so loadFrom() setting the index does not run
    // TypComboChange() and replace the loaded bar code text.
    connect(TypCombo, &QComboBox::activated, this, &TBarcodeEditorForm::TypComboChange);
    // Text and mask edits change the printed characters. The preview is updated first because
    // rebuildMaskBoxes() reads its printed text.
    connect(BarCodeEd, &QLineEdit::textEdited, this, [this] {
        updatePreview();
        rebuildMaskBoxes();
    });
    connect(LabelMaskEd, &QLineEdit::textEdited, this, [this] {
        updatePreview();
        rebuildMaskBoxes();
    });
    // These signals also fire while loadFrom() sets values in code; loading_ turns those calls
    // into no-ops.
    for (QCheckBox *c : {AddUpCheck, TransparentCheck, FontAutoSizeCheck, StartStopCheck, ShowLabelsCheck,
                         SecurityCheck, caption_.visible, caption_.autoCaption, caption_.autoSize,
                         captionBottom_.visible, captionBottom_.autoCaption, captionBottom_.autoSize})
        connect(c, &QCheckBox::toggled, this, &TBarcodeEditorForm::updatePreview);
    for (QComboBox *c : {BackgroundColorCombo, LinesColorCombo, caption_.alignment, captionBottom_.alignment})
        connect(c, &QComboBox::currentIndexChanged, this, &TBarcodeEditorForm::updatePreview);
    for (QLineEdit *e : {caption_.text, captionBottom_.text})
        connect(e, &QLineEdit::textEdited, this, &TBarcodeEditorForm::updatePreview);
    connect(AngleEd, &QSpinBox::valueChanged, this, &TBarcodeEditorForm::updatePreview);

    // loadFrom() runs after every connection is made, and it ends with one refresh of the preview
    // and the mask boxes.
    loadFrom(target_->ean());
    // Width and height are taken from the control's size, not from its TCustomEAN, and are read
    // back only by ApplyBtnClick() and saveAsPicture().
    WidthEd->setValue(target_->width());
    HeightEd->setValue(target_->height());
}

// Entries follow BarcodeColorList() order, and selectColor() relies on that count when it trims
// the extras past it. Each entry shows a 16 by 16 swatch and holds the colour's BGR value as data.
QComboBox *TBarcodeEditorForm::colorCombo(const char *name)
{
    auto *combo = named(new QComboBox, name);
    for (const NamedColor &c : BarcodeColorList()) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(c.color.r, c.color.g, c.color.b));
        combo->addItem(QIcon(swatch), QLatin1String(c.name), c.color.toBgr());
    }
    return combo;
}

// Fills one caption tab and stores its controls in c. Object names carry the prefix so that the
// two tabs differ, for example "CaptionBottomVisibleCheck". The font button's lambda keeps a
// reference to c, so c must live as long as the window, as the members caption_ and captionBottom_
// do.
QWidget *TBarcodeEditorForm::captionPage(CaptionControls &c, const QString &prefix)
{
    auto *page = new QWidget;
    auto *f = new QFormLayout(page);
    c.visible = named(new QCheckBox(QStringLiteral("Visible")), prefix + QStringLiteral("VisibleCheck"));
    c.text = named(new QLineEdit, prefix + QStringLiteral("Ed"));
    c.alignment = named(new QComboBox, prefix + QStringLiteral("AlignCombo"));
    // loadFrom() and applyTo() use the index directly as the TCaptionAlignment value, so this item
    // order has to follow that enum.
    c.alignment->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    c.autoCaption = named(new QCheckBox(QStringLiteral("AutoCaption")), prefix + QStringLiteral("AutoCaptionCheck"));
    c.autoSize = named(new QCheckBox(QStringLiteral("AutoSize")), prefix + QStringLiteral("AutoSizeCheck"));
    c.fontBtn = named(new QPushButton(QStringLiteral("Font...")), prefix + QStringLiteral("FontBtn"));
    c.fontLabel = named(new QLabel, prefix + QStringLiteral("FontLabel"));
    f->addRow(c.visible);
    f->addRow(QStringLiteral("Text"), c.text);
    f->addRow(QStringLiteral("Alignment"), c.alignment);
    f->addRow(c.autoCaption);
    f->addRow(c.autoSize);
    f->addRow(c.fontBtn, c.fontLabel);
    connect(c.fontBtn, &QPushButton::clicked, this, [this, &c] {
        if (chooseFont(c.font, this))
            updatePreview();
    });
    return page;
}

void TBarcodeEditorForm::loadFrom(const TCustomEAN &e)
{
    // Set for the whole load so that the many toggled and changed signals it triggers do not each
    // apply a half-loaded state to the preview.
    loading_ = true;
    // A type the list does not offer (from a settings file) stays selected
    // as it is: the list shows none, and applying keeps it.
    type_ = e.TypBarCode();
    TypCombo->setCurrentIndex(TypCombo->findData(int(type_)));
    BarCodeEd->setText(e.BarCode());
    CharsLabel->setText(e.GetSetOfCharsVisible());
    AddUpCheck->setChecked(e.Ean13AddUp);
    selectColor(BackgroundColorCombo, e.BackgroundColor);
    selectColor(LinesColorCombo, e.LinesColor);
    TransparentCheck->setChecked(e.Transparent);
    FontAutoSizeCheck->setChecked(e.FontAutoSize);
    digitFont_ = e.Font;
    // The top and bottom caption tabs are filled by the same loop, which pairs each set of
    // controls with its caption in e.
    for (auto [c, cap] : {std::pair{&caption_, &e.Caption}, std::pair{&captionBottom_, &e.CaptionBottom}}) {
        c->visible->setChecked(cap->Visible);
        c->text->setText(cap->Text);
        c->alignment->setCurrentIndex(int(cap->Alignment));
        c->autoCaption->setChecked(cap->AutoCaption);
        c->autoSize->setChecked(cap->AutoSize);
        c->font = cap->Font;
    }
    LabelMaskEd->setText(e.LabelMask);
    // Brings any stored angle into the spin box range 0..359. For example, -90 gives ((-90 % 360)
    // + 360) % 360 = 270, and 450 gives 90.
    AngleEd->setValue(((e.Angle % 360) + 360) % 360);
    StartStopCheck->setChecked(e.StartStopLines);
    ShowLabelsCheck->setChecked(e.ShowLabels);
    SecurityCheck->setChecked(e.Security);
    // The flag is cleared before the single refresh, so the preview and mask boxes are built once
    // from the complete set of values.
    loading_ = false;
    updatePreview();
    rebuildMaskBoxes();
}

void TBarcodeEditorForm::TypComboChange()
{
    // The preview takes the new type first. The text field and the character hint are then read
    // back from the preview, so they show what the preview holds under that type.
    type_ = TTypBarCode(TypCombo->currentData().toInt());
    preview_->setTypBarCode(type_);
    BarCodeEd->setText(preview_->ean().BarCode());
    CharsLabel->setText(preview_->ean().GetSetOfCharsVisible());
    updatePreview();
    rebuildMaskBoxes();
}

void TBarcodeEditorForm::applyTo(TCustomEAN &e) const
{
    // SetTypBarCode() is called only when the type differs. The text is set after it, so the
    // entered text is applied under the new type.
    if (type_ != e.TypBarCode())
        e.SetTypBarCode(type_);
    e.SetBarCode(BarCodeEd->text());
    e.Ean13AddUp = AddUpCheck->isChecked();
    e.BackgroundColor = selectedColor(BackgroundColorCombo);
    e.LinesColor = selectedColor(LinesColorCombo);
    e.Transparent = TransparentCheck->isChecked();
    e.FontAutoSize = FontAutoSizeCheck->isChecked();
    e.Font = digitFont_;
    for (auto [c, cap] : {std::pair{&caption_, &e.Caption}, std::pair{&captionBottom_, &e.CaptionBottom}}) {
        cap->Visible = c->visible->isChecked();
        cap->Text = c->text->text();
        // An empty alignment selection (-1) counts as index 0.
        cap->Alignment = TCaptionAlignment(std::max(0, c->alignment->currentIndex()));
        cap->AutoCaption = c->autoCaption->isChecked();
        cap->AutoSize = c->autoSize->isChecked();
        cap->Font = c->font;
    }
    e.LabelMask = LabelMaskEd->text();
    e.Angle = AngleEd->value();
    e.StartStopLines = StartStopCheck->isChecked();
    e.ShowLabels = ShowLabelsCheck->isChecked();
    e.Security = SecurityCheck->isChecked();
}

TCustomEAN TBarcodeEditorForm::settings() const
{
    // Starts from the target's settings so that fields the window does not show carry over, and
    // then overwrites the shown ones.
    TCustomEAN copy = target_->ean();
    // The copy must not call back into the control it came from.
    copy.OnChangeBarCode = {};
    copy.OnChangeTypCode = {};
    copy.OnPaint = {};
    copy.OnMessage = {};
    // The four callbacks are cleared before applyTo(), so any callbacks that applying triggers
    // have nothing to run.
    applyTo(copy);
    return copy;
}

void TBarcodeEditorForm::updatePreview()
{
    // Skips the refresh while loadFrom() is still setting controls.
    if (loading_)
        return;
    TCustomEAN &p = preview_->ean();
    // Writes every control into the preview's own settings. The font labels are refreshed here
    // too, because the fonts are kept in members rather than in controls.
    applyTo(p);
    p.DisableEditor = true;
    FontLabel->setText(describe(digitFont_));
    caption_.fontLabel->setText(describe(caption_.font));
    captionBottom_.fontLabel->setText(describe(captionBottom_.font));
    preview_->update();
}

void TBarcodeEditorForm::rebuildMaskBoxes()
{
    // Deleting a widget takes it out of the grid layout, so the new boxes can take the freed
    // cells.
    for (QCheckBox *c : MaskChecks)
        delete c;
    MaskChecks.clear();
    const QString printed = preview_->ean().PrintedText();
    const QString mask = LabelMaskEd->text();
    // Sixteen boxes per row; for example, position 20 goes to row 20 / 16 = 1, column 20 % 16 = 4.
    constexpr int kPerRow = 16;
    for (int i = 0; i < printed.size(); ++i) {
        // Names count from 1, so position 0 is "MaskCheck1".
        auto *box = named(new QCheckBox(QString(printed[i])), QStringLiteral("MaskCheck%1").arg(i + 1));
        box->setChecked(maskPrintsPosition(mask, i));
        maskGrid_->addWidget(box, i / kPerRow, i % kPerRow);
        // A toggle rewrites the mask for that position and refreshes the preview, but it does not
        // rebuild the boxes, so the clicked box stays alive. setText() does not emit textEdited,
        // so LabelMaskEd's own handler does not run here.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            LabelMaskEd->setText(maskWithPosition(LabelMaskEd->text(), i, on));
            updatePreview();
        });
        MaskChecks.push_back(box);
    }
}

void TBarcodeEditorForm::saveAsPicture(const QString &filter, const QString &extension)
{
    // The drawing at the size the control would get, from what the window
    // shows.
    TEan picture;
    // Uses the detached copy from settings(), so the temporary control carries none of the
    // target's callbacks.
    picture.ean() = settings();
    picture.resize(WidthEd->value(), HeightEd->value());
    picture.SaveAsFile(filter, extension);
}

void TBarcodeEditorForm::ApplyBtnClick()
{
    // Writes straight into the target's settings, keeping its callbacks. The size is set
    // afterwards, and fitWidth() runs before the repaint request.
    applyTo(target_->ean());
    target_->resize(WidthEd->value(), HeightEd->value());
    target_->fitWidth();
    target_->update();
}

}  // namespace morvane::barcode
