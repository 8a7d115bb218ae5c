#pragma once

#include "ui/app/main_form.h"

#include <QApplication>
#include <QElapsedTimer>

namespace morvane::bench {

// Shows the main window at a usual size and lets its start sequence run;
// false when it has not finished (the caption names the warehouse) in time.
inline bool showUntilStarted(ui::TMainForm &form, int timeoutMs)
{
    form.resize(1280, 800);
    form.show();
    const auto started = [&form] { return form.windowTitle().contains(u" - "); };
    QElapsedTimer clock;
    clock.start();
    while (!started() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return started();
}

}  // namespace morvane::bench
