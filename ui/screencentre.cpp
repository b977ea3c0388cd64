#include "screencentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quindelo {

namespace {

// Where a rectangle of that outer size stands centred on the primary screen.
QPoint centredTopLeft(const QScreen& primary, QSize outer) {
    const QRect area = primary.geometry();
    return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2)};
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
    // Centres the window by its frame once the frame is known. Qt reads the
    // frame from the window manager's extents, or while they are not set yet
    // from the frame window it is being built in, which can be smaller than
    // the client for a moment: margins below zero mean "not yet".
    void recentre() {
        const QMargins frame = window_.frameMargins();
        if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 ||
            frame.bottom() < 0) {
            return;
        }
        window_.removeEventFilter(this);
        deleteLater();
        const QScreen* primary = QGuiApplication::primaryScreen();
        // A maximised or full-screen window keeps the place it was given.
        if (primary == nullptr ||
            (window_.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
            return;
        }
        const QPoint outerTopLeft = centredTopLeft(*primary, window_.size().grownBy(frame));
        window_.setPosition(outerTopLeft + QPoint(frame.left(), frame.top()));
    }

    QWindow& window_;
};

}  // namespace

void centreOnPrimaryScreen(QWidget& window) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return;
    }
    window.move(centredTopLeft(*primary, window.frameGeometry().size()));
    if (window.windowHandle() != nullptr && window.frameGeometry() == window.geometry() &&
        window.findChild<QObject*>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly) ==
            nullptr) {
        new FrameWatch(window);
    }
}

}  // namespace quindelo
