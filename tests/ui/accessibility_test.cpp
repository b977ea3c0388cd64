// What a screen reader learns of the window through Qt's accessibility
// interface: the window, the heading, every LED's name, whether it is lit and
// its press action, the digit fields' names, states and text. What reaches a
// screen reader only over the real accessibility bus (announcements) is
// checked end to end in tests/a11y.

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "clock/umschaltung.h"
#include "formfixture.h"
#include "messages.h"
#include "ui/bitbtn.h"
#include "ui/digitfield.h"
#include "ui/led.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

QAccessibleInterface* accessibleOf(TForm1& form, const char* name) {
    return QAccessible::queryAccessibleInterface(form.findElement(name));
}

QAccessibleTextInterface* textOf(TForm1& form, const char* name) {
    QAccessibleInterface* accessible = accessibleOf(form, name);
    return accessible == nullptr ? nullptr : accessible->textInterface();
}

struct Piece {
    QString text;
    int start = 0;
    int end = 0;
};

enum class Where { Before, At, After };

Piece pieceOf(QAccessibleTextInterface& text, Where where, int offset,
              QAccessible::TextBoundaryType boundary) {
    Piece piece;
    switch (where) {
        case Where::Before:
            piece.text = text.textBeforeOffset(offset, boundary, &piece.start, &piece.end);
            break;
        case Where::At:
            piece.text = text.textAtOffset(offset, boundary, &piece.start, &piece.end);
            break;
        case Where::After:
            piece.text = text.textAfterOffset(offset, boundary, &piece.start, &piece.end);
            break;
    }
    return piece;
}

const QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

}  // namespace

Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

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
    void windowIsAFrameNamedByItsTitle();
    void ledTellsWhetherItIsLit();
    void ledOffersAPressWhereAClickActs_data();
    void ledOffersAPressWhereAClickActs();
    void pressActionTogglesLikeAClickAndKeepsTheFocus();
    void pressActionValidatesLikeAClick();
    void pressActionIsIgnoredWhileABoxIsOpen();
    void fieldIsEditableOrReadOnlyNeverBoth_data();
    void fieldIsEditableOrReadOnlyNeverBoth();
    void fieldTextPieces_data();
    void fieldTextPieces();
    void fieldAnswersEveryOffsetAndBoundary_data();
    void fieldAnswersEveryOffsetAndBoundary();
    void fieldTextIsOneAttributeRun();
    void fieldSelection_data();
    void fieldSelection();
    void fieldTextRanges_data();
    void fieldTextRanges();
    void fieldEditsKeepTheTypingLimit();
    void fieldInsertTextWithinTheLimit_data();
    void fieldInsertTextWithinTheLimit();

private:
    std::unique_ptr<FormFixture> fixture_;
};

void AccessibilityTest::everyElementHasItsName_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("name");
    QTest::newRow("heading, not its spaced-out caption")
        << "PnlUeberschrift" << QStringLiteral("Quindelo (V2.0)");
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

void AccessibilityTest::windowIsAFrameNamedByItsTitle() {
    TForm1& form = *fixture_->form;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Quindelo (V2.0)"));
    // The caption on the screen stays spaced out.
    QCOMPARE(form.PnlUeberschrift->text(), QStringLiteral("Q u i n d e l o  (V 2.0)"));
}

void AccessibilityTest::ledTellsWhetherItIsLit() {
    TForm1& form = *fixture_->form;
    QAccessibleInterface* accessible = accessibleOf(form, "ShpMin8Prog");
    QVERIFY(accessible != nullptr);
    QVERIFY(accessible->state().checkable);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("aus"));
    QVERIFY(!accessible->state().checked);

    fixture_->click(form.ShpMin8Prog);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("08"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("an"));
    QVERIFY(accessible->state().checked);
}

void AccessibilityTest::ledOffersAPressWhereAClickActs_data() {
    QTest::addColumn<QString>("led");
    QTest::addColumn<QStringList>("actions");
    const QStringList press{QAccessibleActionInterface::pressAction()};
    QTest::newRow("programmable minutes 8") << "ShpMin8Prog" << press;
    QTest::newRow("programmable hours 16") << "ShpStd16Prog" << press;
    QTest::newRow("programmable seconds 1") << "ShpSek1Prog" << press;
    QTest::newRow("disabled programmable hours 32") << "ShpStd32Prog" << QStringList();
    QTest::newRow("system-time minutes 8") << "ShpMin8Akt" << QStringList();
    QTest::newRow("system-time hours 32") << "ShpStd32Akt" << QStringList();
}

void AccessibilityTest::ledOffersAPressWhereAClickActs() {
    QFETCH(QString, led);
    QFETCH(QStringList, actions);
    QAccessibleInterface* accessible = accessibleOf(*fixture_->form, qPrintable(led));
    QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
    QCOMPARE(accessible->actionInterface()->actionNames(), actions);
    QVERIFY(!accessible->state().focusable);
}

void AccessibilityTest::pressActionTogglesLikeAClickAndKeepsTheFocus() {
    TForm1& form = *fixture_->form;
    QAccessibleActionInterface* action = accessibleOf(form, "ShpMin8Prog")->actionInterface();
    const QString focusBefore = FormFixture::focusName();

    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(form.EdtMinProg->text(), QStringLiteral("08"));
    QCOMPARE(fixture_->row("Min"), 8);
    QCOMPARE(FormFixture::focusName(), focusBefore);

    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(form.EdtMinProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->row("Min"), 0);
    // The focus action a focusable widget would have does nothing here.
    action->doAction(QAccessibleActionInterface::setFocusAction());
    QTest::qWait(50);
    QCOMPARE(FormFixture::focusName(), focusBefore);

    // Neither the disabled LED nor a system-time one does anything.
    for (const char* name : {"ShpStd32Prog", "ShpMin1Akt"}) {
        accessibleOf(form, name)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    }
    QTest::qWait(50);
    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("00"));
    QVERIFY(!isLit(form.ShpStd32Prog->fill()));
    QVERIFY(!isLit(form.ShpMin1Akt->fill()));
}

void AccessibilityTest::pressActionValidatesLikeAClick() {
    TForm1& form = *fixture_->form;
    for (const char* name : {"ShpMin32Prog", "ShpMin16Prog", "ShpMin8Prog", "ShpMin4Prog"}) {
        accessibleOf(form, name)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    }
    QTRY_COMPARE(fixture_->boxes.seen.size(), 1);
    QCOMPARE(fixture_->boxes.summaries(), QStringList{errorBox("Fehler", kMinutesOutOfRange)});
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->row("Min"), 0);
}

void AccessibilityTest::pressActionIsIgnoredWhileABoxIsOpen() {
    TForm1& form = *fixture_->form;
    // A click cannot reach the window behind a message box; the action cannot either.
    fixture_->boxes.whileOpen = [&form](QMessageBox&) {
        accessibleOf(form, "ShpSek1Prog")
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(50);
    };
    fixture_->click(form.BitBtnInformation);
    QTRY_COMPARE(fixture_->boxes.seen.size(), 1);
    QTest::qWait(50);
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->row("Sek"), 0);
}

void AccessibilityTest::fieldIsEditableOrReadOnlyNeverBoth_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("programmable hours") << "EdtStdProg" << false;
    QTest::newRow("programmable seconds") << "EdtSekProg" << false;
    QTest::newRow("system-time hours") << "EdtStdAkt" << true;
    QTest::newRow("system-time minutes") << "EdtMinAkt" << true;
}

void AccessibilityTest::fieldIsEditableOrReadOnlyNeverBoth() {
    QFETCH(QString, field);
    QFETCH(bool, readOnly);
    QAccessibleInterface* accessible = accessibleOf(*fixture_->form, qPrintable(field));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(bool(accessible->state().readOnly), readOnly);
    QCOMPARE(bool(accessible->state().editable), !readOnly);
    QCOMPARE(accessible->editableTextInterface() == nullptr, readOnly);
    // Either way a reader may select and copy the digits.
    QVERIFY(accessible->state().selectableText);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("00"));
}

void AccessibilityTest::fieldTextPieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Where>("where");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const auto C = QAccessible::CharBoundary;
    const auto W = QAccessible::WordBoundary;
    const auto L = QAccessible::LineBoundary;
    QTest::newRow("word at the end is the whole number")
        << "08" << Where::At << 2 << W << "08" << 0 << 2;
    QTest::newRow("word at the start") << "08" << Where::At << 0 << W << "08" << 0 << 2;
    QTest::newRow("line at the end") << "24" << Where::At << 2 << L << "24" << 0 << 2;
    QTest::newRow("character at the end is none") << "08" << Where::At << 2 << C << "" << 2 << 2;
    QTest::newRow("second character") << "08" << Where::At << 1 << C << "8" << 1 << 2;
    QTest::newRow("character before the end") << "08" << Where::Before << 2 << C << "8" << 1 << 2;
    QTest::newRow("character after the first") << "08" << Where::After << 0 << C << "8" << 1 << 2;
    QTest::newRow("no word before the only one") << "08" << Where::Before << 2 << W << "" << 0 << 0;
    QTest::newRow("no word after the only one") << "08" << Where::After << 0 << W << "" << 2 << 2;
    QTest::newRow("a blank starts a word after it") << " 5" << Where::At << 2 << W << "5" << 1 << 2;
    QTest::newRow("the word before it is the blank")
        << " 5" << Where::Before << 1 << W << " " << 0 << 1;
    QTest::newRow("a sign belongs to its number") << "-0" << Where::At << 1 << W << "-0" << 0 << 2;
    QTest::newRow("empty field") << "" << Where::At << 0 << W << "" << 0 << 0;
    QTest::newRow("beyond the end") << "08" << Where::At << 3 << W << "" << -1 << -1;
    QTest::newRow("before the start") << "08" << Where::Before << -1 << C << "" << -1 << -1;
}

void AccessibilityTest::fieldTextPieces() {
    QFETCH(QString, text);
    QFETCH(Where, where);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(QString, piece);
    QFETCH(int, start);
    QFETCH(int, end);
    fixture_->form->EdtMinProg->write(text);
    QAccessibleTextInterface* accessible = textOf(*fixture_->form, "EdtMinProg");
    QVERIFY(accessible != nullptr);
    const Piece got = pieceOf(*accessible, where, offset, boundary);
    QCOMPARE(got.text, piece);
    QCOMPARE(got.start, start);
    QCOMPARE(got.end, end);
}

void AccessibilityTest::fieldAnswersEveryOffsetAndBoundary_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("programmable, two digits") << "EdtMinProg"
                                              << "08";
    QTest::newRow("programmable, one digit") << "EdtSekProg"
                                             << "7";
    QTest::newRow("programmable, empty") << "EdtStdProg"
                                         << "";
    QTest::newRow("programmable, sign") << "EdtMinProg"
                                        << "+5";
    QTest::newRow("system time") << "EdtSekAkt"
                                 << "24";
}

void AccessibilityTest::fieldAnswersEveryOffsetAndBoundary() {
    // Qt 6.4's line edit never returned from the word at the end of the text.
    QFETCH(QString, field);
    QFETCH(QString, text);
    TForm1& form = *fixture_->form;
    qobject_cast<DigitField*>(form.findElement(qPrintable(field)))->write(text);
    QAccessibleTextInterface* accessible = textOf(form, qPrintable(field));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->characterCount(), text.size());
    const int length = static_cast<int>(text.size());
    for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
        for (int offset = 0; offset <= length; ++offset) {
            for (const Where where : {Where::Before, Where::At, Where::After}) {
                const Piece got = pieceOf(*accessible, where, offset, boundary);
                const QByteArray what = QByteArray::number(int(where)) + " offset " +
                                        QByteArray::number(offset) + " boundary " +
                                        QByteArray::number(boundary);
                QVERIFY2(0 <= got.start && got.start <= got.end && got.end <= length, what);
                QVERIFY2(got.text == text.mid(got.start, got.end - got.start), what);
            }
            const Piece at = pieceOf(*accessible, Where::At, offset, boundary);
            if (boundary != QAccessible::CharBoundary && length > 0) {
                QVERIFY(at.start <= offset && offset <= at.end && at.start < at.end);
            }
        }
    }
}

void AccessibilityTest::fieldTextIsOneAttributeRun() {
    TForm1& form = *fixture_->form;
    form.EdtMinProg->write(QStringLiteral("08"));
    QAccessibleTextInterface* accessible = textOf(form, "EdtMinProg");
    QVERIFY(accessible != nullptr);
    for (int offset = 0; offset <= 2; ++offset) {
        int start = -1;
        int end = -1;
        accessible->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 2);
    }
}

void AccessibilityTest::fieldSelection_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");  // 0: no selection; negative: selected backwards
    QTest::addColumn<int>("selectedStart");
    QTest::addColumn<int>("selectedEnd");

    QTest::newRow("none") << "EdtMinProg" << 0 << 0 << -1 << -1;
    QTest::newRow("first digit") << "EdtMinProg" << 0 << 1 << 0 << 1;
    QTest::newRow("second digit") << "EdtMinProg" << 1 << 1 << 1 << 2;
    QTest::newRow("second digit, selected backwards") << "EdtMinProg" << 2 << -1 << 1 << 2;
    QTest::newRow("both digits") << "EdtMinProg" << 0 << 2 << 0 << 2;
    QTest::newRow("read-only field, none") << "EdtSekAkt" << 0 << 0 << -1 << -1;
    QTest::newRow("read-only field, both digits") << "EdtSekAkt" << 0 << 2 << 0 << 2;
}

void AccessibilityTest::fieldSelection() {
    QFETCH(QString, field);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, selectedStart);
    QFETCH(int, selectedEnd);
    auto* target = qobject_cast<DigitField*>(fixture_->form->findElement(qPrintable(field)));
    target->write(QStringLiteral("12"));
    target->setCursorPosition(2);
    if (length != 0) {
        target->setSelection(start, length);
    }
    QAccessibleTextInterface* accessible = textOf(*fixture_->form, qPrintable(field));
    QVERIFY(accessible != nullptr);

    const bool any = selectedStart >= 0;
    QCOMPARE(accessible->selectionCount(), any ? 1 : 0);
    // A field has one selection at most: every other index has none.
    for (const int index : {-1, 0, 1, 2}) {
        int from = -2;
        int to = -2;
        accessible->selection(index, &from, &to);
        const bool wanted =
            index == 0 ? from == selectedStart && to == selectedEnd : from == -1 && to == -1;
        QVERIFY2(wanted,
                 qPrintable(QStringLiteral("selection %1 is %2..%3").arg(index).arg(from).arg(to)));
    }
}

void AccessibilityTest::fieldTextRanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("range");

    QTest::newRow("empty at the start") << "08" << 0 << 0 << "";
    QTest::newRow("empty between the digits") << "08" << 1 << 1 << "";
    QTest::newRow("empty at the end") << "08" << 2 << 2 << "";
    QTest::newRow("first digit") << "08" << 0 << 1 << "0";
    QTest::newRow("second digit") << "08" << 1 << 2 << "8";
    QTest::newRow("both digits") << "08" << 0 << 2 << "08";
    QTest::newRow("the only digit") << "7" << 0 << 1 << "7";
    QTest::newRow("empty field") << "" << 0 << 0 << "";
    // Out of range is cut to the text, and a reversed range is empty.
    QTest::newRow("past the end") << "08" << 1 << 5 << "8";
    QTest::newRow("before the start") << "08" << -1 << 1 << "0";
    QTest::newRow("reversed") << "08" << 2 << 1 << "";
}

void AccessibilityTest::fieldTextRanges() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, range);
    fixture_->form->EdtSekProg->write(text);
    QAccessibleTextInterface* accessible = textOf(*fixture_->form, "EdtSekProg");
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(start, end), range);
}

void AccessibilityTest::fieldEditsKeepTheTypingLimit() {
    TForm1& form = *fixture_->form;
    QAccessibleEditableTextInterface* editable =
        accessibleOf(form, "EdtMinProg")->editableTextInterface();
    QVERIFY(editable != nullptr);
    editable->replaceText(0, 2, QStringLiteral("12"));
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("12"));
    QCOMPARE(fixture_->row("Min"), 12);
    editable->insertText(2, QStringLiteral("3"));  // a third character is refused
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("12"));
    editable->deleteText(0, 1);
    QCOMPARE(form.EdtMinProg->text(), QStringLiteral("2"));
    QCOMPARE(fixture_->row("Min"), 2);
}

void AccessibilityTest::fieldInsertTextWithinTheLimit_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");

    QTest::newRow("two digits into an empty field") << "" << false << 0 << "12"
                                                    << "12";
    QTest::newRow("a digit before the only one") << "2" << false << 0 << "1"
                                                 << "12";
    QTest::newRow("a digit after the only one") << "1" << false << 1 << "2"
                                                << "12";
    // At the offset, as a reader asked, and not over what the user selected.
    QTest::newRow("beside a selection, not over it") << "1" << true << 1 << "2"
                                                     << "12";
    // Refused whole, as a paste too long for the typing check would be.
    QTest::newRow("two digits beside one") << "1" << false << 1 << "23"
                                           << "1";
    QTest::newRow("a digit into a full field") << "12" << false << 1 << "3"
                                               << "12";
    QTest::newRow("past the end") << "1" << false << 2 << "2"
                                  << "1";
    QTest::newRow("before the start") << "1" << false << -1 << "2"
                                      << "1";
}

void AccessibilityTest::fieldInsertTextWithinTheLimit() {
    QFETCH(QString, before);
    QFETCH(bool, selected);
    QFETCH(int, offset);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    TForm1& form = *fixture_->form;
    fixture_->write("EdtMinProg", before.toStdString());
    if (selected) {
        form.EdtMinProg->selectAll();
    }
    QAccessibleEditableTextInterface* editable =
        accessibleOf(form, "EdtMinProg")->editableTextInterface();
    QVERIFY(editable != nullptr);

    editable->insertText(offset, inserted);
    QCOMPARE(form.EdtMinProg->text(), after);
    QCOMPARE(fixture_->row("Min"), after.toInt());
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

QUINDELO_UI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
