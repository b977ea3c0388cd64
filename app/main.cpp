// Quindelo: a binary clock with a free exercise board.

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStyleFactory>
#include <exception>

#include "applicationtitle.h"
#include "clock/systemtimesource.h"
#include "showmainwindow.h"
#include "ui/germanqttexts.h"
#include "ui/tform1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Wayland finds the icon through the desktop file; the window and the
    // taskbar entry show the same pictures.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quindelo"));
    QIcon icon;
    for (const int size : {16, 32, 48, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.example.Quindelo.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
    // The classic, unthemed look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    quindelo::installGermanQtTexts(app);

    const QString title = QString::fromStdString(
        quindelo::applicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    const quindelo::SystemTimeSource clock;
    std::unique_ptr<quindelo::TForm1> form;
    try {
        form = std::make_unique<quindelo::TForm1>(clock, title);
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Anwendungsfehler"),
                              QString::fromUtf8(error.what()));
        return 1;
    }
    quindelo::showMainWindow(*form);
    return QApplication::exec();
}
