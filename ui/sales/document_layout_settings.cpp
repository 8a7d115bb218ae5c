/*
 * Builds the company, logo, currency and font settings pages of the documents window and turns
 * each user edit into a Change handed to apply_; the pages never write settings themselves. Each
 * form row is bound to one DocumentSettings member through a pointer-to-member, and that pair is
 * kept in texts_, numbers_ or checks_ so show() can refill every box. show() copies the settings
 * into shown_ and the widgets while filling_ is set, and the edit handlers ignore signals raised
 * then. Handlers for text and number boxes compare against shown_, so finishing an edit without a
 * change hands nothing on.
 */
#include "ui/sales/document_layout_settings.h"

#include "core/app/workspace.h"
#include "core/printing/picture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// The page gets its QFormLayout here so that form() can cast the layout back later; the object
// name is the untranslated title.
QWidget *formPage(QWidget *parent, const char *name)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QString::fromUtf8(name));
    new QFormLayout(page);
    return page;
}

// The cast is unchecked. The page must come from formPage; the fonts page has a QVBoxLayout and
// must not be passed here.
QFormLayout *form(QWidget *page)
{
    return static_cast<QFormLayout *>(page->layout());
}

// Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike out. For example, style 5 gives a
// bold, underlined font. The font buttons write the same bits back.
QFont toQFont(const sales::Font &f)
{
    QFont q(f.face, f.points);
    q.setBold(f.style & 1);
    q.setItalic(f.style & 2);
    q.setUnderline(f.style & 4);
    q.setStrikeOut(f.style & 8);
    return q;
}

}  // namespace

// The four pages are children of `parent`, not of this object. Rows appear on each page in the
// order of the calls below.
TDocumentSettingsPages::TDocumentSettingsPages(app::Workspace &ws, std::function<void(const Change &)> apply,
                                               QWidget *parent)
    : QObject(parent), ws_(ws), apply_(std::move(apply)), company_(formPage(parent, "Firma-Grundeinstellungen")),
      logo_(formPage(parent, "Logo")), currency_(formPage(parent, "Währung")), fonts_(new QWidget(parent))
{
    using S = sales::DocumentSettings;
    textField(company_, "Firma:", &S::company);
    textField(company_, "Strasse und Nr.:", &S::street);
    textField(company_, "PLZ:", &S::postcode);
    textField(company_, "Ort:", &S::town);
    textField(company_, "Tel.:", &S::telephone);
    textField(company_, "Fax:", &S::fax);
    textField(company_, "Steuernummer:", &S::taxNumber);
    textField(company_, "eMail:", &S::email);
    textField(company_, "Homepage:", &S::homepage);
    textField(company_, "Zusatz Text:", &S::additionalCompanyText);
    textField(company_, "Kopfzeile:", &S::headerLine);
    textField(company_, "Fußzeile:", &S::footerLine);
    textField(company_, "Fußzeile 2:", &S::footerLine2);
    textField(company_, "Fußzeile 3:", &S::footerLine3);
    // Spin boxes are limited to these ranges. A stored value outside a range is shown clamped to
    // it.
    numberField(company_, "Rand links/rechts:", &S::marginLeftRight, 0, 1000);
    numberField(company_, "Rand oben/unten:", &S::marginTopBottom, 0, 1000);
    numberField(company_, "Anschrift von oben:", &S::addressFromTop, 0, 1000);
    numberField(company_, "Adresse von links:", &S::addressFromLeft, 0, 1000);
    numberField(company_, "Linienstärke:", &S::lineWidth, 0, 100);
    checkField(company_, "Fußzeile zentiert", &S::footerCentred);
    checkField(company_, "Kopf- und Fußzeile unterstreichen", &S::underlineHeaderFooter);
    checkField(company_, "Leerzeile zwischen Straße und Ort", &S::blankLineStreetTown);
    checkField(company_, "Bindestrich zwischen Land und PLZ einfügen", &S::hyphenCountryPostcode);
    checkField(company_, "Firmenname auch rechts über der Adresse", &S::companyNameRight);
    checkField(company_, "Adresse nicht nochmal rechts anzeigen", &S::noAddressRight);
    checkField(company_, "Spalte Einheit nicht anzeigen", &S::hideUnitColumn);
    checkField(company_, "Keine Preis Berechnungen für Lieferschein", &S::noPricesOnDeliveryNote);
    checkField(company_, "Keine MwSt berechnen", &S::noVat);

    textField(logo_, "Dateiname:", &S::logoFile);
    auto *browse = new QPushButton(QStringLiteral("..."), logo_);
    browse->setObjectName(QStringLiteral("LogoDateiBtn"));
    form(logo_)->addRow(QString(), browse);
    connect(browse, &QPushButton::clicked, this, &TDocumentSettingsPages::LogoDateiBtnClick);
    numberField(logo_, "Von links (mm):", &S::logoLeft, 0, 10000);
    numberField(logo_, "Von oben (mm):", &S::logoTop, 0, 10000);
    // The lower bound of 0.01 keeps the logo width above zero.
    numberField(logo_, "Breite (mm):", &S::logoWidth, 0.01, 10000);

    textField(currency_, "Währung:", &S::currency);

    fonts_->setObjectName(QStringLiteral("Schriftarten"));
    auto *fontsLayout = new QVBoxLayout(fonts_);
    // Caption n-1 belongs to button FontBtnn and to fonts[n-1]. The eight captions match the
    // loop's n from 1 to 8.
    const char *const buttons[] = {"Schriftart Adressen...",      "Schriftart Kopfzeile...",
                                   "Schriftart Absender klein...", "Schriftart Betreff...",
                                   "Schriftart Tabelle...",        "Schriftart Rechnungstext..",
                                   "Schriftart Fußzeile...",       "Adresse Firma..."};
    for (int n = 1; n <= 8; ++n) {
        auto *b = new QPushButton(tr_(QString::fromUtf8(buttons[n - 1])), fonts_);
        b->setObjectName(QStringLiteral("FontBtn%1").arg(n));
        b->setAutoDefault(false);
        fontsLayout->addWidget(b);
        // The dialog starts from the shown font. A cancelled dialog leaves ok false and changes
        // nothing.
        connect(b, &QPushButton::clicked, this, [this, n] {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, toQFont(shown_.fonts[std::size_t(n - 1)]), fonts_);
            if (!ok)
                return;
            // Starting from a copy of the shown font means only face, points and style are
            // replaced.
            sales::Font f = shown_.fonts[std::size_t(n - 1)];
            f.face = chosen.family();
            // pointSize() is -1 for a font sized in pixels. In that case the old point size is
            // kept.
            f.points = chosen.pointSize() > 0 ? chosen.pointSize() : f.points;
            f.style = std::uint8_t((chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) | (chosen.underline() ? 4 : 0) |
                                   (chosen.strikeOut() ? 8 : 0));
            // The dialog goes through chooseFont, so it shares the range check and the apply_ call
            // with direct callers.
            chooseFont(n, f);
        });
    }
    fontsLayout->addStretch();
}

QString TDocumentSettingsPages::tr_(const QString &german) const
{
    return ws_.translator.translate(german);
}

// The object name stays the untranslated label, so the edit can be found by name in any language;
// only the row caption is translated.
void TDocumentSettingsPages::textField(QWidget *page, const char *label, QString sales::DocumentSettings::*member)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromUtf8(label));
    form(page)->addRow(tr_(QString::fromUtf8(label)), edit);
    texts_.emplace_back(edit, member);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, member] {
        // editingFinished fires on Enter or on losing focus. The Change captures a copy of the
        // text, so it does not depend on the edit afterwards.
        if (!filling_ && shown_.*member != edit->text())
            apply_([text = edit->text(), member](sales::DocumentSettings &s) { s.*member = text; });
    });
}

void TDocumentSettingsPages::numberField(QWidget *page, const char *label, double sales::DocumentSettings::*member,
                                         double min, double max)
{
    auto *box = new QDoubleSpinBox(page);
    box->setObjectName(QString::fromUtf8(label));
    box->setRange(min, max);
    box->setDecimals(2);
    form(page)->addRow(tr_(QString::fromUtf8(label)), box);
    numbers_.emplace_back(box, member);
    connect(box, &QDoubleSpinBox::editingFinished, this, [this, box, member] {
        if (!filling_ && shown_.*member != box->value())
            apply_([value = box->value(), member](sales::DocumentSettings &s) { s.*member = value; });
    });
}

// The caption sits in the check box itself, so the row spans both form columns.
void TDocumentSettingsPages::checkField(QWidget *page, const char *label, bool sales::DocumentSettings::*member)
{
    auto *check = new QCheckBox(tr_(QString::fromUtf8(label)), page);
    check->setObjectName(QString::fromUtf8(label));
    form(page)->addRow(check);
    checks_.emplace_back(check, member);
    // toggled also fires for setChecked in show(); the filling_ check keeps that refill from being
    // handed back to apply_.
    connect(check, &QCheckBox::toggled, this, [this, member](bool on) {
        if (!filling_)
            apply_([on, member](sales::DocumentSettings &s) { s.*member = on; });
    });
}

// shown_ is updated before the widgets, so handlers that run later compare against these settings.
void TDocumentSettingsPages::show(const sales::DocumentSettings &settings)
{
    filling_ = true;
    shown_ = settings;
    // An edit with focus is skipped so that text being typed is not overwritten. Other edits are
    // set only when their text differs.
    for (auto &[edit, member] : texts_)
        if (!edit->hasFocus() && edit->text() != settings.*member)
            edit->setText(settings.*member);
    for (auto &[box, member] : numbers_)
        if (!box->hasFocus())
            box->setValue(settings.*member);
    // Check boxes are set whether or not they have focus.
    for (auto &[check, member] : checks_)
        check->setChecked(settings.*member);
    filling_ = false;
}

void TDocumentSettingsPages::chooseFont(int n, const sales::Font &font)
{
    // n outside 1..8, for example 0 or 9, is ignored, which keeps the fonts index in range.
    if (n < 1 || n > 8)
        return;
    apply_([n, font](sales::DocumentSettings &s) { s.fonts[std::size_t(n - 1)] = font; });
}

void TDocumentSettingsPages::LogoDateiBtnClick()
{
    // The dialog opens at the current logo file. Cancelling returns an empty path, and then
    // nothing is applied.
    const QString path = QFileDialog::getOpenFileName(logo_, QString(), shown_.logoFile, printing::Picture::openFilter());
    if (!path.isEmpty())
        apply_([path](sales::DocumentSettings &s) { s.logoFile = path; });
}

}  // namespace morvane::ui
