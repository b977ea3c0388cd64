#include "ledaccessible.h"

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

QAccessibleInterface* LedAccessible::create(const QString& className, QObject* object) {
    if (className == QLatin1String("quindelo::Led") && object != nullptr &&
        object->isWidgetType()) {
        return new LedAccessible(static_cast<Led*>(object));
    }
    return nullptr;
}

}  // namespace quindelo
