// A whole day of the real main window, offscreen, on a clock the test sets:
// every second from midnight to midnight shows as it should, memory and the
// number of widgets stay as they were, and a clock set back or forward shows
// at the very next tick. The window is left open all day by its users, so
// anything that grows per tick would grow without end.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "clock/colour.h"
#include "paintcounter.h"
#include "settableclock.h"
#include "ui/applicationsetup.h"
#include "ui/digitfield.h"
#include "ui/led.h"
#include "ui/tform1.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUINDELO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUINDELO_ASAN 1
#endif
#endif

namespace quindelo {
namespace {

constexpr int kDay = 24 * 60 * 60;
constexpr int kWeights[] = {32, 16, 8, 4, 2, 1};
const char* const kUnits[] = {"Std", "Min", "Sek"};

// The smallest heap block takes 32 bytes, so one block lost a tick comes to
// 2.7 MiB over the day; a quiet day grows by a few pages (20 KiB measured).
constexpr long kResidentSlackKiB = 512;

TimeOfDay at(int secondOfDay) {
    secondOfDay %= kDay;
    return {secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, 0};
}

QString expected(const TimeOfDay& t) {
    return QString::asprintf("%02d:%02d:%02d %d %d %d", t.hours, t.minutes, t.seconds, t.hours,
                             t.minutes, t.seconds);
}

// What a panel shows: its three digit fields, then the sum of the lit
// weights of each LED row, e.g. "23:59:59 23 59 59". An LED in neither the
// lit nor the dark colour is named instead.
QString shown(const TForm1& form, const char* panel) {
    QString digits;
    QString rows;
    for (const char* unit : kUnits) {
        if (!digits.isEmpty()) {
            digits += QLatin1Char(':');
        }
        digits += QString::fromStdString(form.text(std::string("Edt") + unit + panel));
        int sum = 0;
        for (const int weight : kWeights) {
            const std::string name = "Shp" + std::string(unit) + std::to_string(weight) + panel;
            const Colour fill = form.fill(name);
            if (fill == clFuchsia) {
                sum += weight;
            } else if (fill != clBlack) {
                return QString::fromStdString(name) +
                       QStringLiteral(" has fill 0x%1").arg(fill, 6, 16);
            }
        }
        rows += QStringLiteral(" %1").arg(sum);
    }
    return digits + rows;
}

QList<int> litWeights(const TForm1& form, const char* unit) {
    QList<int> lit;
    for (const int weight : kWeights) {
        if (form.fill("Shp" + std::string(unit) + std::to_string(weight) + "Akt") == clFuchsia) {
            lit.append(weight);
        }
    }
    return lit;
}

// VmRSS of this process in KiB, or -1 when /proc does not say.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

class SimulatedDay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aDayLeavesMemoryAndWidgetsAsTheyWere();
    void aClockSetBackOrForwardShowsAtTheNextTick_data();
    void aClockSetBackOrForwardShowsAtTheNextTick();
    void theProgrammablePanelIsUntouched();

private:
    void tick(int secondOfDay) {
        clock_.time = at(secondOfDay);
        form_->TmrZeitgeberTimer();
    }

    testing::SettableClock clock_;
    std::unique_ptr<TForm1> form_;
    QString progBefore_;
    qsizetype widgetsBefore_ = 0;
    qsizetype objectsBefore_ = 0;
};

void SimulatedDay::initTestCase() {
    setUpApplication();
    form_ = std::make_unique<TForm1>(clock_, QStringLiteral("Quindelo"));
    // Something on the exercise board, so that a stray write to it would show.
    form_->EdtStdProg->setText(QStringLiteral("12"));
    form_->EdtMinProg->setText(QStringLiteral("34"));
    form_->EdtSekProg->setText(QStringLiteral("56"));
    progBefore_ = shown(*form_, "Prog");
    QCOMPARE(progBefore_, QStringLiteral("12:34:56 12 34 56"));

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // An hour first, so that every digit's glyphs, the backing store and
    // Qt's other caches exist before the baseline is taken.
    for (int s = 23 * 3600; s < kDay; ++s) {
        tick(s);
        QCoreApplication::processEvents();
    }
    QCOMPARE(shown(*form_, "Akt"), expected(at(kDay - 1)));
    widgetsBefore_ = QApplication::allWidgets().size();
    objectsBefore_ = form_->findChildren<QObject*>().size();
}

void SimulatedDay::aDayLeavesMemoryAndWidgetsAsTheyWere() {
    TForm1& form = *form_;
    // A child of the LED, so it goes before the window's objects are counted.
    auto* counter = new testing::PaintCounter(form.ShpSek1Akt);
    const long residentBefore = residentKiB();
    QVERIFY(residentBefore > 0);
    long residentPeak = residentBefore;
    QStringList hourly;

    QElapsedTimer elapsed;
    elapsed.start();
    for (int s = 0; s < kDay; ++s) {
        tick(s);
        QCoreApplication::processEvents();
        const QString now = shown(form, "Akt");
        if (now != expected(clock_.time)) {
            QCOMPARE(now, expected(clock_.time));
        }
        if (s % 3600 == 3599) {
            const long resident = residentKiB();
            residentPeak = std::max(residentPeak, resident);
            hourly << QString::number(resident);
        }
    }

    // The last second of the day, LED by LED.
    QCOMPARE(form.EdtStdAkt->text(), QStringLiteral("23"));
    QCOMPARE(form.EdtMinAkt->text(), QStringLiteral("59"));
    QCOMPARE(form.EdtSekAkt->text(), QStringLiteral("59"));
    QCOMPARE(litWeights(form, "Std"), (QList<int>{16, 4, 2, 1}));
    QCOMPARE(litWeights(form, "Min"), (QList<int>{32, 16, 8, 2, 1}));
    QCOMPARE(litWeights(form, "Sek"), (QList<int>{32, 16, 8, 2, 1}));

    // Midnight: all zeros and every LED dark.
    tick(kDay);
    QCoreApplication::processEvents();
    QCOMPARE(form.EdtStdAkt->text(), QStringLiteral("00"));
    QCOMPARE(form.EdtMinAkt->text(), QStringLiteral("00"));
    QCOMPARE(form.EdtSekAkt->text(), QStringLiteral("00"));
    for (const char* unit : kUnits) {
        QCOMPARE(litWeights(form, unit), QList<int>{});
    }
    const qint64 ms = elapsed.elapsed();
    const int paints = counter->count;
    delete counter;

    const long residentAfter = residentKiB();
    qInfo(
        "%d ticks in %lld ms; VmRSS %ld KiB before, %ld KiB after (%+ld KiB), peak %ld KiB; "
        "%d paints of ShpSek1Akt",
        kDay + 1, ms, residentBefore, residentAfter, residentAfter - residentBefore, residentPeak,
        paints);
    qInfo("VmRSS at the end of each hour, KiB: %s", qPrintable(hourly.join(QLatin1Char(' '))));

    // The seconds LED of weight 1 changes every tick; the day was drawn, not
    // only computed.
    QVERIFY2(paints >= kDay / 2,
             qPrintable(QStringLiteral("only %1 paints of ShpSek1Akt").arg(paints)));
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore_);
    QCOMPARE(form.findChildren<QObject*>().size(), objectsBefore_);
#ifdef QUINDELO_ASAN
    // The sanitizer's quarantine holds up to 256 MiB of freed memory back, so
    // resident size says nothing here; LeakSanitizer checks this build at exit.
    qInfo("resident size not checked under AddressSanitizer");
#else
    QVERIFY2(residentAfter - residentBefore <= kResidentSlackKiB,
             qPrintable(QStringLiteral("VmRSS grew by %1 KiB over the day")
                            .arg(residentAfter - residentBefore)));
#endif
}

void SimulatedDay::aClockSetBackOrForwardShowsAtTheNextTick_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    auto hms = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
    QTest::newRow("back 15:30:00 to 09:00:00") << hms(15, 30, 0) << hms(9, 0, 0);
    QTest::newRow("forward 15:30:00 to 21:45:10") << hms(15, 30, 0) << hms(21, 45, 10);
    QTest::newRow("back across midnight") << hms(0, 0, 5) << hms(23, 59, 50);
    QTest::newRow("forward an hour, summer time") << hms(1, 59, 59) << hms(3, 0, 0);
    QTest::newRow("back an hour, winter time") << hms(2, 59, 59) << hms(2, 0, 0);
}

void SimulatedDay::aClockSetBackOrForwardShowsAtTheNextTick() {
    QFETCH(int, from);
    QFETCH(int, to);
    tick(from);
    QCoreApplication::processEvents();
    QCOMPARE(shown(*form_, "Akt"), expected(at(from)));
    tick(to);
    QCOMPARE(shown(*form_, "Akt"), expected(at(to)));
    QCoreApplication::processEvents();
    tick(to + 1);
    QCOMPARE(shown(*form_, "Akt"), expected(at(to + 1)));
}

void SimulatedDay::theProgrammablePanelIsUntouched() {
    QCOMPARE(shown(*form_, "Prog"), progBefore_);
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore_);
    QCOMPARE(form_->findChildren<QObject*>().size(), objectsBefore_);
}

}  // namespace quindelo

QTEST_MAIN(quindelo::SimulatedDay)
#include "simulatedday_test.moc"
