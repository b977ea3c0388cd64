#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakeface.h"
#include "messages.h"

namespace quindelo {
namespace {

using testing::Board;
using testing::notAnIntegerBox;
using testing::ShownMessage;

const ShownMessage kHoursBox = {MessageKind::Error, "Fehler", testing::kHoursOutOfRange};
const ShownMessage kMinutesBox = {MessageKind::Error, "Fehler", testing::kMinutesOutOfRange};
const ShownMessage kSecondsBox = {MessageKind::Error, "Fehler", testing::kSecondsOutOfRange};

// The unit code of a digit field's name, "EdtMinProg" gives "Min".
std::string unitOf(const std::string& field) {
    return field.substr(3, 3);
}

// The six writes that darken a row, weight 32 first.
std::vector<std::string> darkRow(const std::string& unit) {
    std::vector<std::string> log;
    for (const char* weight : {"32", "16", "8", "4", "2", "1"}) {
        log.push_back("Shp" + unit + weight + "Prog:off");
    }
    return log;
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// One thing the user does, and what one programmable field and its LED row
// show afterwards.
enum class Act { Type, Exit, Click, Reset, Tick };
struct Step {
    Act act;
    std::string target;  // the field for Type and Exit, the LED for Click
    std::string text;    // for Type: the field's whole text after the keystroke or paste
    std::string field;   // the field looked at afterwards
    std::string want;    // its text
    int row;             // the sum of the lit weights of its row
    std::vector<ShownMessage> boxes = {};  // the boxes shown during the step, in order
};

Step type(std::string field, std::string text, std::string want, int row,
          std::vector<ShownMessage> boxes = {}) {
    return {Act::Type, field, text, field, want, row, boxes};
}
Step leave(std::string field, std::string want, int row, std::vector<ShownMessage> boxes = {}) {
    return {Act::Exit, field, "", field, want, row, boxes};
}
Step click(std::string led, std::string field, std::string want, int row,
           std::vector<ShownMessage> boxes = {}) {
    return {Act::Click, led, "", field, want, row, boxes};
}
Step reset(std::string field, std::string want, int row) {
    return {Act::Reset, "", "", field, want, row};
}
Step tick(std::string field, std::string want, int row) {
    return {Act::Tick, "", "", field, want, row};
}

void perform(Board& board, const Step& step) {
    switch (step.act) {
        case Act::Type:
            // The user's edit changes the text, which raises EditChange.
            board.face.setText(step.target, step.text);
            break;
        case Act::Exit:
            board.events.EditExit(step.target);
            break;
        case Act::Click:
            board.events.ShapeMouseDown(step.target);
            break;
        case Act::Reset:
            board.events.BitBtnAbbrechenClick();
            break;
        case Act::Tick:
            board.clock.time = {12, 34, 56, 0};
            board.events.TmrZeitgeberTimer();
            break;
    }
}

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

void play(const Scenario& scenario) {
    SCOPED_TRACE(scenario.name);
    Board board;
    int number = 0;
    for (const Step& step : scenario.steps) {
        SCOPED_TRACE("step " + std::to_string(++number) + " " + step.target + " '" + step.text +
                     "'");
        board.face.messages.clear();
        const std::size_t logged = board.face.log.size();
        perform(board, step);
        EXPECT_EQ(board.face.text(step.field), step.want);
        EXPECT_EQ(board.face.row(unitOf(step.field), "Prog"), step.row);
        EXPECT_EQ(board.face.messages, step.boxes);
        if (step.act != Act::Tick) {
            // Programmable events never touch the system-time panel.
            for (std::size_t i = logged; i < board.face.log.size(); ++i) {
                EXPECT_EQ(board.face.log[i].find("Akt"), std::string::npos) << board.face.log[i];
            }
        }
    }
}

TEST(ProgrammablePanel, TypingAndPastingSequences) {
    const Scenario kCases[] = {
        {"typing 2 then 4 over the selected hours",
         {
             type("EdtStdProg", "13", "13", 8 + 4 + 1),
             type("EdtStdProg", "2", "2", 2),
             type("EdtStdProg", "24", "24", 16 + 8),
         }},
        {"typing 7 then 5 into the emptied hours field",
         {
             type("EdtStdProg", "13", "13", 8 + 4 + 1),
             type("EdtStdProg", "", "", 0),
             type("EdtStdProg", "7", "7", 4 + 2 + 1),
             type("EdtStdProg", "75", "00", 0, {kHoursBox}),
         }},
        {"typing - then 5 into the emptied minutes field",
         {
             type("EdtMinProg", "", "", 0),
             type("EdtMinProg", "-", "-", 0, {notAnIntegerBox("-")}),
             type("EdtMinProg", "-5", "00", 0, {kMinutesBox}),
         }},
        {"pasting -0",
         {
             type("EdtMinProg", "37", "37", 32 + 4 + 1),
             type("EdtMinProg", "-0", "-0", 0),
         }},
        {"pasting $A into the seconds",
         {
             type("EdtSekProg", "$A", "$A", 8 + 2),
         }},
        {"typing $A into the emptied seconds field",
         {
             type("EdtSekProg", "", "", 0),
             type("EdtSekProg", "$", "$", 0, {notAnIntegerBox("$")}),
             type("EdtSekProg", "$A", "$A", 8 + 2),
         }},
        {"deleting both characters, then leaving",
         {
             type("EdtSekProg", "42", "42", 32 + 8 + 2),
             type("EdtSekProg", "4", "4", 4),
             type("EdtSekProg", "", "", 0),
             leave("EdtSekProg", "00", 0),
         }},
        {"typing only 7, then leaving",
         {
             type("EdtStdProg", "7", "7", 4 + 2 + 1),
             leave("EdtStdProg", "07", 4 + 2 + 1),
             leave("EdtStdProg", "07", 4 + 2 + 1),
         }},
        {"a one-character text that does not parse fails twice",
         {
             type("EdtSekProg", "12", "12", 8 + 4),
             type("EdtSekProg", "a", "a", 8 + 4, {notAnIntegerBox("a")}),
             leave("EdtSekProg", "0a", 8 + 4, {notAnIntegerBox("0a")}),
         }},
        {"a one-character non-ASCII text fails twice",
         {
             type("EdtMinProg", "ä", "ä", 0, {notAnIntegerBox("ä")}),
             leave("EdtMinProg", "0ä", 0, {notAnIntegerBox("0ä")}),
         }},
        {"a lone sign padded by leaving",
         {
             type("EdtStdProg", "+", "+", 0, {notAnIntegerBox("+")}),
             leave("EdtStdProg", "0+", 0, {notAnIntegerBox("0+")}),
         }},
        {"a space before a digit, then leaving",
         {
             type("EdtMinProg", " 5", " 5", 4 + 1),
             leave("EdtMinProg", " 5", 4 + 1),
         }},
        {"a space after a digit",
         {
             type("EdtMinProg", "5", "5", 4 + 1),
             type("EdtMinProg", "5 ", "5 ", 4 + 1, {notAnIntegerBox("5 ")}),
         }},
    };
    for (const auto& c : kCases) {
        play(c);
    }
}

TEST(ProgrammablePanel, ClickingSequences) {
    const Scenario kCases[] = {
        {"minutes LEDs 32, 16, 8, 4",
         {
             click("ShpMin32Prog", "EdtMinProg", "32", 32),
             click("ShpMin16Prog", "EdtMinProg", "48", 32 + 16),
             click("ShpMin8Prog", "EdtMinProg", "56", 32 + 16 + 8),
             click("ShpMin4Prog", "EdtMinProg", "00", 0, {kMinutesBox}),
         }},
        {"hours LEDs 16, 8, 1",
         {
             click("ShpStd16Prog", "EdtStdProg", "16", 16),
             click("ShpStd8Prog", "EdtStdProg", "24", 16 + 8),
             click("ShpStd1Prog", "EdtStdProg", "00", 0, {kHoursBox}),
         }},
        {"seconds LEDs 32, 16, 8, 4",
         {
             click("ShpSek32Prog", "EdtSekProg", "32", 32),
             click("ShpSek16Prog", "EdtSekProg", "48", 32 + 16),
             click("ShpSek8Prog", "EdtSekProg", "56", 32 + 16 + 8),
             click("ShpSek4Prog", "EdtSekProg", "00", 0, {kSecondsBox}),
         }},
        {"a double press",
         {
             type("EdtSekProg", "07", "07", 4 + 2 + 1),
             click("ShpSek8Prog", "EdtSekProg", "15", 8 + 4 + 2 + 1),
             click("ShpSek8Prog", "EdtSekProg", "07", 4 + 2 + 1),
         }},
        {"a click rewrites signed and hexadecimal text as two digits",
         {
             type("EdtMinProg", "$A", "$A", 8 + 2),
             type("EdtSekProg", " 7", " 7", 4 + 2 + 1),
             click("ShpStd1Prog", "EdtMinProg", "10", 8 + 2),
             type("EdtMinProg", "+9", "+9", 8 + 1),
             click("ShpStd1Prog", "EdtSekProg", "07", 4 + 2 + 1),
             type("EdtStdProg", "x3", "x3", 2 + 1),
             click("ShpSek1Prog", "EdtStdProg", "03", 2 + 1),
         }},
    };
    for (const auto& c : kCases) {
        play(c);
    }
}

TEST(ProgrammablePanel, FailedParseStateAndWhatEndsIt) {
    const Step kFail = type("EdtSekProg", "1x", "1x", 8 + 4, {notAnIntegerBox("1x")});
    const Scenario kCases[] = {
        {"ended by a successful change",
         {type("EdtSekProg", "12", "12", 8 + 4), kFail, type("EdtSekProg", "5", "5", 4 + 1)}},
        {"ended by emptying the field",
         {type("EdtSekProg", "12", "12", 8 + 4), kFail, type("EdtSekProg", "", "", 0)}},
        {"ended by a click on another row's LED",
         {type("EdtSekProg", "12", "12", 8 + 4), kFail,
          click("ShpStd1Prog", "EdtSekProg", "12", 8 + 4)}},
        {"ended by a click on its own row's LED",
         {type("EdtSekProg", "12", "12", 8 + 4), kFail,
          click("ShpSek1Prog", "EdtSekProg", "13", 8 + 4 + 1)}},
        {"ended by the reset",
         {type("EdtSekProg", "12", "12", 8 + 4), kFail, reset("EdtSekProg", "00", 0)}},
        {"not ended by another failed parse, leaving, a tick or the other fields",
         {
             type("EdtSekProg", "12", "12", 8 + 4),
             kFail,
             type("EdtSekProg", "1y", "1y", 8 + 4, {notAnIntegerBox("1y")}),
             leave("EdtSekProg", "1y", 8 + 4),
             tick("EdtSekProg", "1y", 8 + 4),
             type("EdtMinProg", "42", "42", 32 + 8 + 2),
             type("EdtStdProg", "24", "24", 16 + 8),
             leave("EdtStdProg", "24", 16 + 8),
             type("EdtSekProg", "1z", "1z", 8 + 4, {notAnIntegerBox("1z")}),
         }},
    };
    for (const auto& c : kCases) {
        play(c);
    }
}

TEST(ProgrammablePanel, ClickOnAnyLedRewritesFieldLeftByFailedParse) {
    const struct {
        const char* led;
        const char* want;
        int row;
    } kCases[] = {
        {"ShpStd16Prog", "12", 8 + 4},      {"ShpStd8Prog", "12", 8 + 4},
        {"ShpStd4Prog", "12", 8 + 4},       {"ShpStd2Prog", "12", 8 + 4},
        {"ShpStd1Prog", "12", 8 + 4},       {"ShpMin32Prog", "12", 8 + 4},
        {"ShpMin16Prog", "12", 8 + 4},      {"ShpMin8Prog", "12", 8 + 4},
        {"ShpMin4Prog", "12", 8 + 4},       {"ShpMin2Prog", "12", 8 + 4},
        {"ShpMin1Prog", "12", 8 + 4},       {"ShpSek32Prog", "44", 32 + 8 + 4},
        {"ShpSek16Prog", "28", 16 + 8 + 4}, {"ShpSek8Prog", "04", 4},
        {"ShpSek4Prog", "08", 8},           {"ShpSek2Prog", "14", 8 + 4 + 2},
        {"ShpSek1Prog", "13", 8 + 4 + 1},
    };
    for (const auto& c : kCases) {
        play({c.led,
              {type("EdtSekProg", "12", "12", 8 + 4),
               type("EdtSekProg", "q", "q", 8 + 4, {notAnIntegerBox("q")}),
               click(c.led, "EdtSekProg", c.want, c.row)}});
    }
}

TEST(ProgrammablePanel, RangeRulesReadTheValueAsUnsigned) {
    const struct {
        const char* field;
        const char* text;
        const char* want;
        int row;
        std::vector<ShownMessage> boxes;
    } kCases[] = {
        {"EdtStdProg", "0", "0", 0, {}},
        {"EdtStdProg", "23", "23", 16 + 4 + 2 + 1, {}},
        {"EdtStdProg", "24", "24", 16 + 8, {}},
        {"EdtStdProg", "25", "00", 0, {kHoursBox}},
        {"EdtStdProg", "31", "00", 0, {kHoursBox}},
        {"EdtStdProg", "99", "00", 0, {kHoursBox}},
        {"EdtStdProg", "-1", "00", 0, {kHoursBox}},
        {"EdtStdProg", "$18", "$18", 16 + 8, {}},  // the program's writes are not limited
        {"EdtStdProg", "$19", "00", 0, {kHoursBox}},
        {"EdtStdProg", "", "", 0, {}},
        {"EdtMinProg", "59", "59", 32 + 16 + 8 + 2 + 1, {}},
        {"EdtMinProg", "60", "00", 0, {kMinutesBox}},
        {"EdtMinProg", "-5", "00", 0, {kMinutesBox}},
        {"EdtMinProg", "-0", "-0", 0, {}},
        {"EdtMinProg", "0x3B", "0x3B", 32 + 16 + 8 + 2 + 1, {}},
        {"EdtMinProg", "-2147483648", "00", 0, {kMinutesBox}},
        {"EdtMinProg", "2147483647", "00", 0, {kMinutesBox}},
        {"EdtMinProg", "2147483648", "2147483648", 0, {notAnIntegerBox("2147483648")}},
        {"EdtSekProg", "59", "59", 32 + 16 + 8 + 2 + 1, {}},
        {"EdtSekProg", "60", "00", 0, {kSecondsBox}},
        {"EdtSekProg", "-9", "00", 0, {kSecondsBox}},
        {"EdtSekProg", "65536", "00", 0, {kSecondsBox}},  // low 16 bits would be 0
        {"EdtSekProg", "xF", "xF", 8 + 4 + 2 + 1, {}},
        {"EdtSekProg", "+9", "+9", 8 + 1, {}},
        {"EdtSekProg", " 7", " 7", 4 + 2 + 1, {}},
        {"EdtSekProg", "0x", "0x", 0, {notAnIntegerBox("0x")}},
        {"EdtSekProg", "x", "x", 0, {notAnIntegerBox("x")}},
        {"EdtSekProg", "\t5", "\t5", 0, {notAnIntegerBox("\t5")}},
    };
    for (const auto& c : kCases) {
        play({c.text, {type(c.field, c.text, c.want, c.row, c.boxes)}});
    }
}

TEST(ProgrammablePanel, RefusedValueShowsBoxThenResetsAndDarkensRowTwice) {
    const struct {
        const char* field;
        const char* unit;
        const char* text;
        const char* message;
    } kCases[] = {
        {"EdtStdProg", "Std", "30", testing::kHoursOutOfRange},
        {"EdtMinProg", "Min", "60", testing::kMinutesOutOfRange},
        {"EdtSekProg", "Sek", "-1", testing::kSecondsOutOfRange},
    };
    for (const auto& c : kCases) {
        Board board;
        board.face.setText(c.field, "13");
        board.face.log.clear();
        board.face.setText(c.field, c.text);
        const std::string field = c.field;
        // The reset runs EditChange again inside the write of "00"; then the
        // outer run darkens the row once more.
        EXPECT_EQ(
            board.face.log,
            concat({{field + "=" + c.text, "box:Fehler:" + std::string(c.message), field + "=00"},
                    darkRow(c.unit),
                    darkRow(c.unit)}));
        EXPECT_EQ(board.changeEvents, 3);
    }
}

TEST(ProgrammablePanel, MinusThenMinusFiveReportsThenRefusesThenResets) {
    Board board;
    board.face.setText("EdtMinProg", "");
    board.face.log.clear();
    board.face.setText("EdtMinProg", "-");
    board.face.setText("EdtMinProg", "-5");
    EXPECT_EQ(
        board.face.log,
        concat({{"EdtMinProg=-", "box:Quindelo:" + testing::notAnInteger("-"), "EdtMinProg=-5",
                 "box:Fehler:" + std::string(testing::kMinutesOutOfRange), "EdtMinProg=00"},
                darkRow("Min"),
                darkRow("Min")}));
    const std::vector<ShownMessage> want = {notAnIntegerBox("-"), kMinutesBox};
    EXPECT_EQ(board.face.messages, want);
}

TEST(ProgrammablePanel, DoublePressLeavesEverythingAsItWas) {
    for (const char* led : {"ShpStd16Prog", "ShpStd8Prog", "ShpStd1Prog", "ShpMin32Prog",
                            "ShpMin2Prog", "ShpSek32Prog", "ShpSek4Prog", "ShpSek1Prog"}) {
        Board board;
        board.face.setText("EdtStdProg", "07");
        board.face.setText("EdtMinProg", "42");
        board.face.setText("EdtSekProg", "07");
        board.face.messages.clear();
        board.events.ShapeMouseDown(led);
        board.events.ShapeMouseDown(led);
        EXPECT_EQ(board.face.text("EdtStdProg"), "07") << led;
        EXPECT_EQ(board.face.text("EdtMinProg"), "42") << led;
        EXPECT_EQ(board.face.text("EdtSekProg"), "07") << led;
        EXPECT_EQ(board.face.row("Std", "Prog"), 4 + 2 + 1) << led;
        EXPECT_EQ(board.face.row("Min", "Prog"), 32 + 8 + 2) << led;
        EXPECT_EQ(board.face.row("Sek", "Prog"), 4 + 2 + 1) << led;
        EXPECT_TRUE(board.face.messages.empty()) << led;
    }
}

TEST(ProgrammablePanel, ResetWithEverythingZeroDoesNothing) {
    const Scenario kCases[] = {
        {"from the start", {}},
        {"after typing and deleting again",
         {type("EdtStdProg", "5", "5", 4 + 1), type("EdtStdProg", "00", "00", 0)}},
        {"after a double press",
         {click("ShpSek1Prog", "EdtSekProg", "01", 1),
          click("ShpSek1Prog", "EdtSekProg", "00", 0)}},
        {"after a refused value", {type("EdtMinProg", "77", "00", 0, {kMinutesBox})}},
        {"after a tick", {tick("EdtStdProg", "00", 0)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Board board;
        for (const Step& step : c.steps) {
            perform(board, step);
        }
        board.face.log.clear();
        board.face.messages.clear();
        const int changes = board.changeEvents;
        board.events.BitBtnAbbrechenClick();
        EXPECT_TRUE(board.face.log.empty());
        EXPECT_TRUE(board.face.messages.empty());
        EXPECT_EQ(board.changeEvents, changes);
    }
}

TEST(ProgrammablePanel, ResetWritesZeroToHoursMinutesSecondsInOrder) {
    const struct {
        const char* hours;
        const char* minutes;
        const char* seconds;
        std::vector<std::string> writes;
    } kCases[] = {
        {"13", "42", "$A", {"EdtStdProg=00", "EdtMinProg=00", "EdtSekProg=00"}},
        {"24", "59", "59", {"EdtStdProg=00", "EdtMinProg=00", "EdtSekProg=00"}},
        {"00", "42", "7", {"EdtMinProg=00", "EdtSekProg=00"}},
        {"q", "00", "00", {"EdtStdProg=00"}},
        {"", "", "", {"EdtStdProg=00", "EdtMinProg=00", "EdtSekProg=00"}},
        {"-0", "00", " 1", {"EdtStdProg=00", "EdtSekProg=00"}},
    };
    for (const auto& c : kCases) {
        Board board;
        board.clock.time = {12, 34, 56, 0};
        board.events.TmrZeitgeberTimer();
        board.face.setText("EdtStdProg", c.hours);
        board.face.setText("EdtMinProg", c.minutes);
        board.face.setText("EdtSekProg", c.seconds);
        board.face.log.clear();
        board.face.messages.clear();
        board.events.BitBtnAbbrechenClick();

        std::vector<std::string> writes;
        for (const std::string& entry : board.face.log) {
            if (entry.starts_with("Edt")) {
                writes.push_back(entry);
            }
            EXPECT_EQ(entry.find("Akt"), std::string::npos) << entry;
        }
        EXPECT_EQ(writes, c.writes) << c.hours << " " << c.minutes << " " << c.seconds;
        for (const char* unit : {"Std", "Min", "Sek"}) {
            EXPECT_EQ(board.face.text("Edt" + std::string(unit) + "Prog"), "00");
            EXPECT_EQ(board.face.row(unit, "Prog"), 0) << unit;
        }
        EXPECT_TRUE(board.face.messages.empty());
        EXPECT_EQ(board.face.text("EdtStdAkt"), "12");
        EXPECT_EQ(board.face.row("Sek", "Akt"), 32 + 16 + 8);
    }
}

TEST(ProgrammablePanel, ResetWritesEachFieldThenDarkensItsRow) {
    Board board;
    board.face.setText("EdtStdProg", "13");
    board.face.setText("EdtMinProg", "42");
    board.face.setText("EdtSekProg", "7");
    board.face.log.clear();
    board.events.BitBtnAbbrechenClick();
    EXPECT_EQ(board.face.log, concat({{"EdtStdProg=00"},
                                      darkRow("Std"),
                                      {"EdtMinProg=00"},
                                      darkRow("Min"),
                                      {"EdtSekProg=00"},
                                      darkRow("Sek")}));
}

TEST(ProgrammablePanel, NeverTouchesTheSystemTimePanel) {
    Board board;
    board.clock.time = {23, 59, 59, 0};
    board.events.TmrZeitgeberTimer();
    board.face.log.clear();

    board.face.setText("EdtStdProg", "7");
    board.events.EditExit("EdtStdProg");
    board.face.setText("EdtMinProg", "99");
    board.face.setText("EdtSekProg", "q");
    board.events.EditExit("EdtSekProg");
    for (const char* led : {"ShpStd16Prog", "ShpMin32Prog", "ShpMin16Prog", "ShpMin8Prog",
                            "ShpMin4Prog", "ShpSek1Prog"}) {
        board.events.ShapeMouseDown(led);
    }
    board.events.BitBtnAbbrechenClick();

    for (const std::string& entry : board.face.log) {
        EXPECT_EQ(entry.find("Akt"), std::string::npos) << entry;
    }
    EXPECT_EQ(board.face.text("EdtStdAkt"), "23");
    EXPECT_EQ(board.face.text("EdtMinAkt"), "59");
    EXPECT_EQ(board.face.text("EdtSekAkt"), "59");
    EXPECT_EQ(board.face.row("Std", "Akt"), 16 + 4 + 2 + 1);
    EXPECT_EQ(board.face.row("Min", "Akt"), 32 + 16 + 8 + 2 + 1);
    EXPECT_EQ(board.face.row("Sek", "Akt"), 32 + 16 + 8 + 2 + 1);
}

TEST(ProgrammablePanel, TickWhileBoxIsOpenMovesOnlyTheSystemTimePanel) {
    const struct {
        Act act;
        const char* target;
        const char* text;
        const char* field;
        const char* want;
        int row;
        std::vector<ShownMessage> boxes;
    } kCases[] = {
        {Act::Type, "EdtStdProg", "30", "EdtStdProg", "00", 0, {kHoursBox}},
        {Act::Type, "EdtMinProg", "q", "EdtMinProg", "q", 32 + 8 + 2, {notAnIntegerBox("q")}},
        {Act::Exit, "EdtSekProg", "", "EdtSekProg", "0-", 4 + 2 + 1, {notAnIntegerBox("0-")}},
        {Act::Click, "ShpStd16Prog", "", "EdtStdProg", "00", 0, {kHoursBox}},  // 13 + 16
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.target);
        Board board;
        board.face.setText("EdtStdProg", "13");
        board.face.setText("EdtMinProg", "42");
        board.face.setText("EdtSekProg", "7");
        if (c.act == Act::Exit) {
            board.face.setText("EdtSekProg", "-");
        }
        board.face.messages.clear();

        int ticks = 0;
        board.face.whileBoxOpen = [&] {
            const std::size_t before = board.face.log.size();
            const std::vector<std::string> progTexts = {board.face.text("EdtStdProg"),
                                                        board.face.text("EdtMinProg"),
                                                        board.face.text("EdtSekProg")};
            const std::vector<int> progRows = {board.face.row("Std", "Prog"),
                                               board.face.row("Min", "Prog"),
                                               board.face.row("Sek", "Prog")};
            board.clock.time = {21, 43, 5 + ticks, 0};
            board.events.TmrZeitgeberTimer();
            ++ticks;
            for (std::size_t i = before; i < board.face.log.size(); ++i) {
                EXPECT_EQ(board.face.log[i].find("Prog"), std::string::npos) << board.face.log[i];
                EXPECT_NE(board.face.log[i].find("Akt"), std::string::npos) << board.face.log[i];
            }
            EXPECT_EQ(progTexts, (std::vector<std::string>{board.face.text("EdtStdProg"),
                                                           board.face.text("EdtMinProg"),
                                                           board.face.text("EdtSekProg")}));
            EXPECT_EQ(progRows, (std::vector<int>{board.face.row("Std", "Prog"),
                                                  board.face.row("Min", "Prog"),
                                                  board.face.row("Sek", "Prog")}));
        };
        Step step{c.act, c.target, c.text, c.field, c.want, c.row, c.boxes};
        perform(board, step);

        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(board.face.messages, c.boxes);
        EXPECT_EQ(board.face.text(c.field), c.want);
        EXPECT_EQ(board.face.row(unitOf(c.field), "Prog"), c.row);
        EXPECT_EQ(board.face.text("EdtStdAkt"), "21");
        EXPECT_EQ(board.face.text("EdtMinAkt"), "43");
        EXPECT_EQ(board.face.text("EdtSekAkt"), "05");
        EXPECT_EQ(board.face.row("Std", "Akt"), 16 + 4 + 1);
        EXPECT_EQ(board.face.row("Min", "Akt"), 32 + 8 + 2 + 1);
        EXPECT_EQ(board.face.row("Sek", "Akt"), 4 + 1);
    }
}

}  // namespace
}  // namespace quindelo
