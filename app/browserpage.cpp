#include "browserpage.h"

#include <emscripten.h>
#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QTimer>

#include "touchkeyboard.h"

namespace quindelo {

namespace {

QtMessageHandler handlerOutsideExec = nullptr;
const QLatin1String unwindWarning("Qt has caught an exception thrown from an event handler");

void withoutUnwindWarning(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg && message.startsWith(unwindWarning)) {
        return;
    }
    handlerOutsideExec(type, context, message);
}

}  // namespace

void prepareBrowserPage() {
    // No input-method plugin of that name exists, so Qt uses none.
    qputenv("QT_IM_MODULE", "none");
    // Read by the patched wasm plugin (web/qt/), as by Qt 6.11's own.
    qputenv("QT_WASM_ENABLE_ACCESSIBILITY", "1");
}

void setUpBrowserPage(QApplication& app) {
    for (const auto* file :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // The page brings no other face (web/page.cmake), so the boxes, which
    // take the application's font, are drawn in the window's, at Qt's size.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Liberation Sans")});
    QApplication::setFont(font);
    installTouchKeyboard(app);
    // From the event loop rather than inside the close that asked to quit,
    // so that the runtime's exit unwinds no handler of Qt's.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [] { QTimer::singleShot(0, [] { emscripten_force_exit(0); }); });
}

int execOnPage() {
    // Put back as the unwinding leaves, after the event loop's own warning.
    struct Filter {
        Filter() { handlerOutsideExec = qInstallMessageHandler(withoutUnwindWarning); }
        ~Filter() { qInstallMessageHandler(handlerOutsideExec); }
    } filter;
    return QApplication::exec();
}

}  // namespace quindelo
