#pragma once

#include <QHash>
#include <QString>

#include <span>

class QDialog;

namespace morvane::ui {

class TMainForm;

// Every window of the program is made once at start, in one fixed order,
// gets the state of the last run back and lives until the program ends; the
// menu items show that one instance again and again.
//
// A window is listed by its class name. An entry with a maker is made here;
// an entry without one is the window its owner (the handlers of its area)
// made as a child of the main window while it was built, and is found by its
// class. A window of a class not made by this build is skipped.
class WindowRegistry {
public:
    using Maker = QDialog *(*)(TMainForm &);
    struct Entry {
        const char *className;
        Maker make;
    };
    // The windows in the order they are made.
    static std::span<const Entry> entries();

    explicit WindowRegistry(TMainForm &form) : form_(form) {}

    // Makes the windows in order and restores the stored state of each.
    void createAll();

    // The one window of the class; nullptr when this build has none.
    QDialog *window(const QString &className) const { return windows_.value(className); }
    template <class W>
    W *get(const QString &className) const
    {
        return qobject_cast<W *>(window(className));
    }
    // The listed windows this build has, in the order they were taken up.
    const QStringList &made() const { return made_; }

private:
    TMainForm &form_;
    QHash<QString, QDialog *> windows_;
    QStringList made_;
};

}  // namespace morvane::ui
