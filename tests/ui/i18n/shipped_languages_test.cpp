#include "core/articles/sample_articles.h"
#include "core/i18n/dictionary.h"
#include "core/settings/options_store.h"
#include "ui/app/main_form.h"
#include "ui/app/window_registry.h"

#include "support/temp_workspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace morvane;

namespace {

// The dictionary the build puts beside the program.
QString shippedDictionary()
{
    return QFileInfo(QStringLiteral(MORVANE_APP)).absolutePath() + QStringLiteral("/translate.dat");
}

bool needsTranslation(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QString withoutAccelerator(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

// How wide a caption needs its control to be, or 0 for a control whose text
// wraps, elides or is no caption at all.
int widthNeeded(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->wordWrap() || label->text().isEmpty() || label->property("tag").toInt() == 99)
            return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
        return static_cast<const QAbstractButton *>(widget)->text().isEmpty() ? 0 : widget->sizeHint().width();
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return 0;
        // The frame and a little air on either side; the style's minimum
        // button width is no part of what the caption needs.
        return button->fontMetrics().horizontalAdvance(withoutAccelerator(button->text())) + 8
               + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title().isEmpty() ? 0 : group->fontMetrics().horizontalAdvance(withoutAccelerator(group->title())) + 16;
    return 0;
}

QString captionOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    return {};
}

// Captions the window shows only in part at its default size: wider than
// their control, or running past the edge of the control that holds them.
QStringList cutOffCaptions(QWidget *window)
{
    QStringList cut;
    // Wider than a small laptop's screen, the window itself is cut.
    constexpr int kScreenWidth = 1366;
    if (window->width() > kScreenWidth)
        cut << QStringLiteral("%1: the window needs %2 px, the screen has %3")
                   .arg(window->objectName())
                   .arg(window->width())
                   .arg(kScreenWidth);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // A wrapping label is cut when its lines need more height than it has.
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->wordWrap()
            && !label->text().isEmpty() && label->isVisibleTo(window)
            && label->heightForWidth(label->width()) > label->height()) {
            cut << QStringLiteral("%1: \"%2\" needs %3 px high, has %4")
                       .arg(window->objectName(), label->text())
                       .arg(label->heightForWidth(label->width()))
                       .arg(label->height());
            continue;
        }
        const int needed = widthNeeded(widget);
        if (needed == 0 || !widget->isVisibleTo(window))
            continue;
        int available = widget->width();
        if (QWidget *holder = widget->parentWidget())
            available = std::min(available, holder->contentsRect().right() + 1 - widget->x());
        if (available < needed)
            cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                       .arg(window->objectName(), captionOf(widget))
                       .arg(needed)
                       .arg(available);
    }
    return cut;
}

// Captions the window still shows in German although the dictionary holds
// their translation: a window that was translated too early, or not at all.
QStringList captionsLeftInGerman(QWidget *window, const i18n::Dictionary &dictionary, int slot)
{
    QStringList shown;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(window) && widget->property("tag").toInt() != 99)
            shown << captionOf(widget);
    }
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        for (int c = 0; c < tree->headerItem()->columnCount(); ++c)
            shown << tree->headerItem()->text(c);
    }
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        shown << menu->title();
        for (QAction *action : menu->actions())
            shown << action->text();
    }
    QStringList german;
    for (const QString &caption : shown) {
        const int index = dictionary.find(caption.trimmed());
        // A translation may read like another German text ("Bestand" is Dutch for a file).
        if (index < 0 || dictionary.isTextOf(caption.trimmed(), slot))
            continue;
        const QString translation = dictionary.entry(index).texts[std::size_t(slot)].trimmed();
        if (!translation.isEmpty() && translation != caption.trimmed())
            german << QStringLiteral("%1: \"%2\"").arg(window->objectName(), caption);
    }
    return german;
}

struct Language {
    const char *name;
    int slot;
};

// Starts the main window in one language on a small data folder, with only
// the shipped dictionary to translate from.
class LanguageRun {
public:
    explicit LanguageRun(int slot)
    {
        qputenv("XDG_DATA_HOME", userHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", userHome.path().toUtf8());
        const QString userFolder = userHome.path() + QStringLiteral("/Korvell/Tessaro/");
        QDir().mkpath(userFolder);
        EXPECT_TRUE(QFile::copy(shippedDictionary(), userFolder + QStringLiteral("translate.dat")));

        EXPECT_TRUE(test::saveDataFolder(data.path(), [slot](app::Workspace &ws) {
            ws.articles = articles::generateSampleArticles(5, 1);
            ws.options.language = slot;
            EXPECT_TRUE(settings::OptionsStore::SaveOptions(ws));
        }));

        form = std::make_unique<ui::TMainForm>(app::CommandLine::parse({QStringLiteral("-setpath"), data.path()}));
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().contains(u" - "); }, 10000));
        QApplication::processEvents();  // the layouts settle on the translated captions
    }

    QTemporaryDir userHome;
    QTemporaryDir data;
    std::unique_ptr<ui::TMainForm> form;
};

}  // namespace

// Every window in every shipped language: each text it shows has a
// translation in the shipped dictionary, and each caption fits its control.
TEST(ShippedLanguages, EveryWindowIsTranslatedAndNoCaptionIsCutOff)
{
    QFile file(shippedDictionary());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shippedDictionary().toStdString();
    i18n::Dictionary shipped;
    ASSERT_EQ(shipped.parse(file.readAll()), i18n::Dictionary::LoadStatus::Loaded);
    const Language languages[] = {{"Deutsch", 3},  {"English", 1},  {"Nederlands", 2}, {"Norsk", 4},
                                  {"Svenska", 5},  {"Italiano", 6}, {"Français", 7},   {"Español", 8},
                                  {"Português", 9}, {"Polski", 10}};
    for (const Language &language : languages) {
        SCOPED_TRACE(language.name);
        LanguageRun run(language.slot);
        ASSERT_TRUE(run.form);
        const i18n::Dictionary &dictionary = run.form->workspace().dictionary;
        QStringList cut = cutOffCaptions(run.form.get());
        QStringList german = captionsLeftInGerman(run.form.get(), dictionary, language.slot);
        for (const QString &name : run.form->windows().made()) {
            QDialog *window = run.form->windows().window(name);
            window->show();
            QApplication::processEvents();
            cut += cutOffCaptions(window);
            german += captionsLeftInGerman(window, dictionary, language.slot);
            window->hide();
        }
        // Checked against the dictionary as shipped: the data folder may
        // carry renamed columns and warehouses of its own.
        QStringList untranslated;
        for (int i = 0; i < dictionary.size(); ++i) {
            const QString &source = dictionary.entry(i).texts[i18n::Dictionary::kGermanSlot];
            if (!needsTranslation(source))
                continue;
            const int at = shipped.find(source);
            if (at < 0)
                untranslated << QStringLiteral("not shipped: ") + source;
            else if (shipped.entry(at).texts[std::size_t(language.slot)].isEmpty())
                untranslated << QStringLiteral("empty: ") + source;
        }
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.size() << " texts without a translation:\n"
                                            << untranslated.join(u'\n').toStdString();
        EXPECT_TRUE(german.isEmpty()) << german.size() << " captions left in German:\n"
                                      << german.join(u'\n').toStdString();
        EXPECT_TRUE(cut.isEmpty()) << cut.size() << " captions cut off:\n" << cut.join(u'\n').toStdString();
    }
}
