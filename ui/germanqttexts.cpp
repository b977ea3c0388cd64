#include "germanqttexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace quindelo {

bool installGermanQtTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/qtbase_de.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace quindelo
