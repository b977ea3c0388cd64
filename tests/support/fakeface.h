// A clock face without a window: six digit fields and thirty-six LEDs held in
// plain strings and colours, with every write and message box recorded.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clockevents.h"
#include "clock/clockface.h"
#include "clock/messageboxes.h"
#include "messages.h"
#include "settableclock.h"

namespace quindelo::testing {

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
    bool operator==(const ShownMessage&) const = default;
};

// How GoogleTest shows a message box in a failure.
inline void PrintTo(const ShownMessage& m, std::ostream* os) {
    *os << (m.kind == MessageKind::Error ? "Error" : "Information") << " \"" << m.caption
        << "\": \"" << m.text << '"';
}

class FakeFace : public ClockFace, public MessageBoxes {
public:
    FakeFace();

    std::string text(std::string_view field) const override;
    Colour fill(std::string_view led) const override;
    void setFill(std::string_view led, Colour colour) override;
    void showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                     std::function<void()> closed) override;

    // The sum of the lit LEDs' weights in one row.
    int row(std::string_view unit, std::string_view panel) const;

    // Runs each time a message box is open, before the user closes it.
    std::function<void()> whileBoxOpen;

    // How the user answers a box: at once, as it opens, or only when a test
    // calls closeBox(), so that it can look at the face while boxes are open.
    enum class Closing { AtOnce, OnDemand };
    Closing closing = Closing::AtOnce;
    // Boxes left open by OnDemand, oldest first.
    std::size_t openBoxes() const { return open_.size(); }
    // Closes the newest open box, or with oldest the oldest, and runs what
    // follows it; false when none is open.
    bool closeBox(bool oldest = false);

    // Everything written, in order: "EdtStdProg=24" for a text that changed,
    // "ShpStd16Prog:on" / ":off" for every fill write, "box:<caption>:<text>".
    std::vector<std::string> log;
    std::vector<ShownMessage> messages;

protected:
    bool writeText(std::string_view field, std::string_view text) override;

private:
    std::string& field(std::string_view name);
    const std::string& field(std::string_view name) const;

    std::map<std::string, std::string, std::less<>> fields_;
    std::map<std::string, Colour, std::less<>> leds_;
    std::vector<std::function<void()>> open_;  // what each box runs as it closes
};

// A face, a clock and the events wired together, as the window wires them,
// with a count of the change events run.
struct Board {
    static constexpr const char* kTitle = "Quindelo";
    Board() {
        face.onChange([this](std::string_view field) {
            ++changeEvents;
            events.EditChange(field);
        });
    }
    FakeFace face;
    SettableClock clock;
    ClockEvents events{face, face, clock, kTitle};
    int changeEvents = 0;
};

// The board's error report of a text that does not parse.
inline ShownMessage notAnIntegerBox(std::string_view text) {
    return {MessageKind::Error, Board::kTitle, notAnInteger(text)};
}

}  // namespace quindelo::testing
