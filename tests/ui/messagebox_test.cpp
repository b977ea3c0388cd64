// The message boxes: captions, icons, the one OK button and every way to close
// it, the information text, where a box stands, what it blocks and what it
// does not (the timer), and the default error report at each entry.

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

#include "formfixture.h"
#include "messages.h"
#include "ui/bitbtn.h"
#include "ui/digitfield.h"
#include "ui/led.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

const QString kTitle = QString::fromLatin1(FormFixture::kTitle);

}  // namespace

Q_DECLARE_METATYPE(quindelo::testing::BoxCloser::Way)

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void informationBoxHasTenLines();
    void boxHasOneFocusedOkButton_data();
    void boxHasOneFocusedOkButton();
    void everyWayOfClosingClosesTheBox_data();
    void everyWayOfClosingClosesTheBox();
    void boxStandsInTheMiddleOfTheScreen();
    void otherWindowsTakeNoInputWhileABoxIsOpen();
    void timerTicksWhileABoxIsOpen_data();
    void timerTicksWhileABoxIsOpen();
    void errorReportAtEachEntry_data();
    void errorReportAtEachEntry();
    void aSecondBoxOverAnOpenOneIsAnsweredFirst();
    void theFieldBehindABoxKeepsItsSelection();

private:
    // Opens a box of that kind with real input: "information" by Alt+I,
    // "range" by typing 75 into the hours, "report" by typing a letter.
    void open(const QString& kind);

    std::unique_ptr<FormFixture> fixture_;
};

void MessageBoxTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    QVERIFY(fixture_->show());
}

void MessageBoxTest::cleanup() {
    fixture_.reset();
}

void MessageBoxTest::open(const QString& kind) {
    if (kind == QLatin1String("information")) {
        fixture_->key(Qt::Key_I, Qt::AltModifier);
    } else if (kind == QLatin1String("range")) {
        fixture_->type(QStringLiteral("75"));
    } else {
        fixture_->type(QStringLiteral("q"));
    }
}

void MessageBoxTest::informationBoxHasTenLines() {
    open(QStringLiteral("information"));
    QCOMPARE(fixture_->boxes.seen.size(), 1);
    const SeenBox& box = fixture_->boxes.seen.front();
    QCOMPARE(box.caption, QStringLiteral("Informationen"));
    QCOMPARE(box.icon, QMessageBox::Information);

    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[0], QStringLiteral("Quindelo (V2.0)"));
    QCOMPARE(lines[1],
             QStringLiteral(
                 "Frei programmierbare sowie die aktuelle Systemzeit wiedergebende Quindelo."));
    for (const int empty : {2, 4, 5, 6, 7, 8}) {
        QVERIFY2(lines[empty].isEmpty(), qPrintable(QString::number(empty + 1)));
    }
    QVERIFY(!lines[3].isEmpty());
    QVERIFY(lines[9].startsWith(QLatin1String("Kontakt: ")));
    QVERIFY(lines[9].size() > 9);
    QVERIFY(!box.text.contains(QLatin1Char('\r')));
}

void MessageBoxTest::boxHasOneFocusedOkButton_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QMessageBox::Icon>("icon");

    QTest::newRow("information") << "information"
                                 << "Informationen" << QMessageBox::Information;
    QTest::newRow("range error") << "range"
                                 << "Fehler" << QMessageBox::Critical;
    QTest::newRow("error report") << "report" << kTitle << QMessageBox::Critical;
}

void MessageBoxTest::boxHasOneFocusedOkButton() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QMessageBox::Icon, icon);

    open(kind);
    QCOMPARE(fixture_->boxes.seen.size(), 1);
    const SeenBox& box = fixture_->boxes.seen.front();
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.okHasFocus);
    QCOMPARE(box.iconSize, QSize(32, 32));
    QVERIFY(box.hasCloseBox);
}

void MessageBoxTest::everyWayOfClosingClosesTheBox_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<BoxCloser::Way>("way");

    const struct {
        const char* label;
        BoxCloser::Way way;
    } ways[] = {{"OK clicked", BoxCloser::Way::ClickOk},
                {"Enter", BoxCloser::Way::Enter},
                {"Space", BoxCloser::Way::Space},
                {"Escape", BoxCloser::Way::Escape},
                {"close box", BoxCloser::Way::CloseBox}};
    for (const char* kind : {"information", "range"}) {
        for (const auto& [label, way] : ways) {
            QTest::addRow("%s, %s", kind, label) << kind << way;
        }
    }
}

void MessageBoxTest::everyWayOfClosingClosesTheBox() {
    QFETCH(QString, kind);
    QFETCH(BoxCloser::Way, way);
    fixture_->boxes.way = way;

    open(kind);
    // The box is gone and the handler that opened it has finished.
    QCOMPARE(fixture_->boxes.seen.size(), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(QTest::qWaitForWindowActive(fixture_->form.get()));
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtStdProg"));
    // A range error resets the field once its box is closed.
    QCOMPARE(fixture_->form->EdtStdProg->text(), QStringLiteral("00"));
    QVERIFY(fixture_->form->isVisible());
}

void MessageBoxTest::boxStandsInTheMiddleOfTheScreen() {
    // Away from the middle, so that a box centred on its owner would show it.
    fixture_->form->move(0, 0);
    QTRY_COMPARE(fixture_->form->frameGeometry().topLeft(), QPoint(0, 0));
    open(QStringLiteral("information"));
    QCOMPARE(fixture_->boxes.seen.size(), 1);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = fixture_->boxes.seen.front().frame;
    QCOMPARE(frame.left(), (screen.width() - frame.width()) / 2);
    QCOMPARE(frame.top(), (screen.height() - frame.height()) / 2);
}

void MessageBoxTest::otherWindowsTakeNoInputWhileABoxIsOpen() {
    TForm1& form = *fixture_->form;
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("Weiter"), &other);
    other.setLayout(new QVBoxLayout);
    other.layout()->addWidget(button);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy otherClicks(button, &QPushButton::clicked);
    QSignalSpy resets(form.BitBtnAbbrechen, &QPushButton::clicked);
    fixture_->write("EdtSekProg", "07");

    bool modal = false;
    fixture_->boxes.whileOpen = [&](QMessageBox& box) {
        modal = QApplication::activeModalWidget() == &box;
        QTest::mouseClick(form.findChild<Led*>(QStringLiteral("ShpMin1Prog")), Qt::LeftButton);
        QTest::mouseClick(form.BitBtnAbbrechen, Qt::LeftButton);
        QTest::keyClick(form.windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    open(QStringLiteral("information"));

    QVERIFY(modal);
    QCOMPARE(fixture_->boxes.seen.size(), 1);
    QCOMPARE(form.fill("ShpMin1Prog"), clBlack);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(otherClicks.count(), 0);
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("07"));
}

void MessageBoxTest::timerTicksWhileABoxIsOpen_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("information") << "information";
    QTest::newRow("range error") << "range";
    QTest::newRow("error report") << "report";
}

void MessageBoxTest::timerTicksWhileABoxIsOpen() {
    QFETCH(QString, kind);
    TForm1& form = *fixture_->form;
    fixture_->runTimer();
    bool ticked = false;
    fixture_->boxes.whileOpen = [&](QMessageBox&) {
        fixture_->clock.time = {13, 14, 42, 0};
        QTRY_COMPARE_WITH_TIMEOUT(form.EdtSekAkt->text(), QStringLiteral("42"), 2500);
        ticked = fixture_->row("Min", "Akt") == 14;
    };
    open(kind);
    QCOMPARE(fixture_->boxes.seen.size(), 1);
    QVERIFY(ticked);
}

void MessageBoxTest::errorReportAtEachEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("typed change") << "type" << QStringList{notAnIntegerBox("x")};
    QTest::newRow("pasted change") << "paste" << QStringList{notAnIntegerBox("1 ")};
    QTest::newRow("write by the program") << "write" << QStringList{notAnIntegerBox("0x")};
    QTest::newRow("leaving the field")
        << "exit" << QStringList{notAnIntegerBox("x"), notAnIntegerBox("0x")};
    QTest::newRow("timer tick") << "tick" << QStringList{errorBox(kTitle, "Uhr steht.")};
}

void MessageBoxTest::errorReportAtEachEntry() {
    QFETCH(QString, entry);
    QFETCH(QStringList, boxes);
    TForm1& form = *fixture_->form;

    if (entry == QLatin1String("type")) {
        fixture_->type(QStringLiteral("x"));
    } else if (entry == QLatin1String("paste")) {
        fixture_->paste(QStringLiteral("1 "));
    } else if (entry == QLatin1String("write")) {
        // A conversion fails inside a write made by the program, in a handler
        // of its own: the error goes no further than that write.
        fixture_->write("EdtStdProg", "0x");
    } else if (entry == QLatin1String("exit")) {
        fixture_->type(QStringLiteral("x"));
        fixture_->key(Qt::Key_Tab);
        QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinProg"));
    } else {
        fixture_->runTimer();
        fixture_->clock.failure = "Uhr steht";
        fixture_->boxes.whileOpen = [&](QMessageBox&) { fixture_->clock.failure.clear(); };
        fixture_->clock.time = {1, 2, 3, 0};
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->boxes.seen.size(), 1, 2500);
        // The program carries on: the next tick shows the time.
        QTRY_COMPARE_WITH_TIMEOUT(form.EdtSekAkt->text(), QStringLiteral("03"), 2500);
    }
    QCOMPARE(fixture_->boxes.summaries(), boxes);
    QVERIFY(form.isVisible());
    // The rejected text stays; the hours row keeps its last valid pattern.
    QCOMPARE(fixture_->row("Std"), 0);
}

namespace {

// The hours and minutes fields' texts each time a box opens and each time
// one goes, as "75:00": what the user sees behind the boxes.
class BoxTimes : public QObject {
public:
    explicit BoxTimes(const TForm1& form) : form_(form) { qApp->installEventFilter(this); }
    ~BoxTimes() override { qApp->removeEventFilter(this); }
    QStringList opened;
    QStringList closed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<QMessageBox*>(watched) != nullptr &&
            (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            (event->type() == QEvent::Show ? opened : closed)
                << form_.EdtStdProg->text() + ":" + form_.EdtMinProg->text();
        }
        return false;
    }

private:
    const TForm1& form_;
};

}  // namespace

// A screen reader's insert does not wait for a box, so a second one opens
// over the first. As with a box that waited in a loop of its own, the newer
// box is answered first and its field set back as it goes; the first field
// only after it, when the first box goes.
void MessageBoxTest::aSecondBoxOverAnOpenOneIsAnsweredFirst() {
    TForm1& form = *fixture_->form;
    const BoxTimes times(form);
    fixture_->boxes.whileOpen = [&](QMessageBox&) {
        if (fixture_->boxes.seen.size() == 1) {
            QAccessible::queryAccessibleInterface(form.EdtMinProg)
                ->editableTextInterface()
                ->replaceText(0, 2, QStringLiteral("61"));
        }
    };
    fixture_->type(QStringLiteral("75"));

    QCOMPARE(fixture_->boxes.summaries(), (QStringList{errorBox("Fehler", kHoursOutOfRange),
                                                       errorBox("Fehler", kMinutesOutOfRange)}));
    QCOMPARE(times.opened, (QStringList{"75:00", "75:61"}));
    QCOMPARE(times.closed, (QStringList{"75:61", "75:00"}));
    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("00"));
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->row("Std"), 0);
    QCOMPARE(fixture_->row("Min"), 0);
}

// Leaving a field with a letter by Tab opens the box as the next field's
// "00" is selected; after the box a digit replaces it, also where the
// selection went while the box was open (as in a browser, now and then).
void MessageBoxTest::theFieldBehindABoxKeepsItsSelection() {
    TForm1& form = *fixture_->form;
    fixture_->type(QStringLiteral("x"));
    fixture_->boxes.whileOpen = [&form](QMessageBox&) {
        QCOMPARE(form.EdtMinProg->selectedText(), QStringLiteral("00"));
        form.EdtMinProg->deselect();
    };
    fixture_->key(Qt::Key_Tab);
    QCOMPARE(fixture_->boxes.summaries(),
             (QStringList{notAnIntegerBox("x"), notAnIntegerBox("0x")}));
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinProg"));
    fixture_->type(QStringLiteral("7"));
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("7"));
    QCOMPARE(fixture_->row("Min"), 7);
}

QUINDELO_UI_TEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
