#include "applicationsetup.h"

#include <QApplication>
#include <QStyleFactory>

#include "accessiblefactory.h"

namespace quindelo {

void setUpApplication() {
    // The classic, unthemed look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    installAccessibleInterfaces();
}

}  // namespace quindelo
