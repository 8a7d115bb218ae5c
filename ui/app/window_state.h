#pragma once

#include <QString>
#include <QVariant>

class QDialog;
class QWidget;

namespace morvane::ui {

// Per-user window states in an INI file in the user's configuration folder,
// one section per window (named by its object name): position and size, the
// check marks of its checkable menu items, the controls that ask to be kept,
// and any named values the window adds. A window keeps only what is its own:
// the controls of a dialog made with it as parent are the dialog's, kept in
// the dialog's section.
class WindowStateStorage {
public:
    // A check mark whose action carries this property set to true is left
    // out: it belongs to this run only.
    static constexpr char kNotStored[] = "notStored";
    // A named control (check box, radio button, spin box, line edit, combo
    // box) carrying this property set to true keeps its value between runs.
    static constexpr char kStored[] = "stored";
    static void keep(QWidget *control);

    static QString filePath();

    static void save(QWidget *window, const QVariantMap &values = {});
    // The windows made with `owner` as parent that are open now, each in its
    // own section: the program can end while one of them is still open,
    // and then it never closes on its own.
    static void saveOpenWindows(QWidget *owner);
    // Returns the named values stored with the window.
    static QVariantMap restore(QWidget *window);

    // A window that lives as long as the program: its state of the last run
    // now, and kept each time it closes.
    static void keepState(QDialog *dialog);
    // A dialog built for one use: shown modally with its state of the last
    // time, which is kept again when it closes. Answers exec()'s result.
    static int execKept(QDialog &dialog);
};

}  // namespace morvane::ui
