#include "fixedframe.h"

#ifdef QUINDELO_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstring>

namespace quindelo {

namespace {

#ifdef QUINDELO_HAVE_XCB
// The fields of _MOTIF_WM_HINTS that matter here: flags, functions and
// decorations (then input mode and status, left as they are).
constexpr std::uint32_t kHasFunctions = 1U << 0;
constexpr std::uint32_t kHasDecorations = 1U << 1;
// In both masks, bit 0 means "all but the bits that follow".
constexpr std::uint32_t kAll = 1U << 0;
constexpr std::uint32_t kEveryFunction = 0x3eU;    // resize, move, minimise, maximise, close
constexpr std::uint32_t kEveryDecoration = 0x7eU;  // border, handles, title, menu, min, max
constexpr std::uint32_t kFunctionResize = 1U << 1;
constexpr std::uint32_t kFunctionMaximise = 1U << 4;
constexpr std::uint32_t kDecorationResizeHandles = 1U << 2;
constexpr std::uint32_t kDecorationMaximise = 1U << 6;

#endif

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

#ifdef QUINDELO_HAVE_XCB
std::uint32_t explicitMask(bool present, std::uint32_t mask, std::uint32_t every) {
    if (!present) {
        return every;
    }
    return (mask & kAll) != 0 ? every & ~mask : mask;
}

xcb_atom_t motifHintsAtom(xcb_connection_t* connection) {
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Rewrites the hints Qt has set on the window, taking away resizing, and
// maximising where it is not offered.
void restrictMotifHints(xcb_connection_t* connection, xcb_window_t window, bool maximise) {
    const xcb_atom_t atom = motifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    std::array<std::uint32_t, 5> hints{};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, atom, 0, hints.size()), nullptr);
    if (reply != nullptr && reply->format == 32) {
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        std::memcpy(hints.data(), xcb_get_property_value(reply), std::min(length, sizeof(hints)));
    }
    std::free(reply);

    std::uint32_t functions =
        explicitMask((hints[0] & kHasFunctions) != 0, hints[1], kEveryFunction) & ~kFunctionResize;
    std::uint32_t decorations =
        explicitMask((hints[0] & kHasDecorations) != 0, hints[2], kEveryDecoration) &
        ~kDecorationResizeHandles;
    if (!maximise) {
        functions &= ~kFunctionMaximise;
        decorations &= ~kDecorationMaximise;
    }
    hints[0] |= kHasFunctions | kHasDecorations;
    hints[1] = functions;
    hints[2] = decorations;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, hints.size(),
                        hints.data());
    xcb_flush(connection);
}
#endif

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
    restrictMotifHints(x11->connection(), static_cast<xcb_window_t>(window_.winId()),
                       maximise_ == Maximise::Offered);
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
// (here 6.8) it takes on whatever the compositor asks, and weston, 10 as well
// as 14, offers the corner drag of a fixed window all the same. The size is
// checked at run time, not by Qt version: a build against 6.4 runs on 6.8.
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
