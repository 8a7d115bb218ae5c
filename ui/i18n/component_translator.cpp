#include "ui/i18n/component_translator.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

namespace morvane::ui {

namespace {

bool isUserData(const QObject *object)
{
    return object->property("tag").toInt() == 99;
}

// Texts are German sources: an object translated once holds a translation,
// which must not be looked up again as if it were a source (it would turn up
// as a new dictionary entry). Windows are translated at start and again when
// built later; this mark makes the second pass leave the first one alone.
constexpr char kTranslated[] = "morvaneTranslated";

// What QAction shows as tool tip when none was set: its text without the
// accelerator marks and the trailing dots.
QString defaultToolTip(QString text)
{
    text.remove(QStringLiteral("..."));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&')
            text.remove(i, 1);
    }
    return text.trimmed();
}

void translateObject(QObject *object, i18n::Translator &t)
{
    auto tr = [&](const QString &text) { return t.translate(text); };
    if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow())
        widget->setWindowTitle(tr(widget->windowTitle()));
    if (auto *label = qobject_cast<QLabel *>(object)) {
        if (!isUserData(label))
            label->setText(tr(label->text()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        button->setText(tr(button->text()));
        button->setToolTip(tr(button->toolTip()));
    } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
        group->setTitle(tr(group->title()));
        group->setToolTip(tr(group->toolTip()));
    } else if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->setTitle(tr(menu->title()));
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        // A submenu's action shows the menu's title, translated with the menu.
        if (!action->isSeparator() && !action->menu()) {
            // A tool tip of its own is a text to translate; the one derived
            // from the caption follows the translated caption by itself.
            const QString tip = action->toolTip();
            const bool ownTip = tip != defaultToolTip(action->text());
            action->setText(tr(action->text()));
            if (ownTip)
                action->setToolTip(tr(tip));
        }
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(object)) {
        spin->setToolTip(tr(spin->toolTip()));
    } else if (auto *files = qobject_cast<QFileDialog *>(object)) {
        QStringList filters = files->nameFilters();
        const QString selected = files->selectedNameFilter();
        const qsizetype at = filters.indexOf(selected);
        for (QString &f : filters)
            f = tr(f);
        files->setNameFilters(filters);
        if (at >= 0)
            files->selectNameFilter(filters.at(at));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, tr(tabs->tabText(i)));
    } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
        const int selected = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, tr(combo->itemText(i)));
        combo->setCurrentIndex(selected);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(object)) {
        if (QTreeWidgetItem *header = tree->headerItem()) {
            for (int c = 0; c < header->columnCount(); ++c)
                header->setText(c, tr(header->text(c)));
        }
    } else if (auto *table = qobject_cast<QTableWidget *>(object)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                item->setText(tr(item->text()));
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        // The editors inside spin and combo boxes hold values, not captions.
        const bool inner = qobject_cast<QAbstractSpinBox *>(edit->parent()) || qobject_cast<QComboBox *>(edit->parent());
        if (!inner && !isUserData(edit) && !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal)
            edit->setText(tr(edit->text()));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(object)) {
        if (!isUserData(memo)) {
            QStringList lines = memo->toPlainText().split(u'\n');
            for (QString &line : lines)
                line = tr(line);
            memo->setPlainText(lines.join(u'\n'));
        }
    }
}

}  // namespace

void TranslateComponents(QObject *root, i18n::Translator &translator)
{
    if (!translator.languageKnown())
        return;  // the whole tree is translated once the language is known
    // Breadth first, so a window's title is done before its children.
    QList<QObject *> level{root};
    while (!level.isEmpty()) {
        QList<QObject *> next;
        for (QObject *object : level) {
            if (!object->property(kTranslated).toBool()) {
                translateObject(object, translator);
                object->setProperty(kTranslated, true);
            }
            next += object->children();
        }
        level = next;
    }
}

}  // namespace morvane::ui
