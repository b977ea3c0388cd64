#include "ticktimer.h"

#include <QTimer>
#include <memory>
#include <stdexcept>

namespace quindelo {

QTimer* startTickTimer(QObject& owner, int firstDelay) {
    auto timer = std::make_unique<QTimer>(&owner);
    timer->setObjectName(QStringLiteral("TmrZeitgeber"));
    // Armed anew at each tick for just past the next second boundary; a
    // coarse timer could fire before it.
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->start(firstDelay);
    // Qt 6.4 calls a refused timer active: its id, 0, passes isActive()'s
    // test of >= 0. 6.8 (and 6.11) test > 0. Test:
    // ui_startup refusedTimerIsAnErrorThatLeavesNothing.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const bool refused = !timer->isActive();
#else
    const bool refused = timer->timerId() <= 0;
#endif
    if (refused) {
        throw std::runtime_error("Nicht genügend Zeitgeber verfügbar.");
    }
    return timer.release();
}

}  // namespace quindelo
