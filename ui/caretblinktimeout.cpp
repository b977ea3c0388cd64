#include "caretblinktimeout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace quindelo {

namespace {

// What the user does to a text field, or to get to one.
bool isUserInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
    }
}

}  // namespace

CaretBlinkTimeout::CaretBlinkTimeout(std::chrono::milliseconds afterLastInput, QObject* parent)
    : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(afterLastInput);
    connect(&quiet_, &QTimer::timeout, this, &CaretBlinkTimeout::holdSteady);
    quiet_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

CaretBlinkTimeout::~CaretBlinkTimeout() {
    // Once the application is going, there is no caret left to blink.
    if (steady_ && !QCoreApplication::closingDown()) {
        blinkAgain();
    }
}

bool CaretBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
    if (isUserInput(*event)) {
        // Before the event is handled, so that a field taking the focus
        // starts its caret with the desktop's blinking.
        if (steady_) {
            blinkAgain();
        }
        quiet_.start();
    }
    return QObject::eventFilter(watched, event);
}

// A flash time of 0 makes every text field stop its blink timer and draw the
// caret; Qt tells them of each change.
void CaretBlinkTimeout::holdSteady() {
    steady_ = true;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

// A negative flash time hands the value back to the desktop, so that a change
// made there in the meantime counts.
void CaretBlinkTimeout::blinkAgain() {
    steady_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(-1);
}

}  // namespace quindelo
