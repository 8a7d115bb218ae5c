#include "ui/app/window_state.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using morvane::ui::WindowStateStorage;

namespace {

// A main window and two dialogs made with it as parent, as the program makes
// its windows; each has a kept check box and a checkable menu item of the
// same names.
struct Windows {
    Windows()
    {
        main.setObjectName(QStringLiteral("ProbeMainForm"));
        main.setCentralWidget(new QWidget);
        own[0] = keptBox(main.centralWidget());
        option[0] = checkable(main.menuBar()->addMenu(QStringLiteral("Einstellungen")));
        for (int d = 0; d < 2; ++d) {
            dialogs[d] = new QDialog(&main);
            dialogs[d]->setObjectName(QStringLiteral("ProbeForm%1").arg(d + 1));
            own[d + 1] = keptBox(dialogs[d]);
            option[d + 1] = checkable(new QMenu(dialogs[d]));
        }
    }

    static QCheckBox *keptBox(QWidget *parent)
    {
        auto *box = new QCheckBox(QStringLiteral("Barcode scannen Feld beim Aufruf des Formulars aktivieren"), parent);
        box->setObjectName(QStringLiteral("CheckBox1"));
        WindowStateStorage::keep(box);
        return box;
    }

    static QAction *checkable(QMenu *menu)
    {
        QAction *a = menu->addAction(QStringLiteral("Menge belassen"));
        a->setObjectName(QStringLiteral("Mengebelassen1"));
        a->setCheckable(true);
        return a;
    }

    QMainWindow main;
    QDialog *dialogs[2] = {};
    QCheckBox *own[3] = {};  // main window, first dialog, second dialog
    QAction *option[3] = {};
};

}  // namespace

TEST(WindowStateStorage, EachWindowKeepsItsOwnControlsOfTheSameName)
{
    QFile::remove(WindowStateStorage::filePath());
    const bool boxes[3] = {false, true, false};
    const bool options[3] = {true, false, true};
    {
        Windows run;
        for (int w = 0; w < 3; ++w) {
            run.own[w]->setChecked(boxes[w]);
            run.option[w]->setChecked(options[w]);
        }
        // The dialogs are kept when they close, the main window last.
        WindowStateStorage::save(run.dialogs[0]);
        WindowStateStorage::save(run.dialogs[1]);
        WindowStateStorage::save(&run.main);
    }
    {
        QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ProbeMainForm"));
        EXPECT_EQ(ini.value(QStringLiteral("Control/CheckBox1")), QVariant(false)) << "the main window's own box";
        EXPECT_EQ(ini.value(QStringLiteral("Menu/Mengebelassen1")), QVariant(true));
    }
    // The next start: each dialog restores itself when it is made, the main
    // window after them.
    Windows next;
    WindowStateStorage::restore(next.dialogs[0]);
    WindowStateStorage::restore(next.dialogs[1]);
    WindowStateStorage::restore(&next.main);
    for (int w = 0; w < 3; ++w) {
        EXPECT_EQ(next.own[w]->isChecked(), boxes[w]) << "window " << w;
        EXPECT_EQ(next.option[w]->isChecked(), options[w]) << "window " << w;
    }
    QFile::remove(WindowStateStorage::filePath());
}

TEST(WindowStateStorage, WindowsStillOpenWhenTheProgramEndsKeepTheirState)
{
    QFile::remove(WindowStateStorage::filePath());
    {
        Windows run;
        run.main.show();
        run.dialogs[0]->show();  // open at the end, never closed
        run.own[0]->setChecked(true);
        run.own[1]->setChecked(true);
        run.own[2]->setChecked(true);  // changed, but the window was closed unconfirmed
        WindowStateStorage::save(&run.main);
        WindowStateStorage::saveOpenWindows(&run.main);
    }
    Windows next;
    for (QWidget *w : {static_cast<QWidget *>(next.dialogs[0]), static_cast<QWidget *>(next.dialogs[1]),
                       static_cast<QWidget *>(&next.main)})
        WindowStateStorage::restore(w);
    EXPECT_TRUE(next.own[0]->isChecked());
    EXPECT_TRUE(next.own[1]->isChecked());
    EXPECT_FALSE(next.own[2]->isChecked());
    QFile::remove(WindowStateStorage::filePath());
}
