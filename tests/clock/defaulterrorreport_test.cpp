#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clock/boxcontinuations.h"
#include "clock/defaulterrorreport.h"
#include "clock/messageboxes.h"
#include "clock/programmablepanel.h"
#include "fakeface.h"

namespace quindelo {
namespace {

using testing::Board;
using testing::FakeFace;
using testing::notAnInteger;
using testing::notAnIntegerBox;
using testing::ShownMessage;

// For a report outside a board: nothing follows its boxes.
void runStep(const BoxContinuations::Step& step) {
    step();
}

TEST(DefaultErrorReport, AppendsFullStopOnlyAfterBytesThatSortAfterIt) {
    const struct {
        std::string_view message;
        std::string_view shown;
    } kCases[] = {
        {"'-' ist kein gültiger Integerwert", "'-' ist kein gültiger Integerwert."},
        {"Fehler", "Fehler."},
        {"Wert 5", "Wert 5."},
        {"Wert 0", "Wert 0."},
        {"a/", "a/."},   // "/" is 0x2F, one after "."
        {"a.", "a."},    // "." itself does not sort after "."
        {"a-", "a-"},    // 0x2D
        {"a!", "a!"},    // 0x21
        {"a?", "a?."},   // 0x3F
        {"a ", "a "},    // 0x20
        {"a)", "a)"},    // 0x29
        {"a\r", "a\r"},  // 0x0D
        {"a~", "a~."},   // 0x7E
        {"a\x7F", "a\x7F."},
        // Non-ASCII last bytes sort after "." as bytes.
        {"Größe ä", "Größe ä."},  // UTF-8, last byte 0xA4
        {"Gr\xF6\xDF", "Gr\xF6\xDF."},
        {"\x80", "\x80."},
        {"\xFF", "\xFF."},
        {"", ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(DefaultErrorReport::reportText(c.message), c.shown) << c.message;
    }
}

TEST(DefaultErrorReport, ShowsErrorBoxCaptionedWithApplicationTitle) {
    const struct {
        std::string title;
        std::string message;
        ShownMessage want;
    } kCases[] = {
        {"Quindelo",
         "'q' ist kein gültiger Integerwert",
         {MessageKind::Error, "Quindelo", "'q' ist kein gültiger Integerwert."}},
        {"Abc", "Etwas ging schief.", {MessageKind::Error, "Abc", "Etwas ging schief."}},
        {"Quindelo", "a-", {MessageKind::Error, "Quindelo", "a-"}},
    };
    for (const auto& c : kCases) {
        FakeFace boxes;
        BoxContinuations continuations(boxes, runStep);
        DefaultErrorReport report(continuations, c.title);
        report.guard([&] { throw std::runtime_error(c.message); });
        EXPECT_EQ(boxes.messages, std::vector<ShownMessage>{c.want});
    }
}

// A pasted text may hold NUL bytes; the box shows every byte of it and the
// sentence after it.
TEST(DefaultErrorReport, ConversionMessageKeepsTextWithNulBytes) {
    using namespace std::string_view_literals;
    const std::string_view kTexts[] = {"1\0"sv, "\0"sv,
                                       "\0"
                                       "2"sv,
                                       "a\0\0b"sv};
    for (const std::string_view text : kTexts) {
        Board board;
        board.face.setText("EdtSekProg", text);
        const std::vector<ShownMessage> want = {notAnIntegerBox(text)};
        EXPECT_EQ(board.face.messages, want) << text.size() << " bytes";
        EXPECT_EQ(board.face.text("EdtSekProg"), text);
    }
}

TEST(DefaultErrorReport, GuardShowsNothingWhenHandlerReturns) {
    FakeFace boxes;
    BoxContinuations continuations(boxes, runStep);
    DefaultErrorReport report(continuations, "Quindelo");
    int runs = 0;
    report.guard([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(boxes.messages.empty());
}

TEST(DefaultErrorReport, ReportsAnErrorOfAnyType) {
    FakeFace boxes;
    BoxContinuations continuations(boxes, runStep);
    DefaultErrorReport report(continuations, "Quindelo");
    report.guard([] { throw 42; });
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes.messages[0].caption, "Quindelo");
}

TEST(DefaultErrorReport, ABoxThatFailsStopsNothing) {
    class FailingBoxes : public MessageBoxes {
    public:
        void showMessage(MessageKind, std::string_view, std::string_view,
                         std::function<void()>) override {
            ++shown;
            throw std::runtime_error("no box");
        }
        int shown = 0;
    };
    FailingBoxes boxes;
    BoxContinuations continuations(boxes, runStep);
    DefaultErrorReport report(continuations, "Quindelo");
    report.guard([] { throw std::runtime_error("x"); });
    EXPECT_EQ(boxes.shown, 1);
}

// A change event that fails does not reach the code whose write raised it.
TEST(DefaultErrorReport, CodeThatCausedTheEventCarriesOn) {
    const struct {
        std::string_view field;
        std::string_view typed;
        std::string_view padded;  // what EditExit then writes
    } kCases[] = {
        {"EdtSekProg", "q", "0q"},
        {"EdtMinProg", "-", "0-"},
        {"EdtStdProg", "$", "0$"},
    };
    for (const auto& c : kCases) {
        Board board;
        board.face.setText(c.field, c.typed);  // returns normally
        board.face.setText("EdtMinProg" == c.field ? "EdtSekProg" : "EdtMinProg", "07");
        ProgrammablePanel panel(board.face, board.events.boxes());  // unguarded
        EXPECT_NO_THROW(panel.EditExit(c.field)) << c.field;
        EXPECT_EQ(board.face.text(c.field), c.padded);
        board.events.EditExit(c.field);  // nothing more to pad
        board.face.log.push_back("later");

        const std::vector<ShownMessage> want = {notAnIntegerBox(c.typed),
                                                notAnIntegerBox(c.padded)};
        EXPECT_EQ(board.face.messages, want) << c.field;
        ASSERT_GE(board.face.log.size(), 2u);
        EXPECT_EQ(board.face.log[board.face.log.size() - 2],
                  "box:Quindelo:" + notAnInteger(c.padded));
        EXPECT_EQ(board.face.log.back(), "later");
    }
}

// A handler's later writes still run after one of its writes failed inside.
TEST(DefaultErrorReport, LaterWritesOfTheSameHandlerStillRun) {
    Board board;
    DefaultErrorReport outer(board.events.boxes(), "Außen");
    outer.guard([&] {
        board.face.setText("EdtStdProg", "7q");
        board.face.setText("EdtMinProg", "42");
        board.face.setText("EdtSekProg", "5");
    });
    const std::vector<ShownMessage> want = {
        {MessageKind::Error, "Quindelo", "'7q' ist kein gültiger Integerwert."},
    };
    EXPECT_EQ(board.face.messages, want);
    EXPECT_EQ(board.face.text("EdtStdProg"), "7q");
    EXPECT_EQ(board.face.row("Std", "Prog"), 0);
    EXPECT_EQ(board.face.row("Min", "Prog"), 42);
    EXPECT_EQ(board.face.row("Sek", "Prog"), 5);
}

}  // namespace
}  // namespace quindelo
