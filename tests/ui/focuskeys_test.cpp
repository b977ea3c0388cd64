// Focus and keys on the main window: the tab stops, when a programmable field
// counts as left, the accelerators, the keys on a focused button and the
// arrow keys among the window's own controls.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>
#include <map>
#include <memory>

#include "formfixture.h"
#include "ui/bitbtn.h"
#include "ui/digitfield.h"
#include "ui/groupbox.h"
#include "ui/led.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

const QString kFirstInformationLine = QStringLiteral("Quindelo (V2.0)");

}  // namespace

class FocusKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowPutsTheFocusInTheHoursField();
    void tabVisitsSixStopsAndWraps_data();
    void tabVisitsSixStopsAndWraps();
    void tabSelectsTheFieldsTextAClickDoesNot();
    void tabWithNoFocusedControlStartsAtAnEnd_data();
    void tabWithNoFocusedControlStartsAtAnEnd();

    void leavingAFieldRunsEditExit_data();
    void leavingAFieldRunsEditExit();
    void keepingTheFocusRunsNoEditExit_data();
    void keepingTheFocusRunsNoEditExit();

    void altKeysPressTheirButtonWithoutMovingTheFocus_data();
    void altKeysPressTheirButtonWithoutMovingTheFocus();
    void keysOnAFocusedButton_data();
    void keysOnAFocusedButton();
    void keysThatPressNothing_data();
    void keysThatPressNothing();
    void arrowKeysMoveAmongTheWindowsChildren_data();
    void arrowKeysMoveAmongTheWindowsChildren();

private:
    QWidget* widget(const QString& name) const {
        return qobject_cast<QWidget*>(fixture_->form->findElement(name.toStdString()));
    }
    // Tab until that control has the focus; clicking a button would press it.
    void tabTo(const QString& name);
    // Puts the focus on the control and, in a programmable field, a single 7.
    void startAt(const QString& name);
    // The buttons clicked since init(), in order of the buttons.
    QStringList pressedButtons() const;

    std::unique_ptr<FormFixture> fixture_;
    std::map<QString, std::unique_ptr<QSignalSpy>> clicks_;
};

void FocusKeysTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    for (BitBtn* button : {fixture_->form->BitBtnAbbrechen, fixture_->form->BitBtnInformation,
                           fixture_->form->BitBtnSchliessen}) {
        clicks_[button->objectName()] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    }
    QVERIFY(fixture_->show());
}

void FocusKeysTest::cleanup() {
    clicks_.clear();
    fixture_.reset();
}

void FocusKeysTest::tabTo(const QString& name) {
    for (int step = 0; step < 12 && FormFixture::focusName() != name; ++step) {
        fixture_->key(Qt::Key_Tab);
    }
    QCOMPARE(FormFixture::focusName(), name);
}

void FocusKeysTest::startAt(const QString& name) {
    QWidget* target = widget(name);
    if (qobject_cast<BitBtn*>(target) != nullptr) {
        tabTo(name);
        return;
    }
    fixture_->click(target);
    QCOMPARE(FormFixture::focusName(), name);
    if (name.endsWith(QLatin1String("Prog"))) {
        fixture_->key(Qt::Key_A, Qt::ControlModifier);
        fixture_->type(QStringLiteral("7"));
        QCOMPARE(qobject_cast<DigitField*>(target)->text(), QStringLiteral("7"));
    }
}

QStringList FocusKeysTest::pressedButtons() const {
    QStringList pressed;
    for (const auto& [name, spy] : clicks_) {
        for (qsizetype i = 0; i < spy->count(); ++i) {
            pressed << name;
        }
    }
    return pressed;
}

void FocusKeysTest::firstShowPutsTheFocusInTheHoursField() {
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtStdProg"));
    QCOMPARE(fixture_->form->EdtStdProg->selectedText(), QStringLiteral("00"));
    // Typing replaces the selection.
    fixture_->type(QStringLiteral("2"));
    QCOMPARE(fixture_->form->EdtStdProg->text(), QStringLiteral("2"));
    QCOMPARE(fixture_->row("Std"), 2);
}

void FocusKeysTest::tabVisitsSixStopsAndWraps_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");

    const QStringList stops = {"EdtMinProg",        "EdtSekProg",       "BitBtnAbbrechen",
                               "BitBtnInformation", "BitBtnSchliessen", "EdtStdProg"};
    const QStringList reversed = {"BitBtnSchliessen", "BitBtnInformation", "BitBtnAbbrechen",
                                  "EdtSekProg",       "EdtMinProg",        "EdtStdProg"};
    QTest::newRow("Tab") << false << stops;
    QTest::newRow("Shift+Tab") << true << reversed;
}

void FocusKeysTest::tabVisitsSixStopsAndWraps() {
    QFETCH(bool, backwards);
    QFETCH(QStringList, visited);

    QStringList seen;
    for (int step = 0; step < visited.size(); ++step) {
        fixture_->key(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << FormFixture::focusName();
    }
    QCOMPARE(seen, visited);
    QCOMPARE(pressedButtons(), QStringList());
}

void FocusKeysTest::tabSelectsTheFieldsTextAClickDoesNot() {
    TForm1& form = *fixture_->form;
    form.setText("EdtMinProg", "12");
    fixture_->key(Qt::Key_Tab);
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinProg"));
    QCOMPARE(form.EdtMinProg->selectedText(), QStringLiteral("12"));

    fixture_->key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(form.EdtStdProg->selectedText(), QStringLiteral("00"));

    fixture_->click(form.EdtMinProg);
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinProg"));
    QVERIFY(!form.EdtMinProg->hasSelectedText());
}

void FocusKeysTest::tabWithNoFocusedControlStartsAtAnEnd_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("Tab to the first stop") << false << "EdtStdProg";
    QTest::newRow("Shift+Tab to the last stop") << true << "BitBtnSchliessen";
}

void FocusKeysTest::tabWithNoFocusedControlStartsAtAnEnd() {
    QFETCH(bool, backwards);
    QFETCH(QString, focusAfter);
    TForm1& form = *fixture_->form;
    // Away from the first stop, so that a Tab that merely went back there
    // would not pass.
    tabTo(QStringLiteral("BitBtnInformation"));
    QApplication::focusWidget()->clearFocus();
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QCOMPARE(QApplication::activeWindow(), &form);

    // To the window, as the window system delivers it, with no control to take it.
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(FormFixture::focusName(), focusAfter);
    if (!backwards) {
        QCOMPARE(form.EdtStdProg->selectedText(), QStringLiteral("00"));
    }
    QCOMPARE(pressedButtons(), QStringList());
}

void FocusKeysTest::leavingAFieldRunsEditExit_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("Tab") << "Tab"
                         << "EdtSekProg";
    QTest::newRow("Shift+Tab") << "Shift+Tab"
                               << "EdtStdProg";
    QTest::newRow("click into another field") << "click EdtStdProg"
                                              << "EdtStdProg";
    QTest::newRow("click into a read-only field") << "click EdtSekAkt"
                                                  << "EdtSekAkt";
    QTest::newRow("press on a button") << "press BitBtnAbbrechen"
                                       << "BitBtnAbbrechen";
}

void FocusKeysTest::leavingAFieldRunsEditExit() {
    QFETCH(QString, how);
    QFETCH(QString, focusAfter);
    startAt(QStringLiteral("EdtMinProg"));
    if (QTest::currentTestFailed()) {
        return;
    }

    const QString target = how.section(QLatin1Char(' '), 1);
    if (how == QLatin1String("Tab")) {
        fixture_->key(Qt::Key_Tab);
    } else if (how == QLatin1String("Shift+Tab")) {
        fixture_->key(Qt::Key_Tab, Qt::ShiftModifier);
    } else if (how.startsWith(QLatin1String("click"))) {
        fixture_->click(widget(target));
    } else {
        // The field is padded on the press, before the button's click.
        QTest::mousePress(widget(target), Qt::LeftButton);
        QCOMPARE(fixture_->form->EdtMinProg->text(), QStringLiteral("07"));
        QCOMPARE(pressedButtons(), QStringList());
        QTest::mouseRelease(widget(target), Qt::LeftButton);
        fixture_->settle();
    }
    QCOMPARE(FormFixture::focusName(), focusAfter);
    const QString expected = how.startsWith(QLatin1String("press")) ? "00" : "07";
    QCOMPARE(fixture_->form->EdtMinProg->text(), expected);
    QCOMPARE(fixture_->row("Min"), expected.toInt());
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void FocusKeysTest::keepingTheFocusRunsNoEditExit_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("minutesAfter");

    // A press on a programmable LED rewrites every field from its row.
    QTest::newRow("LED press") << "ShpSek1Prog"
                               << "00";
    QTest::newRow("press on the disabled LED") << "ShpStd32Prog"
                                               << "a";
    QTest::newRow("system-time LED press") << "ShpSek1Akt"
                                           << "a";
    QTest::newRow("label") << "LblBinaerProg"
                           << "a";
    QTest::newRow("group box") << "GrpBoxSystemzeit"
                               << "a";
    QTest::newRow("heading panel") << "PnlUeberschrift"
                                   << "a";
    QTest::newRow("message box") << "Alt+I"
                                 << "a";
    QTest::newRow("another window of the program activated") << "other window"
                                                             << "a";
    QTest::newRow("another application activated") << "no active window"
                                                   << "a";
}

void FocusKeysTest::keepingTheFocusRunsNoEditExit() {
    QFETCH(QString, what);
    QFETCH(QString, minutesAfter);
    TForm1& form = *fixture_->form;
    // EditExit would pad the letter to "0a", which fails with a box of its own.
    fixture_->click(form.EdtMinProg);
    fixture_->key(Qt::Key_A, Qt::ControlModifier);
    fixture_->type(QStringLiteral("a"));
    QStringList boxes{notAnIntegerBox(QStringLiteral("a"))};

    QWidget other;
    if (what == QLatin1String("Alt+I")) {
        fixture_->key(Qt::Key_I, Qt::AltModifier);
        QCOMPARE(fixture_->boxes.seen.size(), 2);
        QCOMPARE(fixture_->boxes.seen.back().text.section(QLatin1Char('\n'), 0, 0),
                 kFirstInformationLine);
        boxes << fixture_->boxes.seen.back().summary();
    } else if (what == QLatin1String("other window")) {
        auto* edit = new QLineEdit(&other);
        other.setLayout(new QVBoxLayout);
        other.layout()->addWidget(edit);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    } else if (what == QLatin1String("no active window")) {
        // A window that is no widget of ours stands for another program's.
        QWindow foreign;
        foreign.setGeometry(0, 0, 50, 50);
        foreign.show();
        foreign.requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), &foreign);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        QCOMPARE(QApplication::focusWidget(), nullptr);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    } else {
        fixture_->click(widget(what));
    }
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinProg"));
    QCOMPARE(form.EdtMinProg->text(), minutesAfter);
    QCOMPARE(fixture_->boxes.summaries(), boxes);
}

void FocusKeysTest::altKeysPressTheirButtonWithoutMovingTheFocus_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("button");

    const struct {
        const char* label;
        Qt::Key key;
        const char* button;
    } accelerators[] = {
        {"A", Qt::Key_A, "BitBtnAbbrechen"},
        {"I", Qt::Key_I, "BitBtnInformation"},
        {"S", Qt::Key_S, "BitBtnSchliessen"},
    };
    for (const auto& accelerator : accelerators) {
        for (const char* start : {"EdtMinProg", "EdtSekAkt", "BitBtnAbbrechen"}) {
            for (const bool shift : {false, true}) {
                QTest::addRow("Alt+%s%s from %s", shift ? "Shift+" : "", accelerator.label, start)
                    << start << int(accelerator.key) << shift << accelerator.button;
            }
        }
    }
}

void FocusKeysTest::altKeysPressTheirButtonWithoutMovingTheFocus() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QString, button);
    startAt(start);
    if (QTest::currentTestFailed()) {
        return;
    }
    TForm1& form = *fixture_->form;

    fixture_->key(Qt::Key(key), Qt::AltModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier));
    QCOMPARE(pressedButtons(), QStringList{button});
    if (button == QLatin1String("BitBtnSchliessen")) {
        QVERIFY(!form.isVisible());
    } else {
        QVERIFY(form.isVisible());
        QCOMPARE(FormFixture::focusName(), start);
    }
    const bool reset = button == QLatin1String("BitBtnAbbrechen");
    if (start == QLatin1String("EdtMinProg")) {
        // No EditExit first: the single 7 is left as it is, unless reset.
        QCOMPARE(form.EdtMinProg->text(), reset ? QStringLiteral("00") : QStringLiteral("7"));
    }
    QCOMPARE(fixture_->boxes.seen.size(), button == QLatin1String("BitBtnInformation") ? 1 : 0);
}

void FocusKeysTest::keysOnAFocusedButton_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("button");

    QTest::newRow("letter i on Abbrechen")
        << "BitBtnAbbrechen" << int(Qt::Key_I) << int(Qt::NoModifier) << "BitBtnInformation";
    QTest::newRow("capital I on Abbrechen")
        << "BitBtnAbbrechen" << int(Qt::Key_I) << int(Qt::ShiftModifier) << "BitBtnInformation";
    QTest::newRow("letter a on Information")
        << "BitBtnInformation" << int(Qt::Key_A) << int(Qt::NoModifier) << "BitBtnAbbrechen";
    QTest::newRow("letter s on Information")
        << "BitBtnInformation" << int(Qt::Key_S) << int(Qt::NoModifier) << "BitBtnSchliessen";
    QTest::newRow("Enter on Abbrechen")
        << "BitBtnAbbrechen" << int(Qt::Key_Return) << int(Qt::NoModifier) << "BitBtnAbbrechen";
    QTest::newRow("keypad Enter on Information") << "BitBtnInformation" << int(Qt::Key_Enter)
                                                 << int(Qt::KeypadModifier) << "BitBtnInformation";
    QTest::newRow("Space on Schliessen")
        << "BitBtnSchliessen" << int(Qt::Key_Space) << int(Qt::NoModifier) << "BitBtnSchliessen";
}

void FocusKeysTest::keysOnAFocusedButton() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, button);
    startAt(start);
    if (QTest::currentTestFailed()) {
        return;
    }

    fixture_->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(pressedButtons(), QStringList{button});
    if (button != QLatin1String("BitBtnSchliessen")) {
        QCOMPARE(FormFixture::focusName(), start);
    }
    QCOMPARE(fixture_->form->isVisible(), button != QLatin1String("BitBtnSchliessen"));
    QCOMPARE(fixture_->boxes.seen.size(), button == QLatin1String("BitBtnInformation") ? 1 : 0);
}

void FocusKeysTest::keysThatPressNothing_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("minutesAfter");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    QTest::newRow("Enter in a field") << "EdtMinProg" << int(Qt::Key_Return) << "7" << none;
    QTest::newRow("Escape in a field") << "EdtMinProg" << int(Qt::Key_Escape) << "7" << none;
    QTest::newRow("F1 in a field") << "EdtMinProg" << int(Qt::Key_F1) << "7" << none;
    // Typed into the field, where it does not parse.
    QTest::newRow("letter in a field") << "EdtMinProg" << int(Qt::Key_S) << "7s"
                                       << QStringList{notAnIntegerBox(QStringLiteral("7s"))};
    QTest::newRow("letter in a read-only field") << "EdtSekAkt" << int(Qt::Key_S) << "00" << none;
    // A field leaves Up and Down to its parents; they move no focus.
    QTest::newRow("Up in a field") << "EdtMinProg" << int(Qt::Key_Up) << "7" << none;
    QTest::newRow("Down in a read-only field") << "EdtSekAkt" << int(Qt::Key_Down) << "00" << none;
    QTest::newRow("Escape on a button")
        << "BitBtnSchliessen" << int(Qt::Key_Escape) << "00" << none;
    QTest::newRow("F1 on a button") << "BitBtnInformation" << int(Qt::Key_F1) << "00" << none;
}

void FocusKeysTest::keysThatPressNothing() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, minutesAfter);
    QFETCH(QStringList, boxes);
    startAt(start);
    if (QTest::currentTestFailed()) {
        return;
    }

    fixture_->key(Qt::Key(key));
    QCOMPARE(pressedButtons(), QStringList());
    QVERIFY(fixture_->form->isVisible());
    QCOMPARE(FormFixture::focusName(), start);
    QCOMPARE(fixture_->form->EdtMinProg->text(), minutesAfter);
    QCOMPARE(fixture_->boxes.summaries(), boxes);
}

void FocusKeysTest::arrowKeysMoveAmongTheWindowsChildren_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("visited");

    const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("Right") << "BitBtnAbbrechen" << QList{right} << QStringList{"BitBtnInformation"};
    QTest::newRow("Down") << "BitBtnInformation" << QList{down} << QStringList{"BitBtnSchliessen"};
    QTest::newRow("Up") << "BitBtnInformation" << QList{up} << QStringList{"BitBtnAbbrechen"};
    QTest::newRow("Left to a group box")
        << "BitBtnAbbrechen" << QList{left} << QStringList{"GrpBoxSystemzeit"};
    QTest::newRow("Right wraps to the heading panel")
        << "BitBtnSchliessen" << QList{right} << QStringList{"PnlUeberschrift"};
    QTest::newRow("Down wraps to the heading panel")
        << "BitBtnSchliessen" << QList{down} << QStringList{"PnlUeberschrift"};

    QTest::newRow("Right from a group box back to the button")
        << "BitBtnAbbrechen" << QList{left, right}
        << QStringList{"GrpBoxSystemzeit", "BitBtnAbbrechen"};
    QTest::newRow("Up and Down from group boxes")
        << "BitBtnAbbrechen" << QList{up, up, down}
        << QStringList{"GrpBoxSystemzeit", "GrpBoxProgrammierbar", "GrpBoxSystemzeit"};
    const struct {
        const char* label;
        int key;
        const char* after;
    } fromHeading[] = {{"Left", left, "BitBtnSchliessen"},
                       {"Up", up, "BitBtnSchliessen"},
                       {"Right", right, "GrpBoxProgrammierbar"},
                       {"Down", down, "GrpBoxProgrammierbar"}};
    for (const auto& [label, key, after] : fromHeading) {
        QTest::addRow("%s from the heading panel", label)
            << "BitBtnSchliessen" << QList{right, key} << QStringList{"PnlUeberschrift", after};
    }
    QTest::newRow("Right all the way round")
        << "BitBtnAbbrechen" << QList<int>(6, right)
        << QStringList{"BitBtnInformation",    "BitBtnSchliessen", "PnlUeberschrift",
                       "GrpBoxProgrammierbar", "GrpBoxSystemzeit", "BitBtnAbbrechen"};
    QTest::newRow("Left all the way round")
        << "BitBtnAbbrechen" << QList<int>(6, left)
        << QStringList{"GrpBoxSystemzeit", "GrpBoxProgrammierbar", "PnlUeberschrift",
                       "BitBtnSchliessen", "BitBtnInformation",    "BitBtnAbbrechen"};
}

void FocusKeysTest::arrowKeysMoveAmongTheWindowsChildren() {
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, visited);
    startAt(start);
    if (QTest::currentTestFailed()) {
        return;
    }

    QStringList seen;
    for (const int key : keys) {
        fixture_->key(Qt::Key(key));
        seen << FormFixture::focusName();
    }
    QCOMPARE(seen, visited);
    QCOMPARE(pressedButtons(), QStringList());
}

QUINDELO_UI_TEST_MAIN(FocusKeysTest)
#include "focuskeys_test.moc"
