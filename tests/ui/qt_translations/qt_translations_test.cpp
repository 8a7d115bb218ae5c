#include "core/i18n/translator.h"
#include "ui/base/standard_buttons.h"
#include "ui/i18n/qt_translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace morvane;

// Qt's file and print dialogs follow the chosen language, while the standard
// buttons keep the program's own captions, which its dictionary translates.
// Its own program: Qt's translations are loaded once per run.
TEST(QtTranslations, QtDialogsSpeakTheLanguageAndStandardButtonsStayOurs)
{
    ui::installStandardButtonCaptions();
    ASSERT_TRUE(ui::loadQtTranslations(7)) << "Qt's French texts (qt6-translations-l10n) are missing";
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_FALSE(ui::loadQtTranslations(10)) << "loaded once per run";

    QDialogButtonBox german(QDialogButtonBox::Cancel);
    EXPECT_EQ(german.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Abbrechen"));

    // Qt's file dialog is out of the dictionary's reach: its buttons are
    // made in the chosen language straight away.
    i18n::Dictionary dictionary;
    dictionary.setText(dictionary.add(QStringLiteral("Abbrechen")), 10, QStringLiteral("Anuluj"));
    i18n::Translator polish(dictionary);
    polish.setLanguage(10);
    ui::setStandardButtonLanguage(&polish);
    QDialogButtonBox chosen(QDialogButtonBox::Cancel);
    EXPECT_EQ(chosen.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Anuluj"));
    ui::setStandardButtonLanguage(nullptr);
}
