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

    // From now on the "Prog" fields' change events go to events.EditChange.
    void connect(ClockEvents& events) { events_ = &events; }

    std::string text(std::string_view field) const override;
    void setText(std::string_view field, std::string_view text) override;
    Colour fill(std::string_view led) const override;
    void setFill(std::string_view led, Colour colour) override;
    void showMessage(MessageKind kind, std::string_view caption, std::string_view text) override;

    // The sum of the lit LEDs' weights in one row.
    int row(std::string_view unit, std::string_view panel) const;

    // Runs each time a message box is open, before the user closes it.
    std::function<void()> whileBoxOpen;

    // Everything written, in order: "EdtStdProg=24" for a text that changed,
    // "ShpStd16Prog:on" / ":off" for every fill write, "box:<caption>:<text>".
    std::vector<std::string> log;
    std::vector<ShownMessage> messages;
    int changeEvents = 0;

private:
    struct Field {
        std::string text = "00";
        bool hasChangeEvent = false;
    };
    Field& field(std::string_view name);
    const Field& field(std::string_view name) const;

    std::map<std::string, Field, std::less<>> fields_;
    std::map<std::string, Colour, std::less<>> leds_;
    ClockEvents* events_ = nullptr;
};

// A face, a clock and the events wired together, as the window wires them.
struct Board {
    static constexpr const char* kTitle = "Quindelo";
    Board() { face.connect(events); }
    FakeFace face;
    SettableClock clock;
    ClockEvents events{face, face, clock, kTitle};
};

// The board's error report of a text that does not parse.
inline ShownMessage notAnIntegerBox(std::string_view text) {
    return {MessageKind::Error, Board::kTitle, notAnInteger(text)};
}

}  // namespace quindelo::testing
