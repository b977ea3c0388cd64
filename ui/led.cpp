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
    emit pressed();
}

}  // namespace quindelo
