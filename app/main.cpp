// Quindelo: a binary clock with a free exercise board.

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "applicationtitle.h"
#ifdef Q_OS_WASM
#include "browserpage.h"
#endif
#include "clock/systemtimesource.h"
#include "nodisplaymessage.h"
#include "showmainwindow.h"
#include "ui/applicationsetup.h"
#include "ui/fixedframe.h"
#include "ui/germanqttexts.h"
#include "ui/tform1.h"

namespace {

QtMessageHandler qtMessageHandler = nullptr;
std::string noDisplayLine;

// Without a session to connect to, Qt gives up with an abort and advice to
// reinstall (6.4, 6.8 and 6.11); the user needs to hear what is missing
// instead. Test: e2e_no_display.
void reportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg &&
        message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fprintf(stderr, "%s\n", noDisplayLine.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    qtMessageHandler(type, context, message);
}

#ifdef Q_OS_WASM
int runEventLoop() {
    return quindelo::execOnPage();
}
#else
// Qt's Wayland teardown can leave one of its event threads waiting for a read
// that no other thread will make, and the program then never ends: seen with
// Qt 6.4 and 6.8, where without this e2e_wayland_exit finds the program still
// running after its second or third exit. The compositor frees all of a
// client's objects once its connection closes, so on Wayland the program
// leaves without that teardown.
int runEventLoop() {
    const int status = QApplication::exec();
    // "wayland" or "wayland-egl", as the platform was asked for.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
    noDisplayLine =
        quindelo::noDisplayMessage(quindelo::applicationTitle(argc > 0 ? argv[0] : ""),
                                   std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    qtMessageHandler = qInstallMessageHandler(reportNoDisplay);
#ifdef Q_OS_WASM
    quindelo::prepareBrowserPage();
    // exec() leaves main by unwinding its stack (execOnPage), so what the
    // page runs on is kept on the heap for the page's life.
    static int pageArgc = argc;
    QApplication& app = *new QApplication(pageArgc, argv);
#else
    QApplication app(argc, argv);
#endif
    qInstallMessageHandler(qtMessageHandler);
    // Wayland finds the icon through the desktop file; the window and the
    // taskbar entry show the same pictures.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quindelo"));
    QIcon icon;
    for (const int size : {16, 32, 48, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.example.Quindelo.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
    quindelo::setUpApplication();
    quindelo::installGermanQtTexts(app);
#ifdef Q_OS_WASM
    quindelo::setUpBrowserPage(app);
#endif

    // A web page has no program file; it names the program as it starts it.
    const QString programFile = QCoreApplication::applicationFilePath();
    const QString title = QString::fromStdString(quindelo::applicationTitle(
        !programFile.isEmpty() ? programFile.toStdString() : std::string(argc > 0 ? argv[0] : "")));
    static const quindelo::SystemTimeSource clock;
    std::unique_ptr<quindelo::TForm1> form;
    try {
        form = std::make_unique<quindelo::TForm1>(clock, title);
    } catch (const std::exception& error) {
        // Shown without a loop of its own; the program ends when it is closed.
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Anwendungsfehler"),
                                    QString::fromUtf8(error.what()), QMessageBox::Ok);
        // After Qt's own quit at the last window's close, so 1 is the code.
        QObject::connect(box, &QDialog::finished, &app, [] { QCoreApplication::exit(1); });
        box->show();
        return runEventLoop();
    }
    quindelo::FixedFrame::keep(*form, quindelo::FixedFrame::Maximise::Offered);
    quindelo::showMainWindow(*form);
#ifdef Q_OS_WASM
    form.release();
#endif
    return runEventLoop();
}
