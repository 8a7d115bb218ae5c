/*
 * Keeps one printer choice per slot in its own section of the per-user window-state INI file: the
 * queue name, the orientation and the paper size. save writes the section and syncs it at once,
 * and load applies only the stored values it can match.
 */
#include "ui/app/printer_slots.h"

#include "ui/app/window_state.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace morvane::ui {

void PrinterSlots::save(Slot slot, const QPrinter &printer)
{
    QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
    ini.beginGroup(name(slot));
    ini.setValue(QStringLiteral("PrinterName"), printer.printerName());
    ini.setValue(QStringLiteral("PrinterOrientation"),
                 printer.pageLayout().orientation() == QPageLayout::Landscape ? 0 : 1);
    ini.setValue(QStringLiteral("PaperSize"), printer.pageLayout().pageSize().key());
    ini.endGroup();
    ini.sync();
}

void PrinterSlots::load(Slot slot, QPrinter &printer)
{
    QSettings ini(WindowStateStorage::filePath(), QSettings::IniFormat);
    ini.beginGroup(name(slot));
    const QString queue = ini.value(QStringLiteral("PrinterName")).toString();
    if (!queue.isEmpty() && QPrinterInfo::availablePrinterNames().contains(queue))
        printer.setPrinterName(queue);
    bool ok = false;
    const int orientation = ini.value(QStringLiteral("PrinterOrientation")).toInt(&ok);
    if (ok)
        printer.setPageOrientation(orientation != 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    const QString paper = ini.value(QStringLiteral("PaperSize")).toString();
    // The loop looks for the page size whose key equals the stored text. An empty or unmatched
    // text leaves the printer's page size as it was.
    for (int id = 0; id < int(QPageSize::LastPageSize) && !paper.isEmpty(); ++id) {
        if (QPageSize::key(QPageSize::PageSizeId(id)) == paper) {
            printer.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
            break;
        }
    }
    ini.endGroup();
}

}  // namespace morvane::ui
