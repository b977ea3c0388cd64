// What the window benchmarks and the repaint count share: the platform they
// run the window on, and a record of every paint event.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPaintEvent>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <vector>

namespace quindelo::bench {

// Without a display the programs still run; QT_QPA_PLATFORM=xcb picks a real one.
inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// Every paint event delivered to any widget, in order, from installation on.
class PaintRecorder : public QObject {
public:
    struct Paint {
        QString widget;  // the object name, or the class name of an unnamed widget
        QRect area;      // bounding rectangle of the painted region, widget coordinates
        int rects = 0;   // rectangles in the painted region
    };

    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++count;
            if (!keep) {
                return false;
            }
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            const QString name = watched->objectName().isEmpty()
                                     ? QString::fromLatin1(watched->metaObject()->className())
                                     : watched->objectName();
            paints.push_back({name, region.boundingRect(), static_cast<int>(region.rectCount())});
        }
        return false;
    }

    std::size_t count = 0;
    bool keep = true;  // false: only count, as a timed loop should
    std::vector<Paint> paints;
};

// Runs the event loop, waiting for events, for that long.
inline void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until a quiet spell passes without any paint. False
// when paints never stop for that long.
inline bool waitForQuiet(PaintRecorder& recorder, int quietMilliseconds = 250,
                         int maxMilliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= maxMilliseconds) {
        const std::size_t seen = recorder.count;
        runEventLoopFor(quietMilliseconds);
        if (recorder.count == seen) {
            return true;
        }
    }
    return false;
}

// Waits until the shown window is exposed and has painted, then for quiet.
// False when it never got there.
inline bool settle(QWidget& window, PaintRecorder& recorder, int maxMilliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    const std::size_t before = recorder.count;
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
