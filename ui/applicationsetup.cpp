#include "applicationsetup.h"

#include <QApplication>
#include <QStyleFactory>

#include "accessiblefactory.h"
#include "caretblinktimeout.h"

namespace quindelo {

void setUpApplication() {
    // The classic, unthemed look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    installAccessibleInterfaces();
    if (qApp->findChild<CaretBlinkTimeout*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new CaretBlinkTimeout(CaretBlinkTimeout::kAfterLastInput, qApp);
    }
}

}  // namespace quindelo
