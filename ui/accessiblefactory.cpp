#include "accessiblefactory.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "digitfield.h"
#include "digitfieldaccessible.h"
#include "led.h"
#include "ledaccessible.h"
#include "tform1.h"

namespace quindelo {

QAccessibleInterface* createAccessible(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("quindelo::Led")) {
        return new LedAccessible(static_cast<Led*>(object));
    }
    if (className == QLatin1String("quindelo::DigitField")) {
        return new DigitFieldAccessible(static_cast<DigitField*>(object));
    }
    if (className == QLatin1String("quindelo::TForm1")) {
        // A plain QWidget window would be a "filler"; a reader looks for a frame.
        return new QAccessibleWidget(static_cast<TForm1*>(object), QAccessible::Window);
    }
    return nullptr;
}

void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&createAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace quindelo
