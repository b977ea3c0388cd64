// Building the window: the timer is armed at once, the system-time panel waits
// for its first tick, and a timer Qt refuses is an error that leaves nothing
// behind.

#include <QChildEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <stdexcept>
#include <thread>

#include "clock/timesource.h"
#include "formfixture.h"
#include "ui/digitfield.h"
#include "ui/ticktimer.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

Q_DECLARE_METATYPE(TimeOfDay)

namespace {

// Counts the children an object is given and how many of them are gone again.
class ChildCount : public QObject {
public:
    explicit ChildCount(QObject& watched) { watched.installEventFilter(this); }

    int made = 0;
    int destroyed = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            ++made;
            connect(static_cast<QChildEvent*>(event)->child(), &QObject::destroyed, this,
                    [this] { ++destroyed; });
        }
        return false;
    }
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void timerIsArmedWhileTheWindowIsBuilt();
    void buildingRunsNoChangeEvent();
    void systemTimePanelShowsEachTickReading();
    void eachTickArmsTheNextJustPastTheBoundary_data();
    void eachTickArmsTheNextJustPastTheBoundary();
    void refusedTimerIsAnErrorThatLeavesNothing();
};

void StartupTest::timerIsArmedWhileTheWindowIsBuilt() {
    FormFixture fixture{FormFixture::Timer::Running};
    const QTimer* timer = fixture.form->TmrZeitgeber;
    QVERIFY(!fixture.form->isVisible());
    QVERIFY(timer->isActive());
    QVERIFY2(timer->timerId() > 0, "Qt gave the timer no id: it is not running");
    // The first tick no later than one interval after arming; every tick
    // then arms the next one for just past the next second boundary.
    QVERIFY(timer->interval() >= 1);
    QVERIFY(timer->interval() <= 1000);
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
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
    FormFixture fixture{FormFixture::Timer::Running};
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

namespace {

QString shownTime(const TForm1& form) {
    return form.EdtStdAkt->text() + u':' + form.EdtMinAkt->text() + u':' + form.EdtSekAkt->text();
}

}  // namespace

void StartupTest::eachTickArmsTheNextJustPastTheBoundary_data() {
    QTest::addColumn<TimeOfDay>("reading");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("wait");
    QTest::newRow("reading on a boundary waits one interval")
        << TimeOfDay{12, 0, 1, 0} << QStringLiteral("12:00:01") << 1000;
    QTest::newRow("reading mid-second waits for the rest of it")
        << TimeOfDay{12, 0, 1, 500} << QStringLiteral("12:00:01") << 502;
    QTest::newRow("reading just before a boundary waits only for it")
        << TimeOfDay{12, 0, 1, 997} << QStringLiteral("12:00:01") << 5;
    QTest::newRow("clock set back an hour: shown now, then the next boundary")
        << TimeOfDay{11, 0, 0, 300} << QStringLiteral("11:00:00") << 702;
    QTest::newRow("clock set forward past midnight: shown now, no burst")
        << TimeOfDay{0, 0, 0, 100} << QStringLiteral("00:00:00") << 902;
}

void StartupTest::eachTickArmsTheNextJustPastTheBoundary() {
    QFETCH(TimeOfDay, reading);
    QFETCH(QString, shown);
    QFETCH(int, wait);
    FormFixture fixture{FormFixture::Timer::Running};
    TForm1& form = *fixture.form;
    fixture.clock.time = {12, 0, 0, 0};
    QTRY_COMPARE_WITH_TIMEOUT(shownTime(form), QStringLiteral("12:00:00"), 2500);

    fixture.clock.time = reading;
    QSignalSpy ticks(form.TmrZeitgeber, &QTimer::timeout);
    QVERIFY(ticks.wait(2500));
    QCOMPARE(shownTime(form), shown);
    // The wait starts at the tick's own reading; a loaded machine may take a
    // while from there to here.
    const int remaining = form.TmrZeitgeber->remainingTime();
    QVERIFY2(remaining <= wait && remaining >= qMax(0, wait - 200),
             qPrintable(QStringLiteral("next tick in %1 ms, wanted %2").arg(remaining).arg(wait)));
}

void StartupTest::refusedTimerIsAnErrorThatLeavesNothing() {
    // Qt starts no timer in a thread without an event loop: the refusal a
    // test can bring about for real.
    QString error;
    int made = 0;
    int destroyed = 0;
    int childrenLeft = -1;
    QTest::ignoreMessage(QtWarningMsg,
                         "QObject::startTimer: Timers can only be used with threads started with "
                         "QThread");
    std::thread([&] {
        QObject owner;
        const ChildCount count(owner);
        try {
            startTickTimer(owner, 500);
        } catch (const std::runtime_error& refused) {
            error = QString::fromUtf8(refused.what());
        }
        made = count.made;
        destroyed = count.destroyed;
        childrenLeft = static_cast<int>(owner.children().size());
    }).join();
    QCOMPARE(error, QStringLiteral("Nicht genügend Zeitgeber verfügbar."));
    QCOMPARE(made, 1);
    QCOMPARE(destroyed, 1);
    QCOMPARE(childrenLeft, 0);
}

QUINDELO_UI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
