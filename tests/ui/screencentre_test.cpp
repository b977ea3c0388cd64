// Centring by the frame the window manager reports: which frames count as
// known, and where the outer corner then goes, without a window manager.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

#include "ui/screencentre.h"
#include "uitestmain.h"

using namespace quindelo;

Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

QString shown(const std::optional<QPoint>& position) {
    return position ? QStringLiteral("(%1, %2)").arg(position->x()).arg(position->y())
                    : QStringLiteral("not known");
}

}  // namespace

class ScreenCentreTest : public QObject {
    Q_OBJECT

private slots:
    void centredByAKnownFrame_data();
    void centredByAKnownFrame();
};

void ScreenCentreTest::centredByAKnownFrame_data() {
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<std::optional<QPoint>>("outer");

    const QSize form(348, 395);
    const QRect screen(0, 0, 1024, 768);
    const std::optional<QPoint> unknown;
    QTest::newRow("no frame reported yet") << QMargins() << form << screen << unknown;
    QTest::newRow("frame window still smaller than the client")
        << QMargins(-2, -2, -2, -2) << form << screen << unknown;
    QTest::newRow("top below zero") << QMargins(1, -1, 1, 1) << form << screen << unknown;
    QTest::newRow("bottom below zero") << QMargins(1, 24, 1, -1) << form << screen << unknown;
    QTest::newRow("left and right below zero alike")
        << QMargins(-1, 24, -1, 4) << form << screen << unknown;
    QTest::newRow("client still at the frame window's corner")
        << QMargins(0, 0, 2, 29) << form << screen << unknown;
    QTest::newRow("left and right borders differ")
        << QMargins(1, 24, 3, 4) << form << screen << unknown;

    // Outer 350 x 424 on 1024 x 768: (674 / 2, 344 / 2).
    QTest::newRow("borders all round")
        << QMargins(1, 24, 1, 4) << form << screen << std::optional<QPoint>({337, 172});
    // Outer 348 x 419.
    QTest::newRow("title bar alone, zero-width side borders")
        << QMargins(0, 24, 0, 0) << form << screen << std::optional<QPoint>({338, 174});
    QTest::newRow("title bar and bottom border, zero-width sides")
        << QMargins(0, 24, 0, 4) << form << screen << std::optional<QPoint>({338, 172});
    QTest::newRow("side borders, no title bar")
        << QMargins(3, 0, 3, 3) << form << screen << std::optional<QPoint>({335, 185});
    // Outer 354 x 423: 671 and 345 halve down.
    QTest::newRow("odd room halves down") << QMargins(3, 25, 3, 3) << form << QRect(0, 0, 1025, 768)
                                          << std::optional<QPoint>({335, 172});
    QTest::newRow("primary screen right of and below another")
        << QMargins(1, 24, 1, 4) << form << QRect(1920, 120, 1024, 768)
        << std::optional<QPoint>({2257, 292});
    QTest::newRow("screen narrower and lower than the window: its corner")
        << QMargins(1, 24, 1, 4) << form << QRect(0, 0, 320, 240) << std::optional<QPoint>({0, 0});
    QTest::newRow("screen lower only: centred across, at the top")
        << QMargins(1, 24, 1, 4) << form << QRect(100, 50, 800, 400)
        << std::optional<QPoint>({325, 50});
}

void ScreenCentreTest::centredByAKnownFrame() {
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    QFETCH(QRect, screen);
    QFETCH(std::optional<QPoint>, outer);
    QCOMPARE(shown(frameCentredPosition(frame, client, screen)), shown(outer));
}

QUINDELO_UI_TEST_MAIN(ScreenCentreTest)
#include "screencentre_test.moc"
