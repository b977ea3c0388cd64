// The digit fields: the two-character limit holds for the user only, the change
// event follows every real change of the text and nothing else, and the
// system-time fields are read-only but look like the others.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>
#include <memory>

#include "formfixture.h"
#include "messages.h"
#include "ui/digitfield.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

const QString kHoursMessage = QString::fromUtf8(kHoursOutOfRange);

// One character outside the Basic Multilingual Plane: two UTF-16 units.
const QString kGrin = QStringLiteral("\U0001F600");

}  // namespace

class DigitFieldTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingAndPastingStopAtTwoCharacters_data();
    void typingAndPastingStopAtTwoCharacters();
    void pastedCharactersAreKeptWhole_data();
    void pastedCharactersAreKeptWhole();
    void middleClickPastesLikeCtrlV_data();
    void middleClickPastesLikeCtrlV();
    void contextMenuPasteStopsAtTwoCharacters_data();
    void contextMenuPasteStopsAtTwoCharacters();
    void contextMenuEntriesDoTheirOwnJob_data();
    void contextMenuEntriesDoTheirOwnJob();
    void programWritesAreNotCut_data();
    void programWritesAreNotCut();
    void typingStaysLimitedAfterALongerProgramWrite();

    void changeEventRunsInsideTheProgramsWrite();
    void sameTextRaisesNoChangeEvent_data();
    void sameTextRaisesNoChangeEvent();

    void systemTimeFieldsCannotBeEdited_data();
    void systemTimeFieldsCannotBeEdited();
    void systemTimeFieldsShowTheArrowCursor();
    void systemTimeFieldsLookLikeEditableOnes_data();
    void systemTimeFieldsLookLikeEditableOnes();

private:
    // Opens the field's context menu with a right-click and clicks the entry
    // of that text (without its "&"), as the user would.
    void chooseFromContextMenu(DigitField* target, const QString& entry);

    DigitField* field(const QString& name) const {
        return qobject_cast<DigitField*>(fixture_->form->findElement(name.toStdString()));
    }

    std::unique_ptr<FormFixture> fixture_;
};

void DigitFieldTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    QVERIFY(fixture_->show());
}

void DigitFieldTest::cleanup() {
    fixture_.reset();
}

void DigitFieldTest::typingAndPastingStopAtTwoCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("three digits typed") << "EdtStdProg"
                                        << "123"
                                        << ""
                                        << "12";
    QTest::newRow("four digits pasted") << "EdtSekProg"
                                        << ""
                                        << "4567"
                                        << "45";
    QTest::newRow("paste after one typed digit") << "EdtMinProg"
                                                 << "1"
                                                 << "234"
                                                 << "12";
    QTest::newRow("paste into a full field") << "EdtSekProg"
                                             << "12"
                                             << "9"
                                             << "12";
}

void DigitFieldTest::typingAndPastingStopAtTwoCharacters() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    DigitField* target = field(name);

    fixture_->empty(target);
    fixture_->type(typed);
    if (!pasted.isEmpty()) {
        fixture_->paste(pasted);
    }
    QCOMPARE(target->text(), expected);
    QCOMPARE(fixture_->row(name.mid(3, 3).toStdString()), expected.toInt());
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void DigitFieldTest::pastedCharactersAreKeptWhole_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("digit and a character of two units") << ""
                                                        << "1" + kGrin << "1" + kGrin;
    QTest::newRow("three characters of two units") << "" << kGrin + kGrin + kGrin << kGrin + kGrin;
    QTest::newRow("after a typed digit") << "1" << (kGrin + "2") << "1" + kGrin;
    const QString nul(QChar(u'\0'));
    QTest::newRow("NUL between digits") << "" << ("1" + nul + "2") << "1" + nul;
    QTest::newRow("NUL first") << "" << nul + "7" << nul + "7";
}

void DigitFieldTest::pastedCharactersAreKeptWhole() {
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    DigitField* target = fixture_->form->EdtSekProg;

    fixture_->empty(target);
    fixture_->type(typed);
    fixture_->paste(pasted);
    QCOMPARE(target->text(), expected);
    // None of them parses, and the box quotes the field's whole text.
    QCOMPARE(fixture_->boxes.summaries(), QStringList{notAnIntegerBox(expected)});
}

void DigitFieldTest::middleClickPastesLikeCtrlV_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("ten digits into an emptied field") << "EdtMinProg"
                                                      << ""
                                                      << "1234567890"
                                                      << "12" << QStringList();
    QTest::newRow("after a typed digit") << "EdtSekProg"
                                         << "1"
                                         << "234"
                                         << "12" << QStringList();
    QTest::newRow("into a full field") << "EdtStdProg"
                                       << "12"
                                       << "9"
                                       << "12" << QStringList();
    QTest::newRow("a character of two units")
        << "EdtSekProg"
        << "" << ("1" + kGrin + "3") << ("1" + kGrin) << QStringList{notAnIntegerBox("1" + kGrin)};
    QTest::newRow("system-time field") << "EdtMinAkt"
                                       << ""
                                       << "12"
                                       << "00" << QStringList();
}

void DigitFieldTest::middleClickPastesLikeCtrlV() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, selection);
    QFETCH(QString, expected);
    QFETCH(QStringList, boxes);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        QSKIP("no primary selection on this platform; the xcb run under Xvfb has one");
    }
    DigitField* target = field(name);

    fixture_->empty(target);
    fixture_->type(typed);
    clipboard->setText(selection, QClipboard::Selection);
    QCOMPARE(clipboard->text(QClipboard::Selection), selection);
    // At the right edge, so the text goes in after what is there.
    QTest::mouseClick(target, Qt::MiddleButton, {},
                      QPoint(target->width() - 2, target->height() / 2));
    fixture_->settle();
    QCOMPARE(target->text(), expected);
    QCOMPARE(fixture_->boxes.summaries(), boxes);
}

void DigitFieldTest::contextMenuPasteStopsAtTwoCharacters_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");
    QTest::newRow("English Qt texts") << ""
                                      << "Paste";
    // What the program shows: it installs Qt's German texts.
    QTest::newRow("German Qt texts") << "de"
                                     << "Einfügen";
}

void DigitFieldTest::contextMenuPasteStopsAtTwoCharacters() {
    QFETCH(QString, language);
    QFETCH(QString, entry);
    QTranslator translator;
    if (!language.isEmpty()) {
        if (!translator.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QSKIP("Qt's translations are not installed");
        }
        QCoreApplication::installTranslator(&translator);
    }
    DigitField* target = fixture_->form->EdtMinProg;
    fixture_->empty(target);
    QGuiApplication::clipboard()->setText(QStringLiteral("3456"));

    chooseFromContextMenu(target, entry);
    QCOMPARE(target->text(), QStringLiteral("34"));
    QCOMPARE(fixture_->row("Min"), 34);
}

void DigitFieldTest::chooseFromContextMenu(DigitField* target, const QString& entry) {
    fixture_->click(target, Qt::RightButton);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == entry) {
            chosen = action;
        }
    }
    QVERIFY2(chosen != nullptr, qPrintable(entry));
    QVERIFY2(chosen->isEnabled(), qPrintable(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    fixture_->settle();
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

void DigitFieldTest::contextMenuEntriesDoTheirOwnJob_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<QString>("clipboardAfter");

    // Each starts from an emptied minutes field, typed into and then a
    // selection made with the keys. The clipboard holds a digit that an entry
    // wired to paste would insert.
    const struct {
        const char* row;
        const char* typed;
        const char* selected;  // "first", "second" or "none" (caret at the end)
        const char* clipboard;
        QStringList entries;
        const char* text;
        const char* selectedAfter;
        const char* clipboardAfter;
    } cases[] = {
        {"Kopieren copies", "12", "second", "5", {"Kopieren"}, "12", "2", "2"},
        {"Ausschneiden cuts", "12", "first", "5", {"Ausschneiden"}, "2", "", "1"},
        {"Löschen deletes, not to the clipboard", "12", "first", "5", {"Löschen"}, "2", "", "5"},
        {"Alles auswählen selects all", "12", "none", "5", {"Alles auswählen"}, "12", "12", "5"},
        // Back to the program's last write, selected: the emptying was the
        // user's too.
        {"Rückgängig undoes the typing", "12", "none", "5", {"Rückgängig"}, "00", "00", "5"},
        {"Wiederherstellen", "12", "none", "5", {"Rückgängig", "Wiederherstellen"}, "12", "", "5"},
        {"Einfügen pastes once", "", "none", "3", {"Einfügen"}, "3", "", "3"},
        {"Einfügen stops at two characters", "12", "first", "3456", {"Einfügen"}, "32", "", "3456"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.row) << c.typed << c.selected << c.clipboard << c.entries << c.text
                             << c.selectedAfter << c.clipboardAfter;
    }
}

void DigitFieldTest::contextMenuEntriesDoTheirOwnJob() {
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QFETCH(QString, selectedAfter);
    QFETCH(QString, clipboardAfter);
    // The program's own German texts, whatever the machine has.
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/i18n/qtbase_de.qm")));
    QCoreApplication::installTranslator(&german);
    DigitField* target = fixture_->form->EdtMinProg;
    fixture_->empty(target);
    fixture_->type(typed);
    if (selected == QLatin1String("first")) {
        fixture_->key(Qt::Key_Home);
        fixture_->key(Qt::Key_Right, Qt::ShiftModifier);
    } else if (selected == QLatin1String("second")) {
        fixture_->key(Qt::Key_End);
        fixture_->key(Qt::Key_Left, Qt::ShiftModifier);
    }
    QGuiApplication::clipboard()->setText(clipboard);

    for (const QString& entry : entries) {
        chooseFromContextMenu(target, entry);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QCOMPARE(target->text(), text);
    QCOMPARE(target->selectedText(), selectedAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinProg"));
    QCOMPARE(fixture_->row("Min"), text.toInt());
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void DigitFieldTest::programWritesAreNotCut_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");

    QTest::newRow("system-time field") << "EdtSekAkt"
                                       << "123" << 0;
    // Two leading blanks parse, so the change event takes it as 7.
    QTest::newRow("programmable field") << "EdtMinProg"
                                        << "  7" << 7;
}

void DigitFieldTest::programWritesAreNotCut() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, row);

    fixture_->write(name.toStdString(), text.toStdString());
    QCOMPARE(field(name)->text(), text);
    QCOMPARE(fixture_->row(name.mid(3, 3).toStdString(), name.mid(6).toStdString()), row);
    QCOMPARE(fixture_->boxes.summaries(), QStringList());

    // The conversion writes whatever digits the value has.
    fixture_->form->DigitalUmschaltung(100, "Sek", "Akt");
    QCOMPARE(fixture_->form->EdtSekAkt->text(), QStringLiteral("100"));
}

void DigitFieldTest::typingStaysLimitedAfterALongerProgramWrite() {
    DigitField* target = fixture_->form->EdtMinProg;
    fixture_->write("EdtMinProg", "  7");
    fixture_->click(target);
    fixture_->key(Qt::Key_End);
    fixture_->type(QStringLiteral("1"));
    QCOMPARE(target->text(), QStringLiteral("  7"));

    // Deleting is typing too, and leaves a text within the limit.
    fixture_->key(Qt::Key_Home);
    fixture_->key(Qt::Key_Delete);
    QCOMPARE(target->text(), QStringLiteral(" 7"));
    QCOMPARE(fixture_->row("Min"), 7);
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void DigitFieldTest::changeEventRunsInsideTheProgramsWrite() {
    TForm1& form = *fixture_->form;
    // No event is processed between the write and the checks.
    form.setText("EdtMinProg", "7");
    QCOMPARE(fixture_->row("Min"), 7);

    // The box opens inside the write; the refused value stays until it closes.
    form.setText("EdtStdProg", "75");
    QCOMPARE(BoxCloser::openBoxes(), 1);
    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("75"));
    fixture_->settle();
    QCOMPARE(fixture_->boxes.summaries(), QStringList{errorBox("Fehler", kHoursMessage)});
    QCOMPARE(form.EdtStdProg->text(), QStringLiteral("00"));
    QCOMPARE(fixture_->row("Std"), 0);
}

void DigitFieldTest::sameTextRaisesNoChangeEvent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("program write") << "write";
    QTest::newRow("typed over a selection of the same letter") << "type";
    QTest::newRow("pasted over a selection of the same letter") << "paste";
}

void DigitFieldTest::sameTextRaisesNoChangeEvent() {
    QFETCH(QString, how);
    TForm1& form = *fixture_->form;
    // An unparsable text makes every run of the change event show a box.
    fixture_->write("EdtSekProg", "ab");
    QCOMPARE(fixture_->boxes.summaries(), QStringList{notAnIntegerBox("ab")});

    if (how == QLatin1String("write")) {
        fixture_->write("EdtSekProg", "ab");
    } else {
        fixture_->click(form.EdtSekProg);
        fixture_->key(Qt::Key_Home);
        fixture_->key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(form.EdtSekProg->selectedText(), QStringLiteral("a"));
        if (how == QLatin1String("type")) {
            fixture_->type(QStringLiteral("a"));
        } else {
            fixture_->paste(QStringLiteral("a"));
        }
    }
    QCOMPARE(form.EdtSekProg->text(), QStringLiteral("ab"));
    QCOMPARE(fixture_->boxes.summaries(), QStringList{notAnIntegerBox("ab")});
}

void DigitFieldTest::systemTimeFieldsCannotBeEdited_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("digit") << int(Qt::Key_5) << int(Qt::NoModifier) << "";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "";
    QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << "12";
    QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << "";
}

void DigitFieldTest::systemTimeFieldsCannotBeEdited() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clipboard);
    DigitField* target = fixture_->form->EdtMinAkt;

    fixture_->click(target);
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinAkt"));
    if (!clipboard.isEmpty()) {
        QGuiApplication::clipboard()->setText(clipboard);
    }
    fixture_->key(Qt::Key_A, Qt::ControlModifier);
    fixture_->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(target->text(), QStringLiteral("00"));
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtMinAkt"));
    QCOMPARE(fixture_->boxes.summaries(), QStringList());
}

void DigitFieldTest::systemTimeFieldsShowTheArrowCursor() {
    const TForm1& form = *fixture_->form;
    for (const DigitField* readOnly : {form.EdtStdAkt, form.EdtMinAkt, form.EdtSekAkt}) {
        QVERIFY(readOnly->isReadOnly());
        QCOMPARE(readOnly->cursor().shape(), Qt::ArrowCursor);
    }
    for (const DigitField* editable : {form.EdtStdProg, form.EdtMinProg, form.EdtSekProg}) {
        QVERIFY(!editable->isReadOnly());
        QCOMPARE(editable->cursor().shape(), Qt::IBeamCursor);
    }
}

void DigitFieldTest::systemTimeFieldsLookLikeEditableOnes_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("initial") << "00";
    QTest::newRow("written") << "12";
}

void DigitFieldTest::systemTimeFieldsLookLikeEditableOnes() {
    QFETCH(QString, text);
    TForm1& form = *fixture_->form;
    // A tick in between writes the same seconds.
    fixture_->clock.time.seconds = text.toInt();
    fixture_->write("EdtSekProg", text.toStdString());
    form.setText("EdtSekAkt", text.toStdString());
    // Neither field shows a text cursor.
    fixture_->click(form.EdtStdAkt);
    QCOMPARE(FormFixture::focusName(), QStringLiteral("EdtStdAkt"));

    const QImage editable = form.EdtSekProg->grab().toImage();
    const QImage readOnly = form.EdtSekAkt->grab().toImage();
    QCOMPARE(readOnly, editable);
}

QUINDELO_UI_TEST_MAIN(DigitFieldTest)
#include "digitfield_test.moc"
