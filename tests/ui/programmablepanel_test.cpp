// The exercise board driven from the window with real input: typing and
// pasting into its fields, leaving them, clicking its LEDs, the reset button,
// and the information button next to Alt+I.

#include <QMessageBox>
#include <QSignalSpy>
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

const QString kHours = errorBox(QStringLiteral("Fehler"), kHoursOutOfRange);
const QString kMinutes = errorBox(QStringLiteral("Fehler"), kMinutesOutOfRange);
const QString kSeconds = errorBox(QStringLiteral("Fehler"), kSecondsOutOfRange);

}  // namespace

class ProgrammablePanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingTwoThenFourOverTheSelectedHours();
    void typingIntoAnEmptiedField_data();
    void typingIntoAnEmptiedField();
    void pastingIntoAnEmptiedField_data();
    void pastingIntoAnEmptiedField();
    void leavingAFieldPadsIt_data();
    void leavingAFieldPadsIt();
    void typingATimeFieldByFieldWithTab();

    void clickingLedsInTurn_data();
    void clickingLedsInTurn();
    void ledClickRewritesEveryField();

    void resetButton_data();
    void resetButton();
    void doubleClickOnTheResetButtonIsTwoClicks();

    void informationButtonPadsTheFieldFirstAltIDoesNot_data();
    void informationButtonPadsTheFieldFirstAltIDoesNot();

private:
    DigitField* field(const QString& name) const {
        return qobject_cast<DigitField*>(fixture_->form->findElement(name.toStdString()));
    }
    Led* led(const QString& name) const {
        return qobject_cast<Led*>(fixture_->form->findElement(name.toStdString()));
    }

    std::unique_ptr<FormFixture> fixture_;
};

void ProgrammablePanelTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    QVERIFY(fixture_->show());
}

void ProgrammablePanelTest::cleanup() {
    fixture_.reset();
}

void ProgrammablePanelTest::typingTwoThenFourOverTheSelectedHours() {
    QCOMPARE(fixture_->form->EdtStdProg->selectedText(), QStringLiteral("00"));
    fixture_->type(QStringLiteral("2"));
    QCOMPARE(fixture_->row("Std"), 2);
    fixture_->type(QStringLiteral("4"));
    QCOMPARE(fixture_->form->EdtStdProg->text(), QStringLiteral("24"));
    QCOMPARE(fixture_->row("Std"), 24);
    QCOMPARE(fixture_->form->fill("ShpStd16Prog"), clFuchsia);
    QCOMPARE(fixture_->form->fill("ShpStd8Prog"), clFuchsia);
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void ProgrammablePanelTest::typingIntoAnEmptiedField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    QTest::newRow("hours 24") << "EdtStdProg"
                              << "24"
                              << "24" << 24 << none;
    QTest::newRow("hours 7 then 5") << "EdtStdProg"
                                    << "75"
                                    << "00" << 0 << QStringList{kHours};
    QTest::newRow("minutes 59") << "EdtMinProg"
                                << "59"
                                << "59" << 59 << none;
    QTest::newRow("minutes minus 5") << "EdtMinProg"
                                     << "-5"
                                     << "00" << 0 << QStringList{notAnIntegerBox("-"), kMinutes};
    QTest::newRow("seconds 60") << "EdtSekProg"
                                << "60"
                                << "00" << 0 << QStringList{kSeconds};
    QTest::newRow("seconds dollar A") << "EdtSekProg"
                                      << "$A"
                                      << "$A" << 10 << QStringList{notAnIntegerBox("$")};
    QTest::newRow("seconds x 1") << "EdtSekProg"
                                 << "x1"
                                 << "x1" << 1 << QStringList{notAnIntegerBox("x")};
    QTest::newRow("minutes plus 7") << "EdtMinProg"
                                    << "+7"
                                    << "+7" << 7 << QStringList{notAnIntegerBox("+")};
    QTest::newRow("hours blank 5") << "EdtStdProg"
                                   << " 5"
                                   << " 5" << 5 << QStringList{notAnIntegerBox(" ")};
    // The row keeps the last value that parsed.
    QTest::newRow("hours 3 then a") << "EdtStdProg"
                                    << "3a"
                                    << "3a" << 3 << QStringList{notAnIntegerBox("3a")};
    QTest::newRow("minutes 0x") << "EdtMinProg"
                                << "0x"
                                << "0x" << 0 << QStringList{notAnIntegerBox("0x")};
    QTest::newRow("nothing typed") << "EdtSekProg"
                                   << ""
                                   << "" << 0 << none;
}

void ProgrammablePanelTest::typingIntoAnEmptiedField() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QStringList, boxes);
    const std::string unit = name.mid(3, 3).toStdString();
    // A lit row first, so that emptying the field visibly darkens it.
    fixture_->write(name.toStdString(), "15");
    QCOMPARE(fixture_->row(unit), 15);

    fixture_->empty(field(name));
    QCOMPARE(field(name)->text(), QString());
    QCOMPARE(fixture_->row(unit), 0);
    fixture_->type(typed);
    QCOMPARE(field(name)->text(), text);
    QCOMPARE(fixture_->row(unit), row);
    QCOMPARE(fixture_->boxes.summaries(), boxes);
    QCOMPARE(FormFixture::focusName(), name);
}

void ProgrammablePanelTest::pastingIntoAnEmptiedField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    QTest::newRow("minus zero") << "EdtMinProg"
                                << "-0"
                                << "-0" << 0 << none;
    QTest::newRow("dollar A") << "EdtSekProg"
                              << "$A"
                              << "$A" << 10 << none;
    QTest::newRow("hours 99") << "EdtStdProg"
                              << "99"
                              << "00" << 0 << QStringList{kHours};
    QTest::newRow("digit and blank") << "EdtMinProg"
                                     << "1 "
                                     << "1 " << 0 << QStringList{notAnIntegerBox("1 ")};
}

void ProgrammablePanelTest::pastingIntoAnEmptiedField() {
    QFETCH(QString, name);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QStringList, boxes);

    fixture_->empty(field(name));
    fixture_->paste(pasted);
    QCOMPARE(field(name)->text(), text);
    QCOMPARE(fixture_->row(name.mid(3, 3).toStdString()), row);
    QCOMPARE(fixture_->boxes.summaries(), boxes);
}

void ProgrammablePanelTest::leavingAFieldPadsIt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("one digit") << "7"
                               << "07" << 7 << QStringList();
    QTest::newRow("empty") << ""
                           << "00" << 0 << QStringList();
    QTest::newRow("two digits") << "42"
                                << "42" << 42 << QStringList();
    // Fails once typed and once more padded.
    QTest::newRow("one letter") << "a"
                                << "0a" << 0
                                << QStringList{notAnIntegerBox("a"), notAnIntegerBox("0a")};
}

void ProgrammablePanelTest::leavingAFieldPadsIt() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QStringList, boxes);

    fixture_->empty(fixture_->form->EdtMinProg);
    fixture_->type(typed);
    fixture_->key(Qt::Key_Tab);
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtSekProg"));
    QCOMPARE(fixture_->form->EdtMinProg->text(), text);
    QCOMPARE(fixture_->row("Min"), row);
    QCOMPARE(fixture_->boxes.summaries(), boxes);
}

void ProgrammablePanelTest::typingATimeFieldByFieldWithTab() {
    TForm1& form = *fixture_->form;
    fixture_->type(QStringLiteral("9"));
    fixture_->key(Qt::Key_Tab);
    fixture_->type(QStringLiteral("30"));
    fixture_->key(Qt::Key_Tab);
    fixture_->type(QStringLiteral("5"));
    // Back to the minutes: the seconds are padded, the minutes selected.
    fixture_->key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(form.EdtMinProg->selectedText(), QStringLiteral("30"));

    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("09"));
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("30"));
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("05"));
    QCOMPARE(fixture_->row("Std"), 9);
    QCOMPARE(fixture_->row("Min"), 30);
    QCOMPARE(fixture_->row("Sek"), 5);
    // A click into the system-time panel leaves the minutes as they are.
    fixture_->click(form.EdtStdAkt);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("30"));
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void ProgrammablePanelTest::clickingLedsInTurn_data() {
    QTest::addColumn<QStringList>("leds");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");  // the unit's field after each click
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("minutes 32 16 8 4")
        << QStringList{"ShpMin32Prog", "ShpMin16Prog", "ShpMin8Prog", "ShpMin4Prog"} << "EdtMinProg"
        << QStringList{"32", "48", "56", "00"} << QStringList{kMinutes};
    QTest::newRow("hours 16 8 1") << QStringList{"ShpStd16Prog", "ShpStd8Prog", "ShpStd1Prog"}
                                  << "EdtStdProg" << QStringList{"16", "24", "00"}
                                  << QStringList{kHours};
    QTest::newRow("seconds 32 16 8 4 2 1")
        << QStringList{"ShpSek32Prog", "ShpSek16Prog", "ShpSek8Prog",
                       "ShpSek4Prog",  "ShpSek2Prog",  "ShpSek1Prog"}
        << "EdtSekProg" << QStringList{"32", "48", "56", "00", "02", "03"} << QStringList{kSeconds};
    QTest::newRow("seconds 1 on and off")
        << QStringList{"ShpSek1Prog", "ShpSek1Prog"} << "EdtSekProg" << QStringList{"01", "00"}
        << QStringList();
}

void ProgrammablePanelTest::clickingLedsInTurn() {
    QFETCH(QStringList, leds);
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, boxes);

    QStringList seen;
    for (const QString& shape : leds) {
        fixture_->click(led(shape));
        seen << field(name)->text();
    }
    QCOMPARE(seen, texts);
    QCOMPARE(fixture_->row(name.mid(3, 3).toStdString()), texts.last().toInt());
    QCOMPARE(fixture_->boxes.summaries(), boxes);
    // LEDs never take the focus.
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtStdProg"));
}

void ProgrammablePanelTest::ledClickRewritesEveryField() {
    TForm1& form = *fixture_->form;
    fixture_->empty(form.EdtSekProg);
    fixture_->type(QStringLiteral("1"));
    fixture_->type(QStringLiteral("q"));
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("1q"));
    fixture_->empty(form.EdtMinProg);
    fixture_->paste(QStringLiteral("+7"));
    QCOMPARE(fixture_->row("Min"), 7);

    fixture_->click(led(QStringLiteral("ShpStd2Prog")));
    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("02"));
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("07"));
    // The seconds row still shows the last value that parsed.
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("01"));
    QCOMPARE(fixture_->boxes.summaries(), QStringList{notAnIntegerBox("1q")});
}

void ProgrammablePanelTest::resetButton_data() {
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("values") << "12"
                            << "34";
    QTest::newRow("unparsable text") << "00"
                                     << "zz";
    QTest::newRow("all at 00") << "00"
                               << "00";
}

void ProgrammablePanelTest::resetButton() {
    QFETCH(QString, hours);
    QFETCH(QString, seconds);
    TForm1& form = *fixture_->form;
    fixture_->clock.time = {12, 0, 0, 0};
    form.setText("EdtStdAkt", "12");
    fixture_->write("EdtStdProg", hours.toStdString());
    fixture_->write("EdtSekProg", seconds.toStdString());
    const int before = int(fixture_->boxes.seen.size());

    fixture_->click(form.BitBtnAbbrechen);
    QVERIFY(form.isVisible());
    for (const DigitField* f : {form.EdtStdProg, form.EdtMinProg, form.EdtSekProg}) {
        QCOMPARE(f->text(), QStringLiteral("00"));
    }
    for (const auto& unit : {"Std", "Min", "Sek"}) {
        QCOMPARE(fixture_->row(unit), 0);
    }
    QCOMPARE(form.EdtStdAkt->text(), QStringLiteral("12"));
    QCOMPARE(int(fixture_->boxes.seen.size()), before);
}

void ProgrammablePanelTest::doubleClickOnTheResetButtonIsTwoClicks() {
    TForm1& form = *fixture_->form;
    QSignalSpy clicks(form.BitBtnAbbrechen, &QPushButton::clicked);
    fixture_->write("EdtMinProg", "21");
    QTest::mouseDClick(form.BitBtnAbbrechen, Qt::LeftButton);
    fixture_->settle();
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->row("Min"), 0);
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void ProgrammablePanelTest::informationButtonPadsTheFieldFirstAltIDoesNot_data() {
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("whileOpen");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("click on Information") << true << "07"
                                          << "BitBtnInformation";
    QTest::newRow("Alt+I") << false << "7"
                           << "EdtMinProg";
}

void ProgrammablePanelTest::informationButtonPadsTheFieldFirstAltIDoesNot() {
    QFETCH(bool, click);
    QFETCH(QString, whileOpen);
    QFETCH(QString, focusAfter);
    TForm1& form = *fixture_->form;
    fixture_->empty(form.EdtMinProg);
    fixture_->type(QStringLiteral("7"));

    QString minutesWhileOpen;
    fixture_->boxes.whileOpen = [&](QMessageBox&) { minutesWhileOpen = form.EdtMinProg->text(); };
    if (click) {
        fixture_->click(form.BitBtnInformation);
    } else {
        fixture_->key(Qt::Key_I, Qt::AltModifier);
    }
    QCOMPARE(fixture_->boxes.seen.size(), 1);
    QCOMPARE(fixture_->boxes.seen.front().caption, QStringLiteral("Informationen"));
    QCOMPARE(minutesWhileOpen, whileOpen);
    QCOMPARE(form.EdtMinProg->text(), whileOpen);
    QCOMPARE(fixture_->row("Min"), 7);
    QCOMPARE(FormFixture::focusName(), focusAfter);
}

QUINDELO_UI_TEST_MAIN(ProgrammablePanelTest)
#include "programmablepanel_test.moc"
