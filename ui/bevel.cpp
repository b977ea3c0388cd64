#include "bevel.h"

#include <QPainter>

namespace quindelo {

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Light));
    painter.fillRect(QRect(0, 0, 1, height()), palette().color(QPalette::Dark));
}

}  // namespace quindelo
