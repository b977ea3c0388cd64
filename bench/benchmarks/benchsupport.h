// What the window benchmarks and the repaint count share: the platform they
// run the window on, and waits on the paint counter.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "paintcounter.h"

namespace quindelo::bench {

using testing::PaintCounter;

// Without a display the programs still run; QT_QPA_PLATFORM=xcb picks a real one.
inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// Runs the event loop, waiting for events, for that long.
inline void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until a quiet spell passes without any paint. False
// when paints never stop for that long.
inline bool waitForQuiet(PaintCounter& recorder, int quietMilliseconds = 250,
                         int maxMilliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= maxMilliseconds) {
        const int seen = recorder.count;
        runEventLoopFor(quietMilliseconds);
        if (recorder.count == seen) {
            return true;
        }
    }
    return false;
}

// Waits until the shown window is exposed and has painted, then for quiet.
// False when it never got there.
inline bool settle(QWidget& window, PaintCounter& recorder, int maxMilliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    const int before = recorder.count;
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed() ||
           recorder.count == before) {
        if (clock.elapsed() > maxMilliseconds) {
            return false;
        }
        runEventLoopFor(10);
    }
    return waitForQuiet(recorder);
}

}  // namespace quindelo::bench
