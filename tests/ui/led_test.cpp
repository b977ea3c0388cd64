// The LEDs: how one is drawn, which presses reach ShapeMouseDown, and that a
// fill write repaints only when the colour really changes.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <memory>

#include "formfixture.h"
#include "messages.h"
#include "paintcounter.h"
#include "ui/digitfield.h"
#include "ui/groupbox.h"
#include "ui/led.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

QColor qColour(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

class LedTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ledIsARoundedSquareInAWhiteOutline_data();
    void ledIsARoundedSquareInAWhiteOutline();
    void disabledLedLooksLikeTheOthers_data();
    void disabledLedLooksLikeTheOthers();

    void everyMouseButtonToggles_data();
    void everyMouseButtonToggles();
    void eachPressOfADoubleClickCounts();
    void disabledLedIgnoresTheMouse_data();
    void disabledLedIgnoresTheMouse();
    void systemTimeLedsIgnoreTheMouse();

    void fillWriteRepaintsOnlyOnARealChange();

private:
    Led* led(const QString& name) const {
        return qobject_cast<Led*>(fixture_->form->findElement(name.toStdString()));
    }
    // The LED as it appears in its group box, with a one-pixel margin of the group.
    QImage appearance(const QString& name) const {
        const Led* shape = led(name);
        return shape->parentWidget()->grab(shape->geometry().adjusted(-1, -1, 1, 1)).toImage();
    }

    std::unique_ptr<FormFixture> fixture_;
};

void LedTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    QVERIFY(fixture_->show());
}

void LedTest::cleanup() {
    fixture_.reset();
}

void LedTest::ledIsARoundedSquareInAWhiteOutline_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Colour>("fill");

    QTest::newRow("dark") << "ShpMin8Prog" << clBlack;
    QTest::newRow("lit") << "ShpMin8Prog" << clFuchsia;
    QTest::newRow("lit, system time") << "ShpSek1Akt" << clFuchsia;
    QTest::newRow("lit, disabled") << "ShpStd32Prog" << clFuchsia;
}

void LedTest::ledIsARoundedSquareInAWhiteOutline() {
    QFETCH(QString, name);
    QFETCH(Colour, fill);
    fixture_->form->setFill(name.toStdString(), fill);
    const QImage image = appearance(name);
    QCOMPARE(image.size(), QSize(22, 22));
    const QColor group = image.pixelColor(0, 0);
    QVERIFY(group != Qt::white && group != qColour(fill));

    // 20 x 20 from (1, 1): the corner ellipses of 5 x 5 cut one pixel from each
    // corner; the rest of the edge is the outline, the inside the fill.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool corner = (x == 0 || x == 19) && (y == 0 || y == 19);
            const bool edge = x == 0 || x == 19 || y == 0 || y == 19;
            const QColor expected = corner ? group : edge ? QColor(Qt::white) : qColour(fill);
            if (image.pixelColor(x + 1, y + 1) != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixelColor(x + 1, y + 1).name(), expected.name())));
            }
        }
    }
}

void LedTest::disabledLedLooksLikeTheOthers_data() {
    QTest::addColumn<Colour>("fill");
    QTest::newRow("dark") << clBlack;
    QTest::newRow("lit") << clFuchsia;
}

void LedTest::disabledLedLooksLikeTheOthers() {
    QFETCH(Colour, fill);
    QVERIFY(!led("ShpStd32Prog")->isEnabled());
    fixture_->form->setFill("ShpStd32Prog", fill);
    fixture_->form->setFill("ShpStd16Prog", fill);
    QCOMPARE(appearance("ShpStd32Prog"), appearance("ShpStd16Prog"));
}

void LedTest::everyMouseButtonToggles_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void LedTest::everyMouseButtonToggles() {
    QFETCH(Qt::MouseButton, button);
    TForm1& form = *fixture_->form;

    QTest::mousePress(led("ShpMin8Prog"), button);
    // On the press, not the release.
    QCOMPARE(form.fill("ShpMin8Prog"), clFuchsia);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("08"));
    QTest::mouseRelease(led("ShpMin8Prog"), button);

    fixture_->click(led("ShpMin8Prog"), button);
    QCOMPARE(form.fill("ShpMin8Prog"), clBlack);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void LedTest::eachPressOfADoubleClickCounts() {
    TForm1& form = *fixture_->form;
    for (const char* name : {"ShpMin32Prog", "ShpMin16Prog", "ShpMin8Prog"}) {
        fixture_->click(led(QString::fromLatin1(name)));
    }
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("56"));

    // The first press makes 60, refused and darkened once its box is closed.
    // A second press reaches the window only after that (the box blocks it;
    // QTest's double-click would hand it past the box), and lights 4 alone.
    fixture_->click(led("ShpMin4Prog"));
    const QPoint centre = led("ShpMin4Prog")->rect().center();
    QMouseEvent secondPress(QEvent::MouseButtonDblClick, centre,
                            led("ShpMin4Prog")->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(led("ShpMin4Prog"), &secondPress);
    fixture_->settle();
    QCOMPARE(fixture_->boxes.summaries(), QStringList{errorBox("Fehler", kMinutesOutOfRange)});
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("04"));
    QCOMPARE(fixture_->row("Min"), 4);

    // Twice on a lit LED leaves it as it was.
    QTest::mouseDClick(led("ShpMin4Prog"), Qt::RightButton);
    fixture_->settle();
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("04"));
    QCOMPARE(fixture_->boxes.seen.size(), 1);
}

void LedTest::disabledLedIgnoresTheMouse_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
    QTest::newRow("double-click") << Qt::LeftButton << true;
}

void LedTest::disabledLedIgnoresTheMouse() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    TForm1& form = *fixture_->form;
    fixture_->write("EdtStdProg", "07");

    if (doubleClick) {
        QTest::mouseDClick(led("ShpStd32Prog"), button);
        fixture_->settle();
    } else {
        fixture_->click(led("ShpStd32Prog"), button);
    }
    QCOMPARE(form.fill("ShpStd32Prog"), clBlack);
    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("07"));
    QCOMPARE(fixture_->row("Std"), 7);
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void LedTest::systemTimeLedsIgnoreTheMouse() {
    TForm1& form = *fixture_->form;
    for (const char* name : {"ShpStd32Akt", "ShpMin8Akt", "ShpSek1Akt"}) {
        fixture_->click(led(QString::fromLatin1(name)));
        QTest::mouseDClick(led(QString::fromLatin1(name)), Qt::RightButton);
        QCOMPARE(form.fill(name), clBlack);
    }
    for (const auto& unit : {"Std", "Min", "Sek"}) {
        QCOMPARE(fixture_->row(unit, "Akt"), 0);
        QCOMPARE(fixture_->row(unit), 0);
    }
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void LedTest::fillWriteRepaintsOnlyOnARealChange() {
    TForm1& form = *fixture_->form;
    // A write to another LED stands for "the next repaint has happened".
    auto* target = new PaintCounter(led("ShpMin8Prog"));
    auto* marker = new PaintCounter(led("ShpSek1Prog"));
    form.setFill("ShpSek1Prog", clFuchsia);
    QTRY_VERIFY(marker->count > 0);
    target->count = 0;
    marker->count = 0;

    form.setFill("ShpMin8Prog", clBlack);
    form.setFill("ShpSek1Prog", clBlack);
    QTRY_VERIFY(marker->count > 0);
    QCOMPARE(target->count, 0);

    // Two writes in one go show together, in one repaint.
    form.setFill("ShpMin8Prog", clFuchsia);
    form.setFill("ShpMin8Prog", clBlack);
    form.setFill("ShpMin8Prog", clFuchsia);
    QTRY_VERIFY(target->count > 0);
    QCOMPARE(target->count, 1);
    QCOMPARE(form.fill("ShpMin8Prog"), clFuchsia);
}

QUINDELO_UI_TEST_MAIN(LedTest)
#include "led_test.moc"
