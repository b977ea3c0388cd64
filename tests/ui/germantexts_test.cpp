// Qt's own texts that a user meets in the window come in German, whatever the
// user's locale: the digit fields' context menu.

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <memory>

#include "ui/digitfield.h"
#include "ui/germanqttexts.h"
#include "uitestmain.h"

using namespace quindelo;

class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void contextMenuSpeaksGerman();
};

void GermanTextsTest::contextMenuSpeaksGerman() {
    // An English-speaking user's locale must not matter.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!installGermanQtTexts(*qApp)) {
        QSKIP("Qt's German translation (qt6-translations-l10n) is not installed");
    }
    DigitField field;
    field.write(QStringLiteral("12"));
    field.selectAll();
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
    }
    QCOMPARE(texts, QStringList({"Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren",
                                 "Einfügen", "Löschen", "Alles auswählen"}));
}

QUINDELO_UI_TEST_MAIN(GermanTextsTest)
#include "germantexts_test.moc"
