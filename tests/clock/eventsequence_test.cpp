// Seeded random sequences of user input and ticks on the fake face. After every
// event the rules that tie the digit fields, the LED rows and the message boxes
// together must hold. A failure names its seed; QUINDELO_SEQUENCE_SEED=<seed>
// replays that one sequence and prints every event.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "clock/colour.h"
#include "clock/elementname.h"
#include "fakeface.h"
#include "messages.h"
#include "tests/support/integergrammar.h"

namespace quindelo {
namespace {

using testing::Board;
using testing::FakeFace;
using testing::notAnInteger;
using testing::ShownMessage;

constexpr std::string_view kTitle = Board::kTitle;

struct UnitRule {
    std::string_view code;
    std::int64_t limit;  // the first value refused
    std::string_view message;
};

constexpr std::array<UnitRule, 3> kUnits = {{
    {kStd, 25, testing::kHoursOutOfRange},
    {kMin, 60, testing::kMinutesOutOfRange},
    {kSek, 60, testing::kSecondsOutOfRange},
}};

bool inRange(int unit, std::int64_t value) {
    return value >= 0 && value < kUnits[unit].limit;
}

// The field's value read straight from the grammar (an empty field is 0), or
// nothing when the text does not parse.
std::optional<std::int64_t> fieldValue(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    return testing::readByGrammar(text);
}

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// A field's text as the characters the user sees; the text is UTF-8.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> result;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !result.empty()) {
            result.back() += c;
        } else {
            result.emplace_back(1, c);
        }
    }
    return result;
}

std::string joined(const std::vector<std::string>& chars) {
    std::string text;
    for (const auto& c : chars) {
        text += c;
    }
    return text;
}

// Everything but the digits, which are drawn as often as all of these together.
constexpr std::array<std::string_view, 14> kOtherKeys = {
    "+", "-", "$", "x", "X", "a", "F", "g", "Z", " ", "ä", "ß", "€", "\t",
};

// Element names, built once: the checks read the face after every event.
struct Names {
    Names() {
        for (int u = 0; u < 3; ++u) {
            field[u] = digitFieldName(kUnits[u].code, kProg);
            aktField[u] = digitFieldName(kUnits[u].code, kAkt);
            for (int w = 0; w < 6; ++w) {
                led[u][w] = ledName(kUnits[u].code, kWeights[w], kProg);
                aktLed[u][w] = ledName(kUnits[u].code, kWeights[w], kAkt);
            }
        }
    }
    std::array<std::string, 3> field;
    std::array<std::string, 3> aktField;
    std::array<std::array<std::string, 6>, 3> led;
    std::array<std::array<std::string, 6>, 3> aktLed;
};

const Names& names() {
    static const Names instance;
    return instance;
}

std::string_view elementOf(std::string_view entry) {
    return entry.substr(0, entry.find_first_of("=:"));
}

// What the face shows between two events.
struct Snapshot {
    std::array<std::string, 3> text;
    std::array<int, 3> row{};
    std::array<std::string, 3> aktText;
    std::array<int, 3> aktRow{};
};

int rowOf(const FakeFace& face, const std::array<std::string, 6>& leds) {
    int sum = 0;
    for (int w = 0; w < 6; ++w) {
        sum += face.fill(leds[w]) == clFuchsia ? kWeights[w] : 0;
    }
    return sum;
}

// The system-time panel is read again only when the timer ticked; that
// nothing else writes it is checked against the face's log of writes.
Snapshot snapshot(const FakeFace& face, const Snapshot* unticked) {
    const Names& n = names();
    Snapshot s;
    for (int u = 0; u < 3; ++u) {
        s.text[u] = face.text(n.field[u]);
        s.row[u] = rowOf(face, n.led[u]);
        if (unticked != nullptr) {
            s.aktText[u] = unticked->aktText[u];
            s.aktRow[u] = unticked->aktRow[u];
        } else {
            s.aktText[u] = face.text(n.aktField[u]);
            s.aktRow[u] = rowOf(face, n.aktLed[u]);
        }
    }
    return s;
}

// One sequence on a fresh board. The first broken rule is kept with the event
// it followed; the sequence stops there.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : random_(seed) {
        board_.face.whileBoxOpen = [this] { boxOpened(); };
        before_ = snapshot(face(), nullptr);
    }

    // Runs up to count events, each written to trace when there is one;
    // returns the broken rule, empty when all held.
    std::string run(int count, std::ostream* trace) {
        int event = 0;
        for (; event < count && problem_.empty(); ++event) {
            step();
            if (trace != nullptr) {
                *trace << "#" << event << " " << description_ << outcome() << "\n";
            }
        }
        return problem_.empty() ? std::string{}
                                : "event #" + std::to_string(event - 1) + ": " + problem_;
    }

private:
    enum class Kind { Edit, Leave, Press, Reset, Tick };

    // The fields and rows after the event, and the boxes it showed.
    std::string outcome() const {
        std::string line = "  ->";
        for (int u = 0; u < 3; ++u) {
            line += " '" + before_.text[u] + "'/" + std::to_string(before_.row[u]);
        }
        for (std::size_t i = messageStart_; i < board_.face.messages.size(); ++i) {
            line +=
                "  [" + board_.face.messages[i].caption + ": " + board_.face.messages[i].text + "]";
        }
        return line;
    }

    FakeFace& face() { return board_.face; }
    static const std::string& field(int unit) { return names().field[unit]; }

    std::uint32_t pick(std::size_t n) { return random_() % static_cast<std::uint32_t>(n); }

    std::string randomKey() {
        return pick(2) == 0 ? std::string(1, char('0' + pick(10)))
                            : std::string(kOtherKeys[pick(kOtherKeys.size())]);
    }

    // The failure text is built only when the rule is broken.
    template <typename Describe>
    void expect(bool ok, Describe&& describe) {
        if (!ok && problem_.empty()) {
            problem_ = describe();
        }
    }

    // The field that has the focus; typing with none clicks into one first.
    int focused() {
        if (focus_ < 0) {
            focus_ = static_cast<int>(pick(3));
        }
        return focus_;
    }

    void step() {
        logStart_ = face().log.size();
        messageStart_ = face().messages.size();
        tickEntries_.clear();
        description_.clear();
        target_ = -1;

        const std::uint32_t roll = pick(100);
        if (roll < 38) {
            typeKey();
        } else if (roll < 48) {
            paste();
        } else if (roll < 58) {
            erase();
        } else if (roll < 68) {
            leave();
        } else if (roll < 85) {
            press();
        } else if (roll < 88) {
            reset();
        } else {
            tick();
        }

        const Snapshot now = snapshot(face(), tickEntries_.empty() ? &before_ : nullptr);
        switch (kind_) {
            case Kind::Edit:
            case Kind::Leave:
                checkChange(now);
                break;
            case Kind::Press:
                checkPress(now);
                break;
            case Kind::Reset:
                checkReset(now);
                break;
            case Kind::Tick:
                checkTick(now);
                break;
        }
        checkWrites();
        checkAtRest(now);
        before_ = now;
    }

    // A selection [from, to) of the current text; an empty one is the caret.
    std::pair<std::size_t, std::size_t> selection(std::size_t size) {
        const std::size_t from = pick(size + 1);
        const std::size_t to = from + pick(size - from + 1);
        return {from, to};
    }

    static std::string at(std::size_t from, std::size_t to) {
        return " at [" + std::to_string(from) + "," + std::to_string(to) + ")";
    }

    void typeKey() {
        const int unit = focused();
        const auto chars = characters(face().text(field(unit)));
        const auto [from, to] = selection(chars.size());
        const std::string key = randomKey();
        std::vector<std::string> after(chars.begin(), chars.begin() + from);
        after.push_back(key);
        after.insert(after.end(), chars.begin() + to, chars.end());
        description_ = "type '" + key + "' into " + field(unit) + at(from, to);
        if (after.size() > 2) {
            description_ += ", refused";
            edit(unit, std::nullopt);
            return;
        }
        edit(unit, joined(after));
    }

    void paste() {
        const int unit = focused();
        const auto chars = characters(face().text(field(unit)));
        const auto [from, to] = selection(chars.size());
        std::vector<std::string> clip{randomKey()};
        if (pick(2) == 0) {
            clip.push_back(randomKey());
        }
        description_ = "paste '" + joined(clip) + "' into " + field(unit) + at(from, to);
        // As in a line edit with a length limit, the pasted text is cut to the room left.
        const std::size_t room = 2 - (chars.size() - (to - from));
        if (clip.size() > room) {
            clip.resize(room);
        }
        if (clip.empty()) {
            description_ += ", no room";
            edit(unit, std::nullopt);
            return;
        }
        std::vector<std::string> after(chars.begin(), chars.begin() + from);
        after.insert(after.end(), clip.begin(), clip.end());
        after.insert(after.end(), chars.begin() + to, chars.end());
        edit(unit, joined(after));
    }

    void erase() {
        const int unit = focused();
        auto chars = characters(face().text(field(unit)));
        if (pick(2) == 0) {
            description_ = "delete all of " + field(unit);
            chars.clear();
        } else if (!chars.empty()) {
            const std::size_t index = pick(chars.size());
            description_ = "delete character " + std::to_string(index) + " of " + field(unit);
            chars.erase(chars.begin() + index);
        } else {
            description_ = "delete in the empty " + field(unit);
        }
        edit(unit, joined(chars));
    }

    // The user's edit of one field's text; nullopt when the keystroke was refused.
    void edit(int unit, const std::optional<std::string>& typed) {
        kind_ = Kind::Edit;
        target_ = unit;
        written_ = typed.value_or(before_.text[unit]);
        if (typed) {
            face().setText(field(unit), *typed);
        }
    }

    void leave() {
        kind_ = Kind::Leave;
        const int unit = focused();
        target_ = unit;
        const std::string& text = before_.text[unit];
        const std::size_t length = characters(text).size();
        written_ = length == 0 ? "00" : length == 1 ? "0" + text : text;
        description_ = "leave " + field(unit);
        board_.events.EditExit(field(unit));
        // The focus goes to another field or to a button.
        const int next = static_cast<int>(pick(4));
        focus_ = next == unit || next == 3 ? -1 : next;
    }

    void press() {
        kind_ = Kind::Press;
        // ShpStd32Prog, the first LED, is disabled in the window and never pressed.
        const int index = static_cast<int>(pick(17)) + 1;
        pressedUnit_ = index % 3;
        pressedWeight_ = kWeights[index / 3];
        const std::string& led = names().led[pressedUnit_][index / 3];
        description_ = "press " + led;
        board_.events.ShapeMouseDown(led);
    }

    void reset() {
        kind_ = Kind::Reset;
        description_ = "reset";
        board_.events.BitBtnAbbrechenClick();
    }

    // A timer tick; nested ones come while a box is open, inside another event.
    void tick() {
        const bool nested = !description_.empty();
        if (!nested) {
            kind_ = Kind::Tick;
        }
        const std::size_t first = face().log.size();
        TimeOfDay& time = board_.clock.time;
        time.hours = static_cast<int>(pick(24));
        time.minutes = static_cast<int>(pick(60));
        time.seconds = static_cast<int>(pick(60));
        time.milliseconds = static_cast<int>(pick(1000));
        shownTime_ = time;
        board_.events.TmrZeitgeberTimer();
        for (std::size_t i = first; i < face().log.size(); ++i) {
            tickEntries_.push_back(i);
            expect(elementOf(face().log[i]).ends_with(kAkt),
                   [&] { return "a tick wrote " + face().log[i]; });
        }
        const std::string when =
            twoDigits(time.hours) + ":" + twoDigits(time.minutes) + ":" + twoDigits(time.seconds);
        description_ += nested ? " (tick " + when + " while the box is open)" : "tick " + when;
    }

    // Checks a box as it opens, while the face still shows what caused it,
    // and now and then lets the timer tick while it is open.
    void boxOpened() {
        const ShownMessage& box = face().messages.back();
        const auto shown = [&] { return box.caption + ": " + box.text; };
        expect(box.kind == MessageKind::Error, [&] { return "not an error box: " + shown(); });
        if (box.caption == kErrorCaption) {
            int unit = -1;
            for (int u = 0; u < 3; ++u) {
                unit = box.text == kUnits[u].message ? u : unit;
            }
            expect(unit >= 0, [&] { return "a box of no known text: " + shown(); });
            if (unit >= 0) {
                const std::string text = face().text(field(unit));
                const auto value = fieldValue(text);
                expect(value && !inRange(unit, *value),
                       [&] { return "range box while " + field(unit) + " reads '" + text + "'"; });
            }
        } else if (box.caption == kTitle) {
            expect(target_ >= 0,
                   [&] { return "a conversion error with no field being edited: " + shown(); });
            if (target_ >= 0) {
                const std::string text = face().text(field(target_));
                expect(box.text == notAnInteger(text), [&] {
                    return "conversion box while " + field(target_) + " reads '" + text +
                           "': " + shown();
                });
                expect(!fieldValue(text),
                       [&] { return "conversion error for the valid text '" + text + "'"; });
                failed_[target_] = text;
            }
        } else {
            expect(false, [&] { return "a box with a foreign caption: " + shown(); });
        }
        if (pick(3) == 0) {
            tick();
        }
    }

    bool boxShown() const { return board_.face.messages.size() != messageStart_; }

    // After an edit or a leave that wrote written_ into the target field: a
    // valid text stays as written, a value out of range turns into "00", and
    // the other fields are untouched. Writing the old text raises nothing.
    void checkChange(const Snapshot& now) {
        const int unit = target_;
        if (written_ == before_.text[unit]) {
            expect(face().log.size() == logStart_ + tickEntries_.size() && !boxShown(),
                   [] { return std::string("an unchanged text wrote something"); });
        }
        const auto value = fieldValue(written_);
        const std::string expected = value && !inRange(unit, *value) ? "00" : written_;
        expect(now.text[unit] == expected, [&] {
            return field(unit) + " reads '" + now.text[unit] + "', not '" + expected + "'";
        });
        for (int u = 0; u < 3; ++u) {
            expect(u == unit || (now.text[u] == before_.text[u] && now.row[u] == before_.row[u]),
                   [&] { return field(u) + " changed with another field"; });
        }
    }

    // The pressed LED flips unless its row's new sum is out of range, which
    // darkens the row; every field then shows its row in two digits.
    void checkPress(const Snapshot& now) {
        const int toggled = before_.row[pressedUnit_] ^ pressedWeight_;
        for (int u = 0; u < 3; ++u) {
            const int wanted = u != pressedUnit_     ? before_.row[u]
                               : inRange(u, toggled) ? toggled
                                                     : 0;
            expect(now.row[u] == wanted, [&] {
                return "row " + std::string(kUnits[u].code) + " is " + std::to_string(now.row[u]) +
                       ", not " + std::to_string(wanted);
            });
            expect(now.text[u] == twoDigits(now.row[u]),
                   [&] { return field(u) + " does not show its row in two digits"; });
        }
    }

    void checkReset(const Snapshot& now) {
        expect(!boxShown(), [] { return std::string("the reset showed a box"); });
        for (int u = 0; u < 3; ++u) {
            expect(now.text[u] == "00" && now.row[u] == 0,
                   [&] { return field(u) + " or its row is not cleared by the reset"; });
        }
    }

    void checkTick(const Snapshot& now) {
        expect(!boxShown(), [] { return std::string("a tick showed a box"); });
        for (int u = 0; u < 3; ++u) {
            expect(now.text[u] == before_.text[u] && now.row[u] == before_.row[u],
                   [&] { return "a tick changed " + field(u) + " or its row"; });
        }
    }

    // Outside the ticks, every write goes to the programmable panel. A write
    // of a rejected text demands exactly one conversion box, a write of a
    // value out of range exactly one range box of its unit.
    void checkWrites() {
        int conversionsDue = 0;
        std::array<int, 3> rangesDue{};
        std::size_t nested = 0;
        for (std::size_t i = logStart_; i < face().log.size(); ++i) {
            if (nested < tickEntries_.size() && tickEntries_[nested] == i) {
                ++nested;
                continue;
            }
            const std::string& entry = face().log[i];
            if (entry.starts_with("box:")) {
                continue;
            }
            const std::string_view element = elementOf(entry);
            expect(element.ends_with(kProg), [&] { return "an input wrote " + entry; });
            expect(entry != "ShpStd32Prog:on", [] { return std::string("ShpStd32Prog was lit"); });
            for (int u = 0; u < 3; ++u) {
                if (element == field(u)) {
                    const auto value =
                        fieldValue(std::string_view(entry).substr(element.size() + 1));
                    conversionsDue += value ? 0 : 1;
                    rangesDue[u] += value && !inRange(u, *value) ? 1 : 0;
                }
            }
        }
        int conversionsShown = 0;
        std::array<int, 3> rangesShown{};
        for (std::size_t i = messageStart_; i < face().messages.size(); ++i) {
            const ShownMessage& box = face().messages[i];
            conversionsShown += box.caption == kTitle ? 1 : 0;
            for (int u = 0; u < 3; ++u) {
                rangesShown[u] += box.caption == kErrorCaption && box.text == kUnits[u].message;
            }
        }
        expect(conversionsShown == conversionsDue, [&] {
            return std::to_string(conversionsShown) + " conversion boxes for " +
                   std::to_string(conversionsDue) + " rejected texts";
        });
        for (int u = 0; u < 3; ++u) {
            expect(rangesShown[u] == rangesDue[u], [&] {
                return std::to_string(rangesShown[u]) + " range boxes of " +
                       std::string(kUnits[u].code) + " for " + std::to_string(rangesDue[u]) +
                       " values out of range";
            });
        }
    }

    // Between any two events each field shows its row's value, as typed or in
    // two digits, or a text whose last parse failed over the row of the last
    // valid value; the system-time panel shows the last tick.
    void checkAtRest(const Snapshot& now) {
        for (int u = 0; u < 3; ++u) {
            const std::string& text = now.text[u];
            const int row = now.row[u];
            const auto value = fieldValue(text);
            if (value) {
                expect(inRange(u, *value),
                       [&] { return field(u) + " keeps '" + text + "', out of range"; });
                expect(row == *value, [&] {
                    return field(u) + " reads '" + text + "' over the row " + std::to_string(row);
                });
                failed_[u].reset();
            } else {
                expect(failed_[u] == text, [&] {
                    return field(u) + " keeps '" + text + "' with no conversion error for it";
                });
                expect(row == before_.row[u], [&] {
                    return "row " + std::string(kUnits[u].code) + " changed under the rejected '" +
                           text + "'";
                });
            }
        }
        // No valid hour needs the weight 32, and its LED cannot be pressed.
        expect(face().fill(names().led[0][0]) == clBlack,
               [] { return std::string("ShpStd32Prog is lit"); });

        // Before the first tick the panel shows midnight, its initial state.
        const std::array<int, 3> time = {shownTime_.hours, shownTime_.minutes, shownTime_.seconds};
        for (int u = 0; u < 3; ++u) {
            expect(now.aktText[u] == twoDigits(time[u]) && now.aktRow[u] == time[u],
                   [] { return std::string("the Akt panel does not show the last tick"); });
        }
    }

    Board board_;
    std::mt19937 random_;
    Snapshot before_;                                   // the face after the previous event
    std::array<std::optional<std::string>, 3> failed_;  // each field's last rejected text
    TimeOfDay shownTime_;                               // of the last tick
    int focus_ = -1;

    // The event under way.
    Kind kind_ = Kind::Tick;
    int target_ = -1;      // the field whose text it edits
    std::string written_;  // the text it writes there
    int pressedUnit_ = 0;
    int pressedWeight_ = 0;
    std::size_t logStart_ = 0;
    std::size_t messageStart_ = 0;
    std::vector<std::size_t> tickEntries_;  // log entries written by nested ticks
    std::string description_;

    std::string problem_;
};

constexpr std::uint32_t kSequencesPerBlock = 500;
constexpr int kBlocks = 4;
constexpr int kEventsPerSequence = 40;

// The seeds come in blocks, so that a parallel test run shares them out.
class EventSequence : public ::testing::TestWithParam<int> {};

TEST_P(EventSequence, RulesHoldAfterEveryEvent) {
    if (const char* replay = std::getenv("QUINDELO_SEQUENCE_SEED")) {
        if (GetParam() != 0) {
            GTEST_SKIP() << "replaying seed " << replay << " in the first block";
        }
        const auto seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
        const std::string problem = Sequence(seed).run(kEventsPerSequence, &std::cout);
        EXPECT_TRUE(problem.empty()) << "seed " << seed << ", " << problem;
        return;
    }
    const std::uint32_t first = static_cast<std::uint32_t>(GetParam()) * kSequencesPerBlock + 1;
    int failures = 0;
    for (std::uint32_t seed = first; seed < first + kSequencesPerBlock && failures < 3; ++seed) {
        const std::string problem = Sequence(seed).run(kEventsPerSequence, nullptr);
        if (!problem.empty()) {
            ++failures;
            // The run is deterministic: run it again to list its events.
            std::ostringstream events;
            Sequence(seed).run(kEventsPerSequence, &events);
            ADD_FAILURE() << "seed " << seed << ", " << problem << "\nevents:\n"
                          << events.str() << "replay with QUINDELO_SEQUENCE_SEED=" << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SeedBlocks, EventSequence, ::testing::Range(0, kBlocks));

}  // namespace
}  // namespace quindelo
