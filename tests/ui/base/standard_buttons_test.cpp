/*
 * Checks that, once installStandardButtonCaptions() has run, the standard buttons of
 * QDialogButtonBox and QMessageBox carry German captions, and that QtPrompter's boxes switch to a
 * translator's language once one is set. captionsOfNextModal arms a zero-delay timer before
 * opening a modal window. The timer fires inside that window's own event loop, collects the
 * captions of its push buttons and closes it.
 */
#include "ui/base/standard_buttons.h"

#include "core/i18n/dictionary.h"
#include "core/i18n/translator.h"
#include "ui/base/qt_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// The captions of the next modal window's buttons, then closes it.
QStringList captionsOfNextModal(const std::function<void()> &open)
{
    QStringList captions;
    // The timer is armed before open() because open() blocks in the modal window's event loop
    // until it closes. The reject is queued, so the captions are read while the window is still
    // up, and open() returns only after the window has closed.
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            captions << b->text();
        QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    });
    open();
    // Sorted, so the expected lists do not depend on where the layout puts each button.
    captions.sort();
    return captions;
}

}  // namespace

TEST(StandardButtons, EveryStandardButtonIsMadeWithItsGermanCaption)
{
    installStandardButtonCaptions();
    struct Case { QDialogButtonBox::StandardButton button; const char *caption; };
    const Case cases[] = {
        {QDialogButtonBox::Ok, "OK"}, {QDialogButtonBox::Cancel, "Abbrechen"}, {QDialogButtonBox::Yes, "Ja"},
        {QDialogButtonBox::No, "Nein"}, {QDialogButtonBox::Close, "Schließen"}, {QDialogButtonBox::Apply, "Übernehmen"},
        {QDialogButtonBox::Save, "Speichern"},
    };
    for (const Case &c : cases) {
        QDialogButtonBox box(c.button);
        EXPECT_EQ(box.button(c.button)->text(), s(c.caption)) << c.caption;
        // The two Qt StandardButton enums share their values, so the int cast asks the message box
        // for the same button as the button box.
        QMessageBox message(QMessageBox::Question, {}, {}, QMessageBox::StandardButton(int(c.button)));
        EXPECT_EQ(message.button(QMessageBox::StandardButton(int(c.button)))->text(), s(c.caption)) << c.caption;
    }
}

TEST(StandardButtons, PrompterBoxesCarryTheCaptionsOfTheChosenLanguage)
{
    installStandardButtonCaptions();
    i18n::Dictionary dictionary;
    i18n::Translator translator(dictionary);
    const int english = 4;
    // Each German caption becomes a dictionary entry whose text for the language number in english
    // is the Qt-style English word; "OK" is deliberately left out.
    for (auto [german, text] : {std::pair{"Ja", "Yes"}, {"Nein", "No"}, {"Abbrechen", "Cancel"}})
        dictionary.setText(dictionary.add(s(german)), english, s(text));

    QtPrompter prompter;
    const base::Message question{0, QStringLiteral("?"), QString(), base::Icon::Question};
    const auto ask = [&] { prompter.ask(question, base::Buttons::YesNoCancel); };
    const auto askText = [&] { prompter.askText(question, QString()); };
    // Without a translator the German captions, never Qt's English ones.
    EXPECT_EQ(captionsOfNextModal(ask), QStringList({s("Abbrechen"), s("Ja"), s("Nein")}));
    EXPECT_EQ(captionsOfNextModal(askText), QStringList({s("Abbrechen"), s("OK")}));

    prompter.translator = &translator;
    translator.setLanguage(english);
    EXPECT_EQ(captionsOfNextModal(ask), QStringList({s("Cancel"), s("No"), s("Yes")}));
    // "OK" has no entry yet: it stays as it is and is added for translating.
    EXPECT_EQ(captionsOfNextModal(askText), QStringList({s("Cancel"), s("OK")}));
    EXPECT_GE(dictionary.find(s("OK")), 0);
}
