// Building the window: the timer is armed at once, the system-time panel waits
// for its first tick, and a timer Qt refuses stops the window from being built.

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <stdexcept>

#include "formfixture.h"
#include "ui/digitfield.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void timerIsArmedWhileTheWindowIsBuilt();
    void buildingRunsNoChangeEvent();
    void systemTimePanelShowsEachTickReading();
    void buildingFailsWhenQtRefusesTheTimer();
};

void StartupTest::timerIsArmedWhileTheWindowIsBuilt() {
    FormFixture fixture;
    const QTimer* timer = fixture.form->TmrZeitgeber;
    QVERIFY(!fixture.form->isVisible());
    QVERIFY(timer->isActive());
    QVERIFY2(timer->timerId() > 0, "Qt gave the timer no id: it is not running");
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->parent(), static_cast<QObject*>(fixture.form.get()));
}

void StartupTest::buildingRunsNoChangeEvent() {
    FormFixture fixture;
    // A change event for an initial "00" would write LEDs not yet built, and
    // the failed lookup would come up as an error box.
    QCOMPARE(fixture.boxes.summaries(), QStringList());
    for (const char* unit : {"Std", "Min", "Sek"}) {
        for (const char* panel : {"Prog", "Akt"}) {
            QCOMPARE(fixture.form->text(std::string("Edt") + unit + panel), std::string("00"));
            QCOMPARE(fixture.row(unit, panel), 0);
        }
    }
}

void StartupTest::systemTimePanelShowsEachTickReading() {
    FormFixture fixture;
    fixture.clock.time = {23, 59, 59, 999};
    TForm1& form = *fixture.form;

    // Until the first tick, one interval after building, the panel is at rest.
    // Checked before showing, which may take a while on a loaded machine.
    QCOMPARE(form.EdtStdAkt->text(), QStringLiteral("00"));
    QCOMPARE(fixture.row("Sek", "Akt"), 0);
    QVERIFY(fixture.show());

    QTRY_COMPARE_WITH_TIMEOUT(form.EdtSekAkt->text(), QStringLiteral("59"), 2500);
    QCOMPARE(form.EdtStdAkt->text(), QStringLiteral("23"));
    QCOMPARE(form.EdtMinAkt->text(), QStringLiteral("59"));
    QCOMPARE(fixture.row("Std", "Akt"), 23);
    QCOMPARE(fixture.row("Min", "Akt"), 59);
    QCOMPARE(fixture.row("Sek", "Akt"), 59);
    QCOMPARE(form.fill("ShpStd32Akt"), clBlack);
    // The programmable panel is none of the ticker's business.
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture.row("Sek"), 0);

    // Nothing is cached: the next tick reads the clock afresh.
    fixture.clock.time = {0, 0, 0, 0};
    QTRY_COMPARE_WITH_TIMEOUT(form.EdtSekAkt->text(), QStringLiteral("00"), 2500);
    QCOMPARE(form.EdtStdAkt->text(), QStringLiteral("00"));
    QCOMPARE(fixture.row("Std", "Akt"), 0);
    QCOMPARE(fixture.row("Sek", "Akt"), 0);
    QCOMPARE(fixture.boxes.summaries(), QStringList());
}

void StartupTest::buildingFailsWhenQtRefusesTheTimer() {
    QThread elsewhere;
    elsewhere.start();
    // Until its dispatcher exists Qt refuses for another reason.
    QTRY_VERIFY(elsewhere.eventDispatcher() != nullptr);
    SettableClock clock;
    QTest::ignoreMessage(QtWarningMsg,
                         "QObject::startTimer: Timers cannot be started from another thread");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             TForm1(clock, QStringLiteral("Uhrtest"), nullptr, &elsewhere));
    elsewhere.quit();
    QVERIFY(elsewhere.wait(5000));
    // Nothing of the window is left, and nothing was ever shown.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        QVERIFY(window->objectName() != QLatin1String("Form1"));
    }
}

QUINDELO_UI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
