// The accessible interfaces of Quindelo's own controls, for screen readers:
// the main window as a frame, the digit fields and the LEDs.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace quindelo {

// The factory for QAccessible::installFactory(): an interface for the main
// window, a digit field or an LED, or nullptr for anything else.
QAccessibleInterface* createAccessible(const QString& className, QObject* object);

// Installs createAccessible() once; later calls do nothing.
void installAccessibleInterfaces();

}  // namespace quindelo
