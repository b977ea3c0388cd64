// The hints that keep the border fixed on X11: Qt's own merged with the
// program's, bit by bit, for the main window and a box; and on a real X
// server, the hints the windows end up with, also where Qt's cannot be read
// or X refuses the requests, after which the window still takes input.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "formfixture.h"
#include "ui/digitfield.h"
#include "ui/fixedframe.h"
#include "ui/motifhints.h"
#include "uitestmain.h"

using namespace quindelo;
using namespace quindelo::testing;
using Maximise = FixedFrame::Maximise;

Q_DECLARE_METATYPE(quindelo::MotifHints)
Q_DECLARE_METATYPE(quindelo::FixedFrame::Maximise)

namespace quindelo {

// For Qt Test's messages.
char* toString(const MotifHints& hints) {
    return qstrdup(
        QStringLiteral("flags %1, functions %2, decorations %3, input mode %4, status %5")
            .arg(QString::number(hints.flags, 16), QString::number(hints.functions, 16),
                 QString::number(hints.decorations, 16), QString::number(hints.inputMode, 16),
                 QString::number(hints.status, 16))
            .toLatin1()
            .constData());
}

}  // namespace quindelo

namespace {

constexpr std::uint32_t kBothGiven = MotifHints::kHasFunctions | MotifHints::kHasDecorations;

// Each bit of the two masks, and whether a fixed frame keeps it: the main
// window, which offers maximising, and a box, which does not.
struct Bit {
    const char* name;
    std::uint32_t bit;
    bool mainWindowKeeps;
    bool boxKeeps;
};
const Bit kFunctionBits[] = {
    {"resize", 1U << 1, false, false}, {"move", 1U << 2, true, true},
    {"minimise", 1U << 3, true, true}, {"maximise", 1U << 4, true, false},
    {"close", 1U << 5, true, true},
};
const Bit kDecorationBits[] = {
    {"border", 1U << 1, true, true},   {"resize handles", 1U << 2, false, false},
    {"title", 1U << 3, true, true},    {"menu", 1U << 4, true, true},
    {"minimise", 1U << 5, true, true}, {"maximise", 1U << 6, true, false},
};

bool keeps(const Bit& b, Maximise maximise) {
    return maximise == Maximise::Offered ? b.mainWindowKeeps : b.boxKeeps;
}

template <std::size_t n>
std::uint32_t everyBit(const Bit (&bits)[n]) {
    std::uint32_t mask = 0;
    for (const Bit& b : bits) {
        mask |= b.bit;
    }
    return mask;
}

template <std::size_t n>
std::uint32_t keptBits(const Bit (&bits)[n], Maximise maximise) {
    std::uint32_t mask = 0;
    for (const Bit& b : bits) {
        mask |= keeps(b, maximise) ? b.bit : 0;
    }
    return mask;
}

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// The window's hints as the window manager reads them, if it has any.
std::optional<MotifHints> hintsOf(const QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    const xcb_atom_t hints = atom(connection, "_MOTIF_WM_HINTS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), hints, hints, 0,
                         5),
        nullptr);
    std::optional<MotifHints> read;
    if (reply != nullptr && reply->format == 32 && reply->type == hints &&
        xcb_get_property_value_length(reply) == sizeof(MotifHints)) {
        read.emplace();
        std::memcpy(&*read, xcb_get_property_value(reply), sizeof(MotifHints));
    }
    std::free(reply);
    return read;
}

}  // namespace

class MotifHintsTest : public QObject {
    Q_OBJECT

private slots:
    void fixedFrameMergesQtsHints_data();
    void fixedFrameMergesQtsHints();

    void windowsEndWithTheFixedFrameHints();
    void unreadableHintsCountAsEverythingOffered_data();
    void unreadableHintsCountAsEverythingOffered();
    void refusedRequestsLeaveTheWindowUsable();

private:
    // A main window of fixed frame on X11, built but not shown yet; skips
    // the test on any other platform.
    std::unique_ptr<FormFixture> fixedWindow();
    // Shows the window and types into its first field.
    static bool takesInput(FormFixture& fixture);
};

void MotifHintsTest::fixedFrameMergesQtsHints_data() {
    QTest::addColumn<MotifHints>("qt");
    QTest::addColumn<Maximise>("maximise");
    QTest::addColumn<MotifHints>("want");

    const struct {
        const char* name;
        Maximise maximise;
    } windows[] = {{"main window", Maximise::Offered}, {"box", Maximise::Refused}};
    for (const auto& [window, maximise] : windows) {
        const std::uint32_t functions = keptBits(kFunctionBits, maximise);
        const std::uint32_t decorations = keptBits(kDecorationBits, maximise);
        const std::uint32_t everyFunction = everyBit(kFunctionBits);
        const std::uint32_t everyDecoration = everyBit(kDecorationBits);
        for (const Bit& b : kFunctionBits) {
            QTest::addRow("%s, function %s alone", window, b.name)
                << MotifHints{kBothGiven, b.bit, everyDecoration} << maximise
                << MotifHints{kBothGiven, keeps(b, maximise) ? b.bit : 0, decorations};
            QTest::addRow("%s, every function but %s", window, b.name)
                << MotifHints{kBothGiven, MotifHints::kAll | b.bit, everyDecoration} << maximise
                << MotifHints{kBothGiven, functions & ~b.bit, decorations};
        }
        for (const Bit& b : kDecorationBits) {
            QTest::addRow("%s, decoration %s alone", window, b.name)
                << MotifHints{kBothGiven, everyFunction, b.bit} << maximise
                << MotifHints{kBothGiven, functions, keeps(b, maximise) ? b.bit : 0};
            QTest::addRow("%s, every decoration but %s", window, b.name)
                << MotifHints{kBothGiven, everyFunction, MotifHints::kAll | b.bit} << maximise
                << MotifHints{kBothGiven, functions, decorations & ~b.bit};
        }
        QTest::addRow("%s, no hints from Qt", window)
            << MotifHints{} << maximise << MotifHints{kBothGiven, functions, decorations};
        QTest::addRow("%s, all of both masks", window)
            << MotifHints{kBothGiven, MotifHints::kAll, MotifHints::kAll} << maximise
            << MotifHints{kBothGiven, functions, decorations};
        // A mask that is not given counts as everything, whatever its field holds.
        QTest::addRow("%s, functions alone given", window)
            << MotifHints{MotifHints::kHasFunctions, MotifHints::kFunctionMove, 0x08} << maximise
            << MotifHints{kBothGiven, MotifHints::kFunctionMove, decorations};
        QTest::addRow("%s, decorations alone given", window)
            << MotifHints{MotifHints::kHasDecorations, 0x08, MotifHints::kDecorationTitle}
            << maximise << MotifHints{kBothGiven, functions, MotifHints::kDecorationTitle};
        // Input mode (flag 4) and status (flag 8) are Qt's business.
        QTest::addRow("%s, input mode and status kept", window)
            << MotifHints{kBothGiven | 0x4 | 0x8, everyFunction, everyDecoration, 2, 1} << maximise
            << MotifHints{kBothGiven | 0x4 | 0x8, functions, decorations, 2, 1};
    }
    // What Qt 6.4 sets for the two kinds of window.
    QTest::newRow("main window, as Qt sets it")
        << MotifHints{3, 0x3e, 0x7e} << Maximise::Offered << MotifHints{3, 0x3c, 0x7a};
    QTest::newRow("box, as Qt sets it")
        << MotifHints{3, 0x26, 0x1e} << Maximise::Refused << MotifHints{3, 0x24, 0x1a};
}

void MotifHintsTest::fixedFrameMergesQtsHints() {
    QFETCH(MotifHints, qt);
    QFETCH(Maximise, maximise);
    QFETCH(MotifHints, want);
    QCOMPARE(fixedFrameHints(qt, maximise), want);
}

std::unique_ptr<FormFixture> MotifHintsTest::fixedWindow() {
    if (x11Connection() == nullptr) {
        return nullptr;
    }
    auto fixture = std::make_unique<FormFixture>();
    FixedFrame::keep(*fixture->form, Maximise::Offered);
    return fixture;
}

bool MotifHintsTest::takesInput(FormFixture& fixture) {
    if (!fixture.show()) {
        return false;
    }
    // The focus starts in the hours field, its text selected.
    fixture.type(QStringLiteral("12"));
    return fixture.form->EdtStdProg->text() == QLatin1String("12");
}

void MotifHintsTest::windowsEndWithTheFixedFrameHints() {
    const std::unique_ptr<FormFixture> fixture = fixedWindow();
    if (!fixture) {
        QSKIP("needs the xcb platform");
    }
    QVERIFY(fixture->show());
    QCOMPARE(hintsOf(*fixture->form), std::optional(MotifHints{3, 0x3c, 0x7a}));

    std::optional<MotifHints> box;
    fixture->boxes.whileOpen = [&box](QMessageBox& shown) { box = hintsOf(shown); };
    fixture->form->BitBtnInformationClick();
    fixture->settle();
    QCOMPARE(fixture->boxes.seen.size(), 1);
    QCOMPARE(box, std::optional(MotifHints{3, 0x24, 0x1a}));
}

void MotifHintsTest::unreadableHintsCountAsEverythingOffered_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("ofItsType");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<MotifHints>("want");

    const auto fields = [](std::vector<std::uint32_t> values) {
        return QByteArray(reinterpret_cast<const char*>(values.data()),
                          static_cast<qsizetype>(values.size() * sizeof(std::uint32_t)));
    };
    const MotifHints everything{3, 0x3c, 0x7a};
    QTest::newRow("none") << 0 << true << QByteArray() << everything;
    QTest::newRow("bytes, not 32-bit fields") << 8 << true << QByteArray("garbage") << everything;
    QTest::newRow("16-bit fields") << 16 << true << QByteArray("\x03\x00\x04\x00", 4) << everything;
    QTest::newRow("another type") << 32 << false << fields({3, 0x04, 0x08, 0, 0}) << everything;
    // What there is is read; the fields missing count as not given.
    QTest::newRow("two fields only")
        << 32 << true << fields({1, 0x04}) << MotifHints{3, 0x04, 0x7a};
    QTest::newRow("more than five fields")
        << 32 << true << fields({3, 0x24, 0x08, 0, 0, 0x99}) << MotifHints{3, 0x24, 0x08};
}

void MotifHintsTest::unreadableHintsCountAsEverythingOffered() {
    QFETCH(int, format);
    QFETCH(bool, ofItsType);
    QFETCH(QByteArray, value);
    QFETCH(MotifHints, want);
    const std::unique_ptr<FormFixture> fixture = fixedWindow();
    if (!fixture) {
        QSKIP("needs the xcb platform");
    }
    // In place of the hints Qt set as it made the native window.
    xcb_connection_t* connection = x11Connection();
    const auto window = static_cast<xcb_window_t>(fixture->form->winId());
    const xcb_atom_t hints = atom(connection, "_MOTIF_WM_HINTS");
    if (format == 0) {
        xcb_delete_property(connection, window, hints);
    } else {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, hints,
                            ofItsType ? hints : xcb_atom_t{XCB_ATOM_CARDINAL}, format,
                            value.size() * 8 / format, value.constData());
    }
    xcb_flush(connection);

    QVERIFY(takesInput(*fixture));
    QCOMPARE(hintsOf(*fixture->form), std::optional(want));
}

void MotifHintsTest::refusedRequestsLeaveTheWindowUsable() {
    const std::unique_ptr<FormFixture> fixture = fixedWindow();
    if (!fixture) {
        QSKIP("needs the xcb platform");
    }
    // A window that does not exist: X refuses the read and the write alike.
    // The read's error comes with its reply; Qt reports the write's.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.xcb.debug=true"));
    QTest::ignoreMessage(
        QtDebugMsg,
        QRegularExpression(QStringLiteral("XCB error: 3 \\(BadWindow\\).*\\(ChangeProperty\\)")));
    xcb_connection_t* connection = x11Connection();
    restrictMotifHints(connection, xcb_generate_id(connection), Maximise::Offered);
    const bool usable = takesInput(*fixture);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(usable);
    QCOMPARE(hintsOf(*fixture->form), std::optional(MotifHints{3, 0x3c, 0x7a}));
}

QUINDELO_UI_TEST_MAIN(MotifHintsTest)
#include "motifhints_test.moc"
