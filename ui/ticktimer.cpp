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
    // A timer Qt refused has no id; isActive() may still say true.
    if (timer->timerId() <= 0) {
        throw std::runtime_error("Nicht genügend Zeitgeber verfügbar.");
    }
    return timer.release();
}

}  // namespace quindelo
