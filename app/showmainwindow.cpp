#include "showmainwindow.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quindelo {

#ifdef _WIN32

namespace {

// Qt drops the maximise box from a window whose size is fixed, and its size
// limits would cap a maximised window at the normal size too (6.4, 6.8 and
// 6.11 alike). So the window gets Windows' single fixed border (no sizing
// frame, nothing to drag), only a lower size limit, and its maximise box
// back. Test: tests/windows/show_states.
void keepMaximiseButton(QWidget& window) {
    window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    window.setMinimumSize(window.size());
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_MAXIMIZEBOX);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Qt shows every window with SW_SHOWNORMAL and never looks at the show state
// the starter put in STARTUPINFO (a shortcut set to "Maximiert", start /max):
// 6.4, 6.8 and 6.11 alike. Test: tests/windows/show_states.
Qt::WindowState startupState() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) {
        return Qt::WindowNoState;
    }
    switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return Qt::WindowMaximized;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            return Qt::WindowMinimized;
        default:
            return Qt::WindowNoState;
    }
}

}  // namespace

void showMainWindow(QWidget& window) {
    keepMaximiseButton(window);
    // A window not yet visible that is to show minimised is shown with
    // SW_SHOWMINNOACTIVE: minimised, and the active window stays active.
    window.setWindowState(startupState());
    window.show();
}

#elif defined(Q_OS_WASM)

// Qt shows a browser's first window full-screen, over the whole page; the
// main window keeps its fixed size and its title bar instead. Qt gives the
// window's canvas the page's keyboard focus only on activation, and the
// activation finds the field that has the focus not yet visible and moves the
// focus on to the next one; the field gets it back.
void showMainWindow(QWidget& window) {
    QWidget* focus = window.focusWidget();
    window.showNormal();
    window.activateWindow();
    if (focus != nullptr) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

#else

void showMainWindow(QWidget& window) {
    window.show();
    // A window manager gives a new window the focus; without one (a kiosk
    // session) X leaves it where it was and every key is lost until a click.
    // Wayland compositors decide this themselves and refuse the request.
    // Test: e2e_startup, which runs without a window manager.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        window.activateWindow();
    }
}

#endif

}  // namespace quindelo
