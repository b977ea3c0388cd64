#include "led.h"

#include <QMouseEvent>
#include <QPainter>

#include "qtcolour.h"

namespace quindelo {

Led::Led(QWidget* parent) : QWidget(parent), fill_(clBlack) {
    setFocusPolicy(Qt::NoFocus);
    // The corners outside the rounding show the group behind.
    setAttribute(Qt::WA_NoSystemBackground);
}

void Led::setFill(Colour colour) {
    if (colour == fill_) {
        return;
    }
    fill_ = colour;
    update();
}

void Led::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn as a shape, so it stays sharp at any scale; at 1:1 the pixels are exact.
    painter.setRenderHint(QPainter::Antialiasing, devicePixelRatioF() != 1.0);
    painter.setPen(QPen(toQColor(clWhite), 1));
    painter.setBrush(toQColor(fill_));
    const qreal radius = width() / 8.0;  // corner ellipses a quarter of the side
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void Led::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed();
}

}  // namespace quindelo
