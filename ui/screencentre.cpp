#include "screencentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#endif

namespace quindelo {

namespace {

// The frame as a person sees it around the client area. On Windows, Qt takes
// the invisible resize borders of a sizeable frame off every frame (6.4, 6.8
// and 6.11 alike), which for a fixed frame, and under Wine, leaves the margins
// a few pixels short; DWM knows the visible bounds. Margins below zero mean
// "not known yet". Test: tests/windows/program (centred by its frame).
QMargins visibleFrameMargins(const QWindow& window) {
#ifdef _WIN32
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT visible{};
    POINT client{};
    RECT clientSize{};
    if (FAILED(
            DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &visible, sizeof visible)) &&
        !GetWindowRect(hwnd, &visible)) {
        return {-1, -1, -1, -1};
    }
    if (!ClientToScreen(hwnd, &client) || !GetClientRect(hwnd, &clientSize)) {
        return {-1, -1, -1, -1};
    }
    const qreal ratio = window.devicePixelRatio();
    const auto logical = [ratio](long pixels) {
        return static_cast<int>(std::lround(static_cast<qreal>(pixels) / ratio));
    };
    return {logical(client.x - visible.left), logical(client.y - visible.top),
            logical(visible.right - (client.x + clientSize.right)),
            logical(visible.bottom - (client.y + clientSize.bottom))};
#else
    return window.frameMargins();
#endif
}

// Where a rectangle of that outer size stands centred on the screen.
QPoint centredTopLeft(const QRect& screen, QSize outer) {
    return {screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
            screen.y() + std::max(0, (screen.height() - outer.height()) / 2)};
}

// Waits on the window's native side, where the window manager's configure
// and map arrive, for the frame around it; without a window manager it never
// comes, and the watch stays idle.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget& window) : QObject(&window), window_(*window.windowHandle()) {
        setObjectName(QStringLiteral("FrameWatch"));
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) {
            recentre();
        }
        return false;
    }

private:
    // Centres the window by its frame once the frame is known.
    void recentre() {
#ifdef _WIN32
        // DWM reports the visible bounds only of a window it shows, and a
        // minimised window has none to go by until it is restored.
        if (!window_.isExposed() || (window_.windowStates() & Qt::WindowMinimized) != 0) {
            return;
        }
#endif
        const QMargins frame = visibleFrameMargins(window_);
        const QScreen* primary = QGuiApplication::primaryScreen();
        const std::optional<QPoint> outerTopLeft = frameCentredPosition(
            frame, window_.size(), primary != nullptr ? primary->geometry() : QRect());
        if (!outerTopLeft) {
            return;
        }
        window_.removeEventFilter(this);
        deleteLater();
        // A maximised or full-screen window keeps the place it was given.
        if (primary == nullptr ||
            (window_.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
            return;
        }
        window_.setPosition(*outerTopLeft + QPoint(frame.left(), frame.top()));
    }

    QWindow& window_;
};

}  // namespace

std::optional<QPoint> frameCentredPosition(const QMargins& frame, const QSize& client,
                                           const QRect& screen) {
    // Qt reads the frame from the window manager's extents, or while they are
    // not set yet from the frame window the client is being built in, which
    // can be smaller than the client for a moment; it does not ask for the
    // extents before the window is mapped (6.4, 6.8 and 6.11 alike). While
    // the client still sits at that window's corner, the whole frame reads as
    // lying right of and below it; a frame's side borders are alike. Tests:
    // ui_screencentre centredByAKnownFrame, e2e_window_manager.
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 ||
        frame.bottom() < 0 || frame.left() != frame.right()) {
        return std::nullopt;
    }
    return centredTopLeft(screen, client.grownBy(frame));
}

void centreOnPrimaryScreen(QWidget& window) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return;
    }
    window.move(centredTopLeft(primary->geometry(), window.frameGeometry().size()));
#ifdef _WIN32
    // Qt's idea of the frame is only near the visible one (see above).
    const bool frameKnown = false;
#else
    const bool frameKnown = window.frameGeometry() != window.geometry();
#endif
    if (window.windowHandle() != nullptr && !frameKnown &&
        window.findChild<QObject*>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly) ==
            nullptr) {
        new FrameWatch(window);
    }
}

}  // namespace quindelo
