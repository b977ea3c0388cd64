// The floor: the least a Qt Widgets program can do for Quindelo's visible work, so that
// bench/measure.py can say how much Quindelo costs above it. A fixed window with one
// focused line edit, one label showing the local time once a second, and a close button
// on Alt+S. Same style as Quindelo so that the style's cost is in both figures. As a web
// page (bench/webpage.py) it also opens one modal box, on Alt+I, without a loop of its own,
// as Quindelo's boxes do.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#ifdef Q_OS_WASM
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#endif
#include <QPushButton>
#include <QString>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
#ifdef Q_OS_WASM
    // On the page exec() leaves main by unwinding its stack, as in Quindelo:
    // the application and the window live on the heap for the page's life.
    static int pageArgc = argc;
    QApplication& app = *new QApplication(pageArgc, argv);
    QWidget& window = *new QWidget;
#else
    QApplication app(argc, argv);
    QWidget window;
#endif
    QApplication::setStyle(QStringLiteral("Windows"));
#ifdef Q_OS_WASM
    // The one face the page brings along (web/page.cmake), as Quindelo's.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans")));
#endif

    window.setWindowTitle(QStringLiteral("quindelo-floor"));
    window.setFixedSize(348, 395);

    auto* edit = new QLineEdit(&window);
    auto* time = new QLabel(QStringLiteral("00:00:00"), &window);
    auto* close = new QPushButton(QString::fromUtf8("&Schließen"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(time);
    layout->addStretch();
    layout->addWidget(close);
#ifdef Q_OS_WASM
    auto* information = new QPushButton(QStringLiteral("&Information"), &window);
    layout->addWidget(information);
    QObject::connect(information, &QPushButton::clicked, &window, [&window] {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Informationen"),
                                    QStringLiteral("quindelo-floor"), QMessageBox::Ok, &window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    });
#endif

    // Armed before the window is shown, first tick one interval later, like Quindelo's ticker.
    auto* ticker = new QTimer(&window);
    ticker->setInterval(1000);
    QObject::connect(ticker, &QTimer::timeout, time, [time] {
        time->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    ticker->start();

    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    edit->setFocus();
    window.show();
    return app.exec();
}
