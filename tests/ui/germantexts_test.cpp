// Qt's own texts that a user meets in the window come in German, whatever the
// user's locale and whatever Qt translations the machine has: the digit
// fields' context menu. This test's qt.conf points Qt's translations folder
// at a folder that does not exist.

#include <QAction>
#include <QDir>
#include <QLibraryInfo>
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
    const QDir translations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QVERIFY2(!translations.exists(QStringLiteral("qtbase_de.qm")),
             qPrintable(translations.path() + QStringLiteral(" should hide Qt's translations")));
    QVERIFY(installGermanQtTexts(*qApp));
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
