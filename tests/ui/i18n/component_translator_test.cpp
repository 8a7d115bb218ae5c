/*
 * Tests that ui::TranslateComponents translates a window's title, its menu captions, its tool tips
 * and a file dialog's name filters through an i18n::Translator, and that it leaves a line edit
 * tagged 99 as it is. The English helper adds each German text as a source entry with its English
 * text in slot 1, then selects language 1. Translation runs twice, and a button added between the
 * two calls must come out translated as well. Afterwards the entries appended to the dictionary
 * are checked: none may be an English result or a tip derived from a caption.
 */
#include "ui/i18n/component_translator.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace morvane;

namespace {

struct English {
    English()
    {
        // Each German text becomes a new entry through add, which returns that entry's index, and
        // the English text goes into slot 1 of the same entry; fromUtf8 keeps the umlaut of
        // "Öffnen..." intact.
        for (const auto &[german, english] : {std::pair{"Fenster", "Window"}, {"Öffnen...", "Open..."},
                                              {"Speichern", "Save"}, {"Speichert die Liste", "Saves the list"},
                                              {"Anzahl der Etiketten", "Number of labels"},
                                              {"CSV Dateien (*.csv)", "CSV files (*.csv)"},
                                              {"Alle Dateien (*)", "All files (*)"}})
            dictionary.setText(dictionary.add(QString::fromUtf8(german)), 1, QString::fromUtf8(english));
        // Selects slot 1, the only slot filled above.
        translator.setLanguage(1);
    }
    // Lists slot 0 of every entry in dictionary order, so mid(known) yields exactly the entries
    // appended after known was taken.
    QStringList keys() const
    {
        QStringList k;
        for (int i = 0; i < dictionary.size(); ++i)
            k << dictionary.entry(i).texts[0];
        return k;
    }
    i18n::Dictionary dictionary;
    // Declared after dictionary, so the dictionary is already built when the translator is
    // constructed with it.
    i18n::Translator translator{dictionary};
};

}  // namespace

TEST(ComponentTranslator, TranslatesHintsAndFiltersOnceAndAddsNoDerivedTips)
{
    English en;
    QDialog window;
    window.setWindowTitle(QStringLiteral("Fenster"));
    QMenu menu(&window);
    QAction *open = menu.addAction(QString::fromUtf8("Öffnen..."));
    QAction *save = menu.addAction(QStringLiteral("Speichern"));
    save->setToolTip(QStringLiteral("Speichert die Liste"));
    auto *spin = new QSpinBox(&window);
    spin->setToolTip(QStringLiteral("Anzahl der Etiketten"));
    auto *files = new QFileDialog(&window);
    // A non-native dialog is made of Qt widgets, so its own buttons also sit under the window that
    // is translated.
    files->setOption(QFileDialog::DontUseNativeDialog);
    files->setNameFilters({QStringLiteral("CSV Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")});
    // The selection is made in German, so the check at the end shows that the selected filter
    // follows the translation.
    files->selectNameFilter(QStringLiteral("Alle Dateien (*)"));
    auto *data = new QLineEdit(QStringLiteral("Speichern"), &window);
    // Tag 99 marks data rather than a caption; its German text must stay, as checked below.
    data->setProperty("tag", 99);
    const int known = en.dictionary.size();

    ui::TranslateComponents(&window, en.translator);
    // A window built later under the translated one: only it is new.
    auto *later = new QPushButton(QStringLiteral("Speichern"), &window);
    // The second pass meets captions that are already English; it must translate the new button
    // without adding those English captions as new source texts.
    ui::TranslateComponents(&window, en.translator);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Window"));
    EXPECT_EQ(open->text(), QStringLiteral("Open..."));
    // Here the tip comes from the caption "Open..." with the dots dropped, not from any tip of its
    // own.
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open")) << "the derived tip follows the caption";
    EXPECT_EQ(save->toolTip(), QStringLiteral("Saves the list"));
    EXPECT_EQ(spin->toolTip(), QStringLiteral("Number of labels"));
    EXPECT_EQ(files->nameFilters(), (QStringList{QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(files->selectedNameFilter(), QStringLiteral("All files (*)"));
    EXPECT_EQ(data->text(), QStringLiteral("Speichern"));
    EXPECT_EQ(later->text(), QStringLiteral("Save"));
    // No tip derived from a caption and no translation came back as a new
    // source text; only the empty tool tips of the dialog's own buttons could.
    const QStringList added = en.keys().mid(known);
    for (const QString &key : added) {
        // "Öffnen" would be the tip derived from the untranslated German caption "Öffnen...".
        EXPECT_NE(key, QStringLiteral("Öffnen")) << key.toStdString();
        EXPECT_NE(key, QStringLiteral("Window"));
        EXPECT_NE(key, QStringLiteral("Save"));
        EXPECT_NE(key, QStringLiteral("Open..."));
    }
}
