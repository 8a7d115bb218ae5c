/*
 * Sleeps a random 5 to 24 ms between tries, until the minute is over.
 */
#include "cli/patience.h"

#include <QRandomGenerator>
#include <QThread>

namespace morvane::cli {

bool Patience::pause()
{
    if (expired())
        return false;
    QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    return true;
}

}  // namespace morvane::cli
