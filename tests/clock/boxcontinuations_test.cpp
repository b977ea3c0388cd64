// Boxes that open without waiting: what follows a box runs only once it is
// closed, in the order a box that waited would have given, with the face
// looked at while the boxes are still open.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "clock/boxcontinuations.h"
#include "fakeface.h"
#include "messages.h"

namespace quindelo {
namespace {

using testing::Board;
using testing::FakeFace;
using testing::notAnIntegerBox;
using testing::ShownMessage;

const ShownMessage kHoursBox = {MessageKind::Error, "Fehler", testing::kHoursOutOfRange};
const ShownMessage kMinutesBox = {MessageKind::Error, "Fehler", testing::kMinutesOutOfRange};

// Steps that write what they did into one list, some of them opening a box.
struct Recorder {
    Recorder() { face.closing = FakeFace::Closing::OnDemand; }

    BoxContinuations::Step note(std::string what) {
        return [this, what] { done.push_back(what); };
    }
    BoxContinuations::Step box(std::string what, BoxContinuations::Step then = {}) {
        return [this, what, then] {
            done.push_back(what);
            boxes.show(MessageKind::Information, "Informationen", what, then);
        };
    }

    FakeFace face;
    std::vector<std::string> done;
    std::vector<std::string> reported;
    BoxContinuations boxes{face, [this](const BoxContinuations::Step& step) {
                               try {
                                   step();
                               } catch (const std::exception& error) {
                                   reported.push_back(error.what());
                               }
                           }};
};

using Done = std::vector<std::string>;

TEST(BoxContinuations, StepsAfterABoxWaitForItsCloseAndItsOwnContinuation) {
    Recorder r;
    r.boxes.inTurn({r.note("a"), r.box("box", r.note("after box")), r.note("b"), r.note("c")});
    EXPECT_EQ(r.done, (Done{"a", "box"}));
    EXPECT_EQ(r.boxes.openBoxes(), 1u);

    ASSERT_TRUE(r.face.closeBox());
    EXPECT_EQ(r.done, (Done{"a", "box", "after box", "b", "c"}));
    EXPECT_EQ(r.boxes.openBoxes(), 0u);
}

TEST(BoxContinuations, NestedStepsResumeInnermostFirst) {
    Recorder r;
    const auto inner = [&r] { r.boxes.inTurn({r.box("inner box"), r.note("inner 2")}); };
    r.boxes.inTurn({r.note("outer 1"), inner, r.note("outer 3")});
    EXPECT_EQ(r.done, (Done{"outer 1", "inner box"}));
    ASSERT_TRUE(r.face.closeBox());
    EXPECT_EQ(r.done, (Done{"outer 1", "inner box", "inner 2", "outer 3"}));
}

TEST(BoxContinuations, ABoxThatFollowsABoxHoldsBackTheRestInTurn) {
    Recorder r;
    r.boxes.inTurn({r.box("first", r.box("second")), r.note("last")});
    ASSERT_TRUE(r.face.closeBox());
    EXPECT_EQ(r.done, (Done{"first", "second"}));
    ASSERT_TRUE(r.face.closeBox());
    EXPECT_EQ(r.done, (Done{"first", "second", "last"}));
}

// A box some other handler left open holds back nothing of a new one.
TEST(BoxContinuations, ABoxOpenedEarlierHoldsNothingBack) {
    Recorder r;
    r.boxes.show(MessageKind::Error, "Fehler", "earlier", r.note("after earlier"));
    r.boxes.inTurn({r.note("a"), r.note("b")});
    EXPECT_EQ(r.done, (Done{"a", "b"}));
    ASSERT_TRUE(r.face.closeBox());
    EXPECT_EQ(r.done, (Done{"a", "b", "after earlier"}));
}

// Each box runs its own continuation as it closes, whichever closes first.
TEST(BoxContinuations, BoxesClosedInEitherOrderRunTheirOwnContinuations) {
    for (const bool oldestFirst : {false, true}) {
        SCOPED_TRACE(oldestFirst ? "oldest first" : "newest first");
        Recorder r;
        r.boxes.inTurn({r.box("one", r.note("after one")), r.note("rest of one")});
        r.boxes.inTurn({r.box("two", r.note("after two")), r.note("rest of two")});
        ASSERT_TRUE(r.face.closeBox(oldestFirst));
        ASSERT_TRUE(r.face.closeBox());
        EXPECT_FALSE(r.face.closeBox());
        const Done oneThenTwo = {"one",         "two",       "after one",
                                 "rest of one", "after two", "rest of two"};
        const Done twoThenOne = {"one",         "two",       "after two",
                                 "rest of two", "after one", "rest of one"};
        EXPECT_EQ(r.done, oldestFirst ? oneThenTwo : twoThenOne);
    }
}

// An error after a box ends that handler's steps, as it would have ended the
// handler, and is reported; the handler around it carries on.
TEST(BoxContinuations, AnErrorAfterABoxEndsOnlyItsOwnHandler) {
    Recorder r;
    r.boxes.inTurn({
        [&r] {
            r.boxes.inTurn({r.box("box"), [] { throw std::runtime_error("inner failed"); },
                            r.note("inner after the error")});
        },
        r.note("outer after"),
    });
    ASSERT_TRUE(r.face.closeBox());
    EXPECT_EQ(r.done, (Done{"box", "outer after"}));
    EXPECT_EQ(r.reported, (Done{"inner failed"}));
}

TEST(BoxContinuations, ABoxThatCannotOpenHoldsNothingBack) {
    class FailingBoxes : public MessageBoxes {
    public:
        void showMessage(MessageKind, std::string_view, std::string_view,
                         std::function<void()>) override {
            throw std::runtime_error("no box");
        }
    };
    FailingBoxes failing;
    BoxContinuations boxes(failing, [](const BoxContinuations::Step& step) { step(); });
    EXPECT_THROW(boxes.show(MessageKind::Error, "Fehler", "x"), std::runtime_error);
    EXPECT_EQ(boxes.openBoxes(), 0u);
    std::vector<int> done;
    boxes.inTurn({[&] { done.push_back(1); }, [&] { done.push_back(2); }});
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

// The board while its boxes are open: the refused value in its field, the
// other fields not yet rewritten, the clock going on; all of it settled only
// when the user closes the box.
class OpenBoxBoard : public ::testing::Test {
protected:
    OpenBoxBoard() { board.face.closing = FakeFace::Closing::OnDemand; }
    std::vector<std::string> prog() const {
        return {board.face.text("EdtStdProg"), board.face.text("EdtMinProg"),
                board.face.text("EdtSekProg")};
    }
    std::vector<int> rows() const {
        return {board.face.row("Std", "Prog"), board.face.row("Min", "Prog"),
                board.face.row("Sek", "Prog")};
    }
    Board board;
};

TEST_F(OpenBoxBoard, ARefusedValueStaysUntilTheBoxIsClosed) {
    board.face.setText("EdtStdProg", "7");
    board.face.setText("EdtStdProg", "75");
    EXPECT_EQ(board.face.messages, std::vector<ShownMessage>{kHoursBox});
    EXPECT_EQ(board.face.openBoxes(), 1u);
    EXPECT_EQ(board.face.text("EdtStdProg"), "75");
    EXPECT_EQ(board.face.row("Std", "Prog"), 7);

    board.clock.time = {8, 9, 10, 0};
    board.events.TmrZeitgeberTimer();
    EXPECT_EQ(board.face.text("EdtSekAkt"), "10");
    EXPECT_EQ(board.face.text("EdtStdProg"), "75");

    ASSERT_TRUE(board.face.closeBox());
    EXPECT_EQ(board.face.text("EdtStdProg"), "00");
    EXPECT_EQ(board.face.row("Std", "Prog"), 0);
    EXPECT_EQ(board.face.openBoxes(), 0u);
}

// An LED click that refuses its hours rewrites the minutes and seconds only
// once the hours box is closed.
TEST_F(OpenBoxBoard, AClickHoldsBackTheFieldsAfterTheRefusedOne) {
    board.face.setText("EdtStdProg", "24");
    board.face.setText("EdtMinProg", "+7");
    board.face.setText("EdtSekProg", "$A");
    board.events.ShapeMouseDown("ShpStd1Prog");
    EXPECT_EQ(board.face.messages, std::vector<ShownMessage>{kHoursBox});
    EXPECT_EQ(prog(), (std::vector<std::string>{"25", "+7", "$A"}));

    ASSERT_TRUE(board.face.closeBox());
    EXPECT_EQ(prog(), (std::vector<std::string>{"00", "07", "10"}));
    EXPECT_EQ(rows(), (std::vector<int>{0, 7, 10}));
}

// A second message while the first box is open (a screen reader's insert
// does not wait for the box): the newer box is answered first, each field
// set back as its own box closes.
TEST_F(OpenBoxBoard, ASecondBoxOverTheFirstSettlesFirst) {
    board.face.setText("EdtStdProg", "75");
    board.face.setText("EdtMinProg", "6q");
    board.face.setText("EdtSekProg", "61");
    const std::vector<ShownMessage> shown = {
        kHoursBox,
        notAnIntegerBox("6q"),
        {MessageKind::Error, "Fehler", testing::kSecondsOutOfRange}};
    EXPECT_EQ(board.face.messages, shown);
    EXPECT_EQ(board.face.openBoxes(), 3u);

    ASSERT_TRUE(board.face.closeBox());
    EXPECT_EQ(prog(), (std::vector<std::string>{"75", "6q", "00"}));
    ASSERT_TRUE(board.face.closeBox());
    EXPECT_EQ(prog(), (std::vector<std::string>{"75", "6q", "00"}));
    ASSERT_TRUE(board.face.closeBox());
    EXPECT_EQ(prog(), (std::vector<std::string>{"00", "6q", "00"}));
    EXPECT_EQ(rows(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(board.face.messages, shown);
}

// Nothing a click on an LED writes waits when no box opens.
TEST_F(OpenBoxBoard, WithoutABoxNothingWaits) {
    board.events.ShapeMouseDown("ShpMin32Prog");
    board.events.BitBtnAbbrechenClick();
    board.events.ShapeMouseDown("ShpSek1Prog");
    EXPECT_EQ(prog(), (std::vector<std::string>{"00", "00", "01"}));
    EXPECT_EQ(board.face.openBoxes(), 0u);
    EXPECT_TRUE(board.face.messages.empty());
}

TEST_F(OpenBoxBoard, ClosingAtOnceGivesWhatAWaitingBoxGave) {
    Board atOnce;
    for (Board* b : {&board, &atOnce}) {
        b->face.setText("EdtMinProg", "56");
        b->events.ShapeMouseDown("ShpMin4Prog");
    }
    ASSERT_TRUE(board.face.closeBox());
    for (Board* b : {&board, &atOnce}) {
        b->events.ShapeMouseDown("ShpSek2Prog");
    }
    EXPECT_EQ(board.face.log, atOnce.face.log);
    EXPECT_EQ(board.face.text("EdtSekProg"), "02");
    EXPECT_EQ(board.face.messages, std::vector<ShownMessage>{kMinutesBox});
}

}  // namespace
}  // namespace quindelo
