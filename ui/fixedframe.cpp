#include "fixedframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef QUINDELO_HAVE_XCB
#include "motifhints.h"
#endif

namespace quindelo {

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

void FixedFrame::keep(QWidget& window, Maximise maximise) {
    window.installEventFilter(new FixedFrame(window, maximise));
}

FixedFrame::FixedFrame(QWidget& window, Maximise maximise)
    : QObject(&window), window_(window), maximise_(maximise) {}

bool FixedFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Show) {
            // The native window exists by now and is not yet mapped, so the
            // window manager reads the hints as it takes the window on.
            offerNoResizing();
            followWindowState();
        } else if (event->type() == QEvent::Resize && lifted_) {
            followSize();
        } else if (event->type() == QEvent::Resize && following_) {
            holdSize();
        } else if (event->type() == QEvent::WindowStateChange && lifted_ && event->spontaneous() &&
                   (window_.windowState() & kLarge) == 0) {
            // The compositor's answer to a restore: the size it hands back
            // may be one it kept from a corner drag before the maximise.
            restoreLimits();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FixedFrame::offerNoResizing() {
#ifdef QUINDELO_HAVE_XCB
    // The offscreen platform answers as X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    restrictMotifHints(x11->connection(), static_cast<std::uint32_t>(window_.winId()), maximise_);
#endif
}

void FixedFrame::followWindowState() {
    if (following_ || QGuiApplication::platformName() != QLatin1String("wayland")) {
        return;
    }
    following_ = true;
    // Emitted as the title bar asks for the state, before the compositor's
    // answer: the limits must be gone by the time Qt applies the new size.
    connect(window_.windowHandle(), &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) {
                if ((state & kLarge) != 0) {
                    liftLimits();
                }
            });
}

void FixedFrame::liftLimits() {
    if (lifted_) {
        return;
    }
    lifted_ = true;
    normalSize_ = window_.size();
    window_.setMinimumSize(normalSize_);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void FixedFrame::restoreLimits() {
    lifted_ = false;
    window_.setFixedSize(normalSize_);
}

// Qt 6.4 kept a configured size within the window's limits itself; from 6.7
// (QTBUG-120035; here 6.8) it takes on whatever the compositor asks, and
// weston, 10 as well as 14, offers the corner drag of a fixed window all the
// same (tests/e2e/wayland.sh). The size is checked at run time, not by Qt
// version: a build against 6.4 runs on 6.8.
void FixedFrame::holdSize() {
    QMetaObject::invokeMethod(
        &window_,
        [this] {
            const QSize fixed = window_.maximumSize();
            if (!lifted_ && window_.minimumSize() == fixed && window_.size() != fixed) {
                window_.resize(fixed);
            }
        },
        Qt::QueuedConnection);
}

void FixedFrame::followSize() {
    const bool large = (window_.windowState() & kLarge) != 0;
    if (window_.size() == normalSize_ && !large) {
        restoreLimits();
    } else if (window_.size() != normalSize_ && large && maximise_ == Maximise::Refused) {
        // Only now has Qt taken the state on, so only now can it be undone.
        QMetaObject::invokeMethod(
            &window_, [this] { window_.setWindowState(window_.windowState() & ~kLarge); },
            Qt::QueuedConnection);
    }
}

}  // namespace quindelo
