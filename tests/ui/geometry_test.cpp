// Where every control of the main window sits, how large it is, what it says
// and in which font, at 96 dots per inch.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <functional>
#include <memory>

#include "formfixture.h"
#include "ui/bevel.h"
#include "ui/bitbtn.h"
#include "ui/digitfield.h"
#include "ui/groupbox.h"
#include "ui/led.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;

namespace {

struct Place {
    const char* name;
    int x, y, width, height;
    const char* text;
    int fontPixels;  // the control's effective font
    bool bold;
};

// Directly on the window.
const Place kWindowPlaces[] = {
    {"PnlUeberschrift", 8, 8, 331, 49, "Q u i n d e l o  (V 2.0)", 21, true},
    {"GrpBoxProgrammierbar", 8, 80, 147, 249, "Frei Programmierbar", 12, true},
    {"GrpBoxSystemzeit", 192, 80, 147, 249, "Aktuelle Systemzeit", 12, true},
    {"LblStd", 164, 237, 16, 14, "Std", 11, false},
    {"LblMin", 164, 258, 16, 14, "Min", 11, false},
    {"LblSek", 164, 279, 18, 14, "Sek", 11, false},
    {"BitBtnAbbrechen", 8, 357, 105, 28, "&Abbrechen", 11, false},
    {"BitBtnInformation", 121, 357, 105, 28, "&Information", 11, false},
    {"BitBtnSchliessen", 234, 357, 105, 28, "&Schließen", 11, false},
};

// In each group box; the panel code completes the name.
const Place kGroupPlaces[] = {
    {"LblDigital", 11, 28, 28, 14, "Digital", 11, false},
    {"EdtStd", 11, 54, 20, 23, "00", 12, true},
    {"LblDP1", 34, 56, 3, 15, ":", 12, true},
    {"EdtMin", 39, 54, 20, 23, "00", 12, true},
    {"LblDP2", 62, 56, 3, 15, ":", 12, true},
    {"EdtSek", 67, 54, 20, 23, "00", 12, true},
    {"LblStd", 13, 80, 16, 14, "Std", 11, false},
    {"LblMin", 41, 80, 16, 14, "Min", 11, false},
    {"LblSek", 68, 80, 18, 14, "Sek", 11, false},
    {"LblBinaer", 11, 130, 25, 14, "Binär", 11, false},
    {"Lbl32", 15, 220, 12, 14, "32", 11, false},
    {"Lbl16", 37, 220, 12, 14, "16", 11, false},
    {"Lbl8", 61, 220, 6, 14, "8", 11, false},
    {"Lbl4", 82, 220, 6, 14, "4", 11, false},
    {"Lbl2", 102, 220, 6, 14, "2", 11, false},
    {"Lbl1", 124, 220, 6, 14, "1", 11, false},
};

const int kLedLeft[] = {11, 32, 53, 74, 95, 116};  // weights 32 down to 1
const int kLedTop[] = {154, 175, 196};             // Std, Min, Sek

// Every field of the window by its own name: the name is the member's, so no
// row here can pair a name with another field.
class Field {
    template <typename Control>
    using Member = Control* TForm1::*;

public:
    template <typename Control>
    Field(const char* name, Member<Control> member)
        : name(name),
          read([member](const TForm1& form) -> const QObject* { return form.*member; }) {}

    const char* name;
    std::function<const QObject*(const TForm1&)> read;
};
#define FIELD(member) Field(#member, &TForm1::member)
#define LED_ROW(unit, panel)                                                              \
    FIELD(Shp##unit##32##panel), FIELD(Shp##unit##16##panel), FIELD(Shp##unit##8##panel), \
        FIELD(Shp##unit##4##panel), FIELD(Shp##unit##2##panel), FIELD(Shp##unit##1##panel)
#define PANEL(panel)                                                                            \
    FIELD(LblDigital##panel), FIELD(EdtStd##panel), FIELD(LblDP1##panel), FIELD(EdtMin##panel), \
        FIELD(LblDP2##panel), FIELD(EdtSek##panel), FIELD(LblStd##panel), FIELD(LblMin##panel), \
        FIELD(LblSek##panel), FIELD(BvlLinie##panel), FIELD(LblBinaer##panel),                  \
        LED_ROW(Std, panel), LED_ROW(Min, panel), LED_ROW(Sek, panel), FIELD(Lbl32##panel),     \
        FIELD(Lbl16##panel), FIELD(Lbl8##panel), FIELD(Lbl4##panel), FIELD(Lbl2##panel),        \
        FIELD(Lbl1##panel)
const Field kFields[] = {
    FIELD(PnlUeberschrift),
    FIELD(GrpBoxProgrammierbar),
    FIELD(GrpBoxSystemzeit),
    FIELD(LblStd),
    FIELD(LblMin),
    FIELD(LblSek),
    FIELD(BitBtnAbbrechen),
    FIELD(BitBtnInformation),
    FIELD(BitBtnSchliessen),
    FIELD(TmrZeitgeber),
    PANEL(Prog),
    PANEL(Akt),
};
#undef PANEL
#undef LED_ROW
#undef FIELD

// The names of every control placed by the tables above.
QStringList placedNames() {
    QStringList names;
    for (const Place& p : kWindowPlaces) {
        names << QString::fromLatin1(p.name);
    }
    for (const char* panel : {"Prog", "Akt"}) {
        for (const Place& p : kGroupPlaces) {
            names << QString::fromLatin1(p.name) + QString::fromLatin1(panel);
        }
        names << QStringLiteral("BvlLinie") + QString::fromLatin1(panel);
        for (const char* unit : {"Std", "Min", "Sek"}) {
            for (const int weight : {32, 16, 8, 4, 2, 1}) {
                names << QStringLiteral("Shp%1%2%3").arg(unit).arg(weight).arg(panel);
            }
        }
    }
    return names;
}

QString shownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const GroupBox*>(control)) {
        return group->caption();
    }
    if (const auto* button = qobject_cast<const BitBtn*>(control)) {
        return button->text();
    }
    if (const auto* field = qobject_cast<const DigitField*>(control)) {
        return field->text();
    }
    return {};
}

}  // namespace

class GeometryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsFixedAndCentred();
    void windowStaysWhereTheUserPutsIt();
    void controlSitsInItsPlace_data();
    void controlSitsInItsPlace();
    void everyElementNameFindsItsControl();
    void everyFieldHoldsTheControlOfItsName();

private:
    std::unique_ptr<FormFixture> fixture_;
};

void GeometryTest::init() {
    fixture_ = std::make_unique<FormFixture>();
    QVERIFY(fixture_->show());
}

void GeometryTest::cleanup() {
    fixture_.reset();
}

void GeometryTest::windowIsFixedAndCentred() {
    const TForm1& form = *fixture_->form;
    QCOMPARE(form.logicalDpiY(), 96);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quindelo (V2.0)"));
    QCOMPARE(form.size(), QSize(348, 395));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.font().family(), QStringLiteral("Arial"));
    QCOMPARE(form.font().pixelSize(), 11);

    const QRect screen = form.screen()->geometry();
    const QRect outer = form.frameGeometry();
    QCOMPARE(outer.left(), (screen.width() - outer.width()) / 2);
    QCOMPARE(outer.top(), (screen.height() - outer.height()) / 2);

    const QColor heading = form.PnlUeberschrift->palette().color(QPalette::WindowText);
    QCOMPARE(heading, QColor(0x00, 0x00, 0x80));
}

void GeometryTest::windowStaysWhereTheUserPutsIt() {
    TForm1& form = *fixture_->form;
    const QPoint placed(10, 20);
    form.move(placed);
    QTRY_COMPARE(form.frameGeometry().topLeft(), placed);

    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().topLeft(), placed);

    form.showMinimized();
    QTRY_VERIFY(form.isMinimized());
    form.showNormal();
    QTRY_VERIFY(!form.isMinimized());
    // The show event a window system sends as it restores the window.
    QShowEvent restored;
    QApplication::sendEvent(&form, &restored);
    QApplication::processEvents();
    QCOMPARE(form.frameGeometry().topLeft(), placed);
}

void GeometryTest::controlSitsInItsPlace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");

    for (const Place& p : kWindowPlaces) {
        QTest::newRow(p.name) << QString::fromLatin1(p.name) << "Form1"
                              << QRect(p.x, p.y, p.width, p.height) << QString::fromUtf8(p.text)
                              << p.fontPixels << p.bold;
    }
    const struct {
        const char* panel;
        const char* group;
    } panels[] = {{"Prog", "GrpBoxProgrammierbar"}, {"Akt", "GrpBoxSystemzeit"}};
    for (const auto& [panel, group] : panels) {
        for (const Place& p : kGroupPlaces) {
            const QString name = QString::fromLatin1(p.name) + QString::fromLatin1(panel);
            QTest::newRow(qPrintable(name)) << name << group << QRect(p.x, p.y, p.width, p.height)
                                            << QString::fromUtf8(p.text) << p.fontPixels << p.bold;
        }
        // The two rules sit one pixel apart.
        const int ruleLeft = QLatin1String(panel) == QLatin1String("Prog") ? 8 : 9;
        const QString rule = QStringLiteral("BvlLinie") + QString::fromLatin1(panel);
        QTest::newRow(qPrintable(rule))
            << rule << group << QRect(ruleLeft, 115, 130, 1) << QString() << 12 << true;
        const char* units[] = {"Std", "Min", "Sek"};
        const int weights[] = {32, 16, 8, 4, 2, 1};
        for (int u = 0; u < 3; ++u) {
            for (int w = 0; w < 6; ++w) {
                const QString led =
                    QStringLiteral("Shp%1%2%3").arg(units[u]).arg(weights[w]).arg(panel);
                QTest::newRow(qPrintable(led))
                    << led << group << QRect(kLedLeft[w], kLedTop[u], 20, 20) << QString() << 12
                    << true;
            }
        }
    }
}

void GeometryTest::controlSitsInItsPlace() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);

    const auto* control = qobject_cast<QWidget*>(fixture_->form->findElement(name.toStdString()));
    QVERIFY(control != nullptr);
    QCOMPARE(control->objectName(), name);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(shownText(control), text);
    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);

    const bool isLabel = name.startsWith(QLatin1String("Lbl"));
    if (isLabel) {
        // Sized to its text in the font at hand, from its place in the table.
        QCOMPARE(control->pos(), place.topLeft());
        const QFontMetrics metrics(control->font());
        QVERIFY2(control->width() >= metrics.horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 wide").arg(control->width())));
        QVERIFY2(control->height() >= metrics.height(),
                 qPrintable(QStringLiteral("%1 high").arg(control->height())));
        // Still the table's kind of size, not stretched.
        QVERIFY(control->width() <= place.width() + metrics.averageCharWidth());
        QVERIFY(control->height() <= place.height() + 2);
    } else {
        QCOMPARE(control->geometry(), place);
    }
    QVERIFY(control->isVisible());
}

void GeometryTest::everyElementNameFindsItsControl() {
    const TForm1& form = *fixture_->form;
    // Any case of the letters A to Z.
    QCOMPARE(form.findElement("edtstdprog"), form.EdtStdProg);
    QCOMPARE(form.findElement("SHPSEK1AKT"), form.ShpSek1Akt);
    QCOMPARE(form.findElement("tmrzeitgeber"), form.TmrZeitgeber);
    int leds = 0;
    for (const Led* shape : form.findChildren<Led*>()) {
        QCOMPARE(form.findElement(shape->objectName().toStdString()), shape);
        QCOMPARE(shape->fill(), clBlack);
        QCOMPARE(shape->isEnabled(), shape->objectName() != QLatin1String("ShpStd32Prog"));
        ++leds;
    }
    QCOMPARE(leds, 36);
}

void GeometryTest::everyFieldHoldsTheControlOfItsName() {
    const TForm1& form = *fixture_->form;
    QStringList fieldNames;
    for (const Field& field : kFields) {
        const QString name = QString::fromLatin1(field.name);
        const QObject* control = field.read(form);
        QVERIFY2(control != nullptr, qPrintable(name + QStringLiteral(" is empty")));
        QCOMPARE(control->objectName(), name);
        fieldNames << name;
    }
    QStringList want = placedNames() << QStringLiteral("TmrZeitgeber");
    want.sort();
    fieldNames.sort();
    QCOMPARE(fieldNames, want);
    QCOMPARE(fieldNames.size(), 80);
    QCOMPARE(fieldNames.removeDuplicates(), 0);
}

QUINDELO_UI_TEST_MAIN(GeometryTest)
#include "geometry_test.moc"
