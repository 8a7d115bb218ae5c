#pragma once

#include <QString>

class QPrinter;

namespace morvane::ui {

// The printer chosen per purpose, kept per user in the window-state file by
// queue name, so a printer added or removed elsewhere in the list does not
// shift the choice: "printer0" general printing (lists, journal, documents),
// "printer1" labels, "printer2" till receipts.
class PrinterSlots {
public:
    enum Slot { General = 0, Labels = 1, Receipts = 2 };
    static QString name(Slot slot) { return QStringLiteral("printer%1").arg(int(slot)); }

    static void save(Slot slot, const QPrinter &printer);
    // A printer that no longer exists is ignored; the printer keeps its
    // setup. Orientation and paper are taken as stored.
    static void load(Slot slot, QPrinter &printer);
};

}  // namespace morvane::ui
