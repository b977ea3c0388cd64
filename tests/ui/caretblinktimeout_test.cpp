// The caret of a programmable field blinks while the user works, holds
// steady once the program is left alone, and blinks again at the next input.
// Read from the field's own pictures and paints; the window's timer is
// stopped, so nothing else repaints the field.

#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "formfixture.h"
#include "paintcounter.h"
#include "ui/caretblinktimeout.h"
#include "ui/digitfield.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;
using namespace std::chrono_literals;

namespace {

// Short, so that a test need not sit still for ten seconds; longer than a
// blink, so that blinking can be seen before it.
constexpr auto kQuiet = 1500ms;
// One blink phase is half the desktop's flash time, 500 ms here; this is
// more than two of them, with room for a loaded machine.
constexpr int kMoreThanABlinkMs = 1500;

QImage picture(QWidget* widget) {
    return widget->grab().toImage();
}

// The flash time every text field of the program follows.
int flashTime() {
    return QGuiApplication::styleHints()->cursorFlashTime();
}

}  // namespace

class CaretBlinkTimeoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blinksThenHoldsTheCaretSteadyWhenLeftAlone();
    void keepsBlinkingWhileTheUserTypes();
    void blinksAgainAtTheNextInput_data();
    void blinksAgainAtTheNextInput();
    void givesTheDesktopsBlinkingBackWhenItGoes();

private:
    // Presses End in the focused field, which shows its caret at once, and
    // returns the field's picture with the caret on.
    QImage caretOn(DigitField* field);
    // Whether the field's picture leaves caretOn within a blink.
    static bool blinks(DigitField* field, const QImage& caretOn);
    // Waits until the caret holds steady, and checks that it stays so.
    void leaveAlone(DigitField* field, const QImage& caretOn);

    std::unique_ptr<FormFixture> fixture_;
    std::unique_ptr<CaretBlinkTimeout> timeout_;
    int desktop_ = 0;  // the desktop's flash time, before any pause
};

void CaretBlinkTimeoutTest::initTestCase() {
    desktop_ = flashTime();
    // For a run on a desktop of its own, which checks that it got the right one.
    qInfo("the desktop's flash time: %d ms", desktop_);
    QVERIFY(desktop_ > 0);
}

void CaretBlinkTimeoutTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    QVERIFY(fixture_->show());
    timeout_ = std::make_unique<CaretBlinkTimeout>(kQuiet);
}

void CaretBlinkTimeoutTest::cleanup() {
    timeout_.reset();
    fixture_.reset();
}

QImage CaretBlinkTimeoutTest::caretOn(DigitField* field) {
    [&] { QCOMPARE(QApplication::focusWidget(), field); }();
    fixture_->key(Qt::Key_End);
    return picture(field);
}

bool CaretBlinkTimeoutTest::blinks(DigitField* field, const QImage& caretOn) {
    return QTest::qWaitFor([&] { return picture(field) != caretOn; }, kMoreThanABlinkMs);
}

void CaretBlinkTimeoutTest::leaveAlone(DigitField* field, const QImage& caretOn) {
    QTRY_VERIFY_WITH_TIMEOUT(timeout_->steady(), int(kQuiet.count()) + 2000);
    // Exactly 0, the one value that stops the fields' blink timers.
    QCOMPARE(flashTime(), 0);
    QCOMPARE(picture(field), caretOn);
    PaintCounter paints(field);
    QTest::qWait(kMoreThanABlinkMs);
    QCOMPARE(paints.count, 0);
    QCOMPARE(picture(field), caretOn);
}

void CaretBlinkTimeoutTest::blinksThenHoldsTheCaretSteadyWhenLeftAlone() {
    DigitField* field = fixture_->form->EdtStdProg;
    const QImage on = caretOn(field);
    QVERIFY2(blinks(field, on), "the caret did not blink while the user was at work");
    leaveAlone(field, on);
}

// Each key starts the pause anew: a slow typist's caret never stops.
void CaretBlinkTimeoutTest::keepsBlinkingWhileTheUserTypes() {
    const auto keyEvery = kQuiet / 5;
    for (auto typed = 0ms; typed < 3 * kQuiet; typed += keyEvery) {
        fixture_->key(typed.count() % 2 == 0 ? Qt::Key_Home : Qt::Key_End);
        QTest::qWait(int(keyEvery.count()));
        QVERIFY2(
            !timeout_->steady(),
            qPrintable(
                QStringLiteral("steady %1 ms into typing").arg(typed.count() + keyEvery.count())));
    }
}

void CaretBlinkTimeoutTest::blinksAgainAtTheNextInput_data() {
    QTest::addColumn<std::function<void(FormFixture&)>>("input");
    QTest::addColumn<QString>("field");

    QTest::newRow("a key in the field")
        << std::function<void(FormFixture&)>([](FormFixture& f) { f.key(Qt::Key_Home); })
        << "EdtStdProg";
    QTest::newRow("a click into another field")
        << std::function<void(FormFixture&)>([](FormFixture& f) { f.click(f.form->EdtMinProg); })
        << "EdtMinProg";
    QTest::newRow("the window activated again")
        << std::function<void(FormFixture&)>([](FormFixture& f) {
               QWidget other;
               other.show();
               other.activateWindow();
               QVERIFY(QTest::qWaitForWindowActive(&other));
               f.form->activateWindow();
               QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
           })
        << "EdtStdProg";
}

void CaretBlinkTimeoutTest::blinksAgainAtTheNextInput() {
    QFETCH(std::function<void(FormFixture&)>, input);
    QFETCH(QString, field);

    DigitField* hours = fixture_->form->EdtStdProg;
    leaveAlone(hours, caretOn(hours));

    input(*fixture_);
    if (QTest::currentTestFailed()) {
        return;
    }
    // The desktop's own value, not just some blinking.
    QCOMPARE(flashTime(), desktop_);
    auto* now = qobject_cast<DigitField*>(fixture_->form->findElement(field.toStdString()));
    QCOMPARE(QApplication::focusWidget(), now);
    const QImage on = caretOn(now);
    QVERIFY2(blinks(now, on), "the caret stayed steady after the user came back");
    // And the next pause counts from this input.
    leaveAlone(now, on);
}

void CaretBlinkTimeoutTest::givesTheDesktopsBlinkingBackWhenItGoes() {
    DigitField* field = fixture_->form->EdtStdProg;
    leaveAlone(field, caretOn(field));

    timeout_.reset();
    QCOMPARE(flashTime(), desktop_);
    const QImage on = caretOn(field);
    QVERIFY2(blinks(field, on), "no blinking once the pause was over for good");
}

QUINDELO_UI_TEST_MAIN(CaretBlinkTimeoutTest)
#include "caretblinktimeout_test.moc"
