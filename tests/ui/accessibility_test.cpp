// What a screen reader learns of the window through Qt's accessibility
// interface: every LED's name and whether it is lit, the digit fields' and the
// buttons' names.

#include <QAccessible>
#include <memory>

#include "formfixture.h"
#include "ui/digitfield.h"
#include "ui/led.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

QAccessibleInterface* accessibleOf(TForm1& form, const char* name) {
    return QAccessible::queryAccessibleInterface(form.findElement(name));
}

// Every accessibility event for one object, as a screen reader's bridge sees it.
QObject* watchedObject = nullptr;
int stateChanges = 0;
void countStateChanges(QAccessibleEvent* event) {
    if (event->object() == watchedObject && event->type() == QAccessible::StateChanged) {
        ++stateChanges;
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture_ = std::make_unique<FormFixture>();
        QVERIFY(fixture_->show());
    }
    void cleanup() { fixture_.reset(); }

    void everyElementHasItsName_data();
    void everyElementHasItsName();
    void ledTellsWhetherItIsLit();
    void ledAnnouncesOnlyARealChange();

private:
    std::unique_ptr<FormFixture> fixture_;
};

void AccessibilityTest::everyElementHasItsName_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("name");
    QTest::newRow("programmable minutes LED 8")
        << "ShpMin8Prog" << QStringLiteral("Minuten 8, Frei Programmierbar");
    QTest::newRow("programmable disabled hours LED 32")
        << "ShpStd32Prog" << QStringLiteral("Stunden 32, Frei Programmierbar");
    QTest::newRow("system-time seconds LED 1")
        << "ShpSek1Akt" << QStringLiteral("Sekunden 1, Aktuelle Systemzeit");
    QTest::newRow("programmable hours field")
        << "EdtStdProg" << QStringLiteral("Stunden, Frei Programmierbar");
    QTest::newRow("system-time seconds field")
        << "EdtSekAkt" << QStringLiteral("Sekunden, Aktuelle Systemzeit");
    QTest::newRow("reset button") << "BitBtnAbbrechen" << QStringLiteral("Abbrechen");
    QTest::newRow("information button") << "BitBtnInformation" << QStringLiteral("Information");
    QTest::newRow("close button") << "BitBtnSchliessen" << QStringLiteral("Schließen");
}

void AccessibilityTest::everyElementHasItsName() {
    QFETCH(QString, element);
    QFETCH(QString, name);
    QAccessibleInterface* accessible = accessibleOf(*fixture_->form, qPrintable(element));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void AccessibilityTest::ledTellsWhetherItIsLit() {
    TForm1& form = *fixture_->form;
    QAccessibleInterface* accessible = accessibleOf(form, "ShpMin8Prog");
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("aus"));
    QVERIFY(!accessible->state().checked);

    fixture_->click(form.ShpMin8Prog);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("08"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("an"));
    QVERIFY(accessible->state().checked);
}

void AccessibilityTest::ledAnnouncesOnlyARealChange() {
    TForm1& form = *fixture_->form;
    QAccessible::setActive(true);
    if (!QAccessible::isActive()) {
        QSKIP("no screen reader bridge on this platform: Qt sends no announcements");
    }
    QAccessible::installUpdateHandler(&countStateChanges);
    watchedObject = form.findElement("ShpSek2Prog");
    stateChanges = 0;

    form.setFill("ShpSek2Prog", clBlack);  // already dark
    QCOMPARE(stateChanges, 0);
    // The press lights it, and the seconds row written again from "02" keeps it lit.
    fixture_->click(form.ShpSek2Prog);
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("02"));
    QCOMPARE(stateChanges, 1);
    form.setFill("ShpSek2Prog", clFuchsia);
    QCOMPARE(stateChanges, 1);
    form.setFill("ShpSek2Prog", clBlack);
    QCOMPARE(stateChanges, 2);

    QAccessible::installUpdateHandler(nullptr);
}

QUINDELO_UI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
