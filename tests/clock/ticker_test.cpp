#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakeface.h"

namespace quindelo {
namespace {

using testing::Board;
using testing::ShownMessage;

// The sum of a row's lit weights names its lit LEDs exactly, since each value
// has one binary form.
TEST(Ticker, ShowsOneReadingInFieldsAndRows) {
    const struct {
        TimeOfDay time;
        const char* hours;
        const char* minutes;
        const char* seconds;
        int hoursRow;
        int minutesRow;
        int secondsRow;
    } kCases[] = {
        {{0, 0, 0, 0}, "00", "00", "00", 0, 0, 0},
        {{23, 59, 59, 999},
         "23",
         "59",
         "59",
         16 + 4 + 2 + 1,
         32 + 16 + 8 + 2 + 1,
         32 + 16 + 8 + 2 + 1},
        {{12, 34, 56, 500}, "12", "34", "56", 8 + 4, 32 + 2, 32 + 16 + 8},
        {{9, 5, 7, 0}, "09", "05", "07", 8 + 1, 4 + 1, 4 + 2 + 1},
        {{10, 10, 10, 0}, "10", "10", "10", 8 + 2, 8 + 2, 8 + 2},
        {{0, 0, 1, 0}, "00", "00", "01", 0, 0, 1},
    };
    for (const auto& c : kCases) {
        Board board;
        board.clock.time = c.time;
        board.events.TmrZeitgeberTimer();
        EXPECT_EQ(board.clock.reads, 1);
        EXPECT_EQ(board.face.text("EdtStdAkt"), c.hours);
        EXPECT_EQ(board.face.text("EdtMinAkt"), c.minutes);
        EXPECT_EQ(board.face.text("EdtSekAkt"), c.seconds);
        EXPECT_EQ(board.face.row("Std", "Akt"), c.hoursRow) << c.hours;
        EXPECT_EQ(board.face.row("Min", "Akt"), c.minutesRow) << c.minutes;
        EXPECT_EQ(board.face.row("Sek", "Akt"), c.secondsRow) << c.seconds;
        EXPECT_TRUE(board.face.messages.empty());
    }
}

TEST(Ticker, WritesAllThreeFieldsBeforeAnyLed) {
    Board board;
    board.clock.time = {23, 59, 59, 0};
    board.events.TmrZeitgeberTimer();
    const std::vector<std::string> want = {
        "EdtStdAkt=23",    "EdtMinAkt=59",   "EdtSekAkt=59",

        "ShpStd32Akt:off", "ShpStd16Akt:on", "ShpStd8Akt:off",
        "ShpStd4Akt:on",   "ShpStd2Akt:on",  "ShpStd1Akt:on",

        "ShpMin32Akt:on",  "ShpMin16Akt:on", "ShpMin8Akt:on",
        "ShpMin4Akt:off",  "ShpMin2Akt:on",  "ShpMin1Akt:on",

        "ShpSek32Akt:on",  "ShpSek16Akt:on", "ShpSek8Akt:on",
        "ShpSek4Akt:off",  "ShpSek2Akt:on",  "ShpSek1Akt:on",
    };
    EXPECT_EQ(board.face.log, want);
}

TEST(Ticker, AtMidnightWritesOnlyTheEighteenLeds) {
    Board board;
    board.events.TmrZeitgeberTimer();  // the fields read "00" already
    ASSERT_EQ(board.face.log.size(), 18u);
    for (const std::string& entry : board.face.log) {
        EXPECT_EQ(entry.substr(0, 3), "Shp") << entry;
        EXPECT_NE(entry.find("Akt:off"), std::string::npos) << entry;
    }
}

TEST(Ticker, ReadsTheClockOncePerTick) {
    Board board;
    for (int tick = 1; tick <= 3; ++tick) {
        board.clock.time.seconds = tick;
        board.events.TmrZeitgeberTimer();
        EXPECT_EQ(board.clock.reads, tick);
    }
}

TEST(Ticker, HoursLedOfWeightThirtyTwoNeverLights) {
    Board board;
    for (int hour = 0; hour < 24; ++hour) {
        board.clock.time = {hour, 59, 59, 0};
        board.events.TmrZeitgeberTimer();
        EXPECT_EQ(board.face.fill("ShpStd32Akt"), 0x000000u) << hour;
        EXPECT_EQ(board.face.row("Std", "Akt"), hour);
    }
}

// A change of the clock, back or forward, shows at the next tick, and the tick
// after that waits for the next boundary of the changed clock: neither the
// size of a jump back nor of one forward stretches or bunches the ticks.
TEST(Ticker, ClockChangeShowsAtTheNextTick) {
    const struct {
        TimeOfDay before;
        TimeOfDay after;
        const char* hours;
        const char* minutes;
        const char* seconds;
        int hoursRow;
        int minutesRow;
        int secondsRow;
        int nextDelay;
    } kCases[] = {
        // Backwards.
        {{23, 59, 59, 2}, {8, 15, 0, 0}, "08", "15", "00", 8, 8 + 4 + 2 + 1, 0, 1000},
        {{12, 30, 45, 2},
         {12, 30, 44, 600},
         "12",
         "30",
         "44",
         8 + 4,
         16 + 8 + 4 + 2,
         32 + 8 + 4,
         402},
        // Forwards, past midnight.
        {{23, 59, 59, 2}, {0, 0, 0, 0}, "00", "00", "00", 0, 0, 0, 1000},
        // Forwards by hours, as after a suspend, mid-second.
        {{9, 0, 0, 2}, {17, 42, 13, 871}, "17", "42", "13", 16 + 1, 32 + 8 + 2, 8 + 4 + 1, 131},
    };
    for (const auto& c : kCases) {
        Board board;
        board.clock.time = c.before;
        EXPECT_EQ(board.events.TmrZeitgeberTimer(), 1000);
        board.clock.time = c.after;
        EXPECT_EQ(board.events.TmrZeitgeberTimer(), c.nextDelay) << c.hours << c.minutes;
        EXPECT_EQ(board.face.text("EdtStdAkt"), c.hours);
        EXPECT_EQ(board.face.text("EdtMinAkt"), c.minutes);
        EXPECT_EQ(board.face.text("EdtSekAkt"), c.seconds);
        EXPECT_EQ(board.face.row("Std", "Akt"), c.hoursRow);
        EXPECT_EQ(board.face.row("Min", "Akt"), c.minutesRow);
        EXPECT_EQ(board.face.row("Sek", "Akt"), c.secondsRow);
    }
}

TEST(Ticker, NeverTouchesTheProgrammablePanel) {
    const struct {
        const char* hours;
        const char* minutes;
        const char* seconds;
    } kCases[] = {
        {"00", "00", "00"},
        {"13", "$A", "7"},
        {"24", "59", "q"},  // seconds in the failed-parse state
    };
    for (const auto& c : kCases) {
        Board board;
        board.face.setText("EdtStdProg", "42");
        board.face.setText("EdtSekProg", "12");
        board.face.setText("EdtStdProg", c.hours);
        board.face.setText("EdtMinProg", c.minutes);
        board.face.setText("EdtSekProg", c.seconds);
        const int hoursRow = board.face.row("Std", "Prog");
        const int minutesRow = board.face.row("Min", "Prog");
        const int secondsRow = board.face.row("Sek", "Prog");
        const int changes = board.changeEvents;
        const auto messages = board.face.messages;
        board.face.log.clear();

        for (const TimeOfDay time :
             {TimeOfDay{23, 59, 59, 0}, TimeOfDay{0, 0, 0, 0}, TimeOfDay{12, 34, 56, 0}}) {
            board.clock.time = time;
            board.events.TmrZeitgeberTimer();
        }
        for (const std::string& entry : board.face.log) {
            EXPECT_EQ(entry.find("Prog"), std::string::npos) << entry;
        }
        EXPECT_EQ(board.changeEvents, changes);
        EXPECT_EQ(board.face.messages, messages);
        EXPECT_EQ(board.face.text("EdtStdProg"), c.hours);
        EXPECT_EQ(board.face.text("EdtMinProg"), c.minutes);
        EXPECT_EQ(board.face.text("EdtSekProg"), c.seconds);
        EXPECT_EQ(board.face.row("Std", "Prog"), hoursRow);
        EXPECT_EQ(board.face.row("Min", "Prog"), minutesRow);
        EXPECT_EQ(board.face.row("Sek", "Prog"), secondsRow);
    }
}

// The first tick is armed from a reading of its own, before any tick, and that
// reading is shown nowhere.
TEST(Ticker, FirstTickIsArmedJustPastTheNextSecondBoundary) {
    const struct {
        int milliseconds;
        int delay;
    } kCases[] = {
        {0, 1000}, {1, 1000}, {500, 502}, {871, 131}, {999, 3},
    };
    for (const auto& c : kCases) {
        Board board;
        board.clock.time = {17, 42, 13, c.milliseconds};
        EXPECT_EQ(board.events.firstTickDelay(), c.delay) << c.milliseconds;
        EXPECT_EQ(board.clock.reads, 1);
        EXPECT_TRUE(board.face.log.empty()) << c.milliseconds;
        EXPECT_EQ(board.face.text("EdtSekAkt"), "00");
    }
}

// A clock that cannot be read when the first tick is armed still gives that
// tick, one interval later, and the tick is what reports the failure.
TEST(Ticker, ClockFailingAtTheFirstReadingStillGivesAOneSecondFirstTick) {
    Board board;
    board.clock.failure = "Uhr steht";
    EXPECT_EQ(board.events.firstTickDelay(), 1000);
    EXPECT_EQ(board.clock.reads, 1);
    EXPECT_TRUE(board.face.messages.empty());
    EXPECT_TRUE(board.face.log.empty());

    EXPECT_EQ(board.events.TmrZeitgeberTimer(), 1000);
    const std::vector<ShownMessage> want = {{MessageKind::Error, Board::kTitle, "Uhr steht."}};
    EXPECT_EQ(board.face.messages, want);

    board.clock.failure.clear();
    board.clock.time = {8, 0, 1, 250};
    EXPECT_EQ(board.events.TmrZeitgeberTimer(), 752);
    EXPECT_EQ(board.face.text("EdtSekAkt"), "01");
}

}  // namespace
}  // namespace quindelo
