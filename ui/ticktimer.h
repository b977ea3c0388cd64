// The system-time panel's timer, made and armed as the window is built.
#pragma once

class QObject;
class QTimer;

namespace quindelo {

// Makes the timer "TmrZeitgeber", a child of owner, single-shot and precise,
// and starts it for its first tick in firstDelay milliseconds. When Qt
// refuses to start it, throws std::runtime_error with the message
// "Nicht genügend Zeitgeber verfügbar." and leaves nothing behind.
QTimer* startTickTimer(QObject& owner, int firstDelay);

}  // namespace quindelo
