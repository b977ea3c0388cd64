#include "led.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "clock/umschaltung.h"
#include "qtcolour.h"

namespace quindelo {

Led::Led(QWidget* parent) : QWidget(parent), fill_(clBlack) {
    setFocusPolicy(Qt::NoFocus);
    // Paints every pixel of its cell (see paintEvent), so a new colour repaints
    // the LED alone and not the group and the window beneath it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Led::setFill(Colour colour) {
    if (colour == fill_) {
        return;
    }
    const bool wasLit = isLit(fill_);
    fill_ = colour;
    update();
    // Qt announces nothing while no screen reader listens.
    if (QAccessible::isActive() && isLit(fill_) != wasLit) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Led::press() {
    emit pressed();
}

bool Led::takesPresses() const {
    return isEnabled() && isSignalConnected(QMetaMethod::fromSignal(&Led::pressed));
}

void Led::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The corners outside the rounding show the face colour behind, taken
    // from the parent, so that a disabled LED looks like an enabled one.
    const QWidget* behind = parentWidget() != nullptr ? parentWidget() : this;
    painter.fillRect(rect(), behind->palette().window());
    // Drawn as a shape, so it stays sharp at any scale; at 1:1 the pixels are exact.
    painter.setRenderHint(QPainter::Antialiasing, devicePixelRatioF() != 1.0);
    // Two filled shapes, not a stroked one: unsmoothed, a fill takes exactly the
    // pixels whose centres it covers, so all four corners come out alike (a pen
    // on the half-pixel outline rounds two of them differently).
    painter.setPen(Qt::NoPen);
    const QRectF outline(rect());
    const qreal radius = outline.width() / 8.0;  // corner ellipses a quarter of the side
    painter.setBrush(toQColor(clWhite));
    painter.drawRoundedRect(outline, radius, radius);
    painter.setBrush(toQColor(fill_));
    painter.drawRoundedRect(outline.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

void Led::mousePressEvent(QMouseEvent* event) {
    event->accept();
    press();
}

}  // namespace quindelo
