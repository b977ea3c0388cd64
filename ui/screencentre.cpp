#include "screencentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quindelo {

void centreOnPrimaryScreen(QWidget& window) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return;
    }
    const QRect area = primary->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

}  // namespace quindelo
