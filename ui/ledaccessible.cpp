#include "ledaccessible.h"

#include <QApplication>
#include <QTimer>

#include "clock/umschaltung.h"
#include "led.h"

namespace quindelo {

LedAccessible::LedAccessible(Led* led) : QAccessibleWidget(led, QAccessible::CheckBox) {}

Led* LedAccessible::led() const {
    return static_cast<Led*>(widget());
}

QString LedAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return isLit(led()->fill()) ? QStringLiteral("an") : QStringLiteral("aus");
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State LedAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = isLit(led()->fill());
    return s;
}

QStringList LedAccessible::actionNames() const {
    if (led()->takesPresses()) {
        return {pressAction()};
    }
    return {};
}

void LedAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction() || !led()->takesPresses()) {
        return;
    }
    QTimer::singleShot(0, led(), [target = led()] {
        // Checked again on arrival: a mouse press reaches neither a disabled
        // LED nor a window that a message box blocks.
        const QWidget* modal = QApplication::activeModalWidget();
        if (target->takesPresses() && (modal == nullptr || modal == target->window())) {
            target->press();
        }
    });
}

}  // namespace quindelo
