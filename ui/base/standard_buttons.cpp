/*
 * Gives Qt's standard buttons the program's captions in two ways. A QTranslator installed in the
 * application answers Qt's theme lookups of English captions with the German caption from
 * kCaptions, passed through captionLanguage when one is set. translateStandardButtons instead sets
 * the captions of an existing box directly. Both read the same table, so a button missing from it
 * keeps Qt's caption.
 */
#include "ui/base/standard_buttons.h"

#include "core/i18n/translator.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTranslator>

namespace morvane::ui {

namespace {

struct Caption {
    QDialogButtonBox::StandardButton button;
    const char *english;  // as Qt names it, without its mnemonic
    const char *german;
};

// Abort and Cancel share the caption "Abbrechen".
constexpr Caption kCaptions[] = {
    {QDialogButtonBox::Ok, "OK", "OK"},
    {QDialogButtonBox::Cancel, "Cancel", "Abbrechen"},
    {QDialogButtonBox::Yes, "Yes", "Ja"},
    {QDialogButtonBox::No, "No", "Nein"},
    {QDialogButtonBox::YesToAll, "Yes to All", "Ja, alle"},
    {QDialogButtonBox::NoToAll, "No to All", "Nein, keine"},
    {QDialogButtonBox::Close, "Close", "Schließen"},
    {QDialogButtonBox::Apply, "Apply", "Übernehmen"},
    {QDialogButtonBox::Save, "Save", "Speichern"},
    {QDialogButtonBox::Open, "Open", "Öffnen"},
    {QDialogButtonBox::Abort, "Abort", "Abbrechen"},
    {QDialogButtonBox::Retry, "Retry", "Wiederholen"},
    {QDialogButtonBox::Ignore, "Ignore", "Ignorieren"},
    {QDialogButtonBox::Discard, "Discard", "Verwerfen"},
    {QDialogButtonBox::Help, "Help", "Hilfe"},
    {QDialogButtonBox::Reset, "Reset", "Zurücksetzen"},
};

// The language standard buttons are made in; none: German.
i18n::Translator *captionLanguage = nullptr;

// Qt asks its platform theme for the standard captions; the theme asks the
// installed translators under its own context.
class CaptionTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Reports itself as never empty, since it loads no file, so the application does not pass over
    // it.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QLatin1StringView theme(context ? context : "");
        // Only contexts ending in "Theme" are answered; an empty result lets the next translator
        // or the source text apply.
        if (!sourceText || !theme.endsWith(QLatin1StringView("Theme")))
            return {};
        QString english = QString::fromUtf8(sourceText);
        // "&Yes" becomes "Yes", matches the Yes row and gives "Ja".
        english.remove(u'&');
        for (const Caption &c : kCaptions) {
            if (english == QLatin1StringView(c.english)) {
                const QString german = QString::fromUtf8(c.german);
                return captionLanguage ? captionLanguage->translate(german) : german;
            }
        }
        return {};
    }
};

template <typename Button, typename Box>
void translateEach(Box *box, i18n::Translator &translator)
{
    for (const Caption &c : kCaptions) {
        // The cast works because both boxes' standard button enums share their values; a box
        // without that button returns null and is skipped.
        if (QAbstractButton *b = box->button(Button(int(c.button))))
            b->setText(translator.translate(QString::fromUtf8(c.german)));
    }
}

}  // namespace

QString standardButtonCaption(QDialogButtonBox::StandardButton button)
{
    for (const Caption &c : kCaptions) {
        if (c.button == button)
            return QString::fromUtf8(c.german);
    }
    return {};
}

void installStandardButtonCaptions()
{
    // Created once and parented to the application; later calls reinstall the same object.
    static CaptionTranslator *installed = nullptr;
    // Without an application instance nothing is installed.
    if (!QCoreApplication::instance())
        return;
    if (installed) {
        // The translator installed last is asked first.
        QCoreApplication::removeTranslator(installed);
    } else {
        installed = new CaptionTranslator(QCoreApplication::instance());
    }
    QCoreApplication::installTranslator(installed);
}

void setStandardButtonLanguage(i18n::Translator *translator)
{
    // Only the pointer is kept; captions looked up afterwards go through it.
    captionLanguage = translator;
}

void translateStandardButtons(QDialogButtonBox *box, i18n::Translator &translator)
{
    translateEach<QDialogButtonBox::StandardButton>(box, translator);
}

void translateStandardButtons(QMessageBox *box, i18n::Translator &translator)
{
    translateEach<QMessageBox::StandardButton>(box, translator);
}

}  // namespace morvane::ui
