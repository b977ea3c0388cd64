#include "programmablepanel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "boxcontinuations.h"
#include "clockface.h"
#include "elementname.h"
#include "parseinteger.h"
#include "umschaltung.h"

namespace quindelo {

namespace {

struct RangeRule {
    std::string_view unit;
    std::uint32_t limit;  // the first value refused
    std::string_view message;
};

constexpr std::array<RangeRule, 3> kRangeRules = {{
    {kStd, 25, "Bitte geben Sie einen gültigen Wert für die Stunden (0-24) ein!"},
    {kMin, 60, "Bitte geben Sie einen gültigen Wert für die Minuten (0-59) ein!"},
    {kSek, 60, "Bitte geben Sie einen gültigen Wert für die Sekunden (0-59) ein!"},
}};

// Characters, not bytes: the text is UTF-8 and "ä" is one character typed.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

}  // namespace

ProgrammablePanel::ProgrammablePanel(ClockFace& face, BoxContinuations& boxes)
    : face_(face), boxes_(boxes) {}

void ProgrammablePanel::EditChange(std::string_view sender) {
    const std::string_view unit = sender.substr(3, 3);
    const std::string text = face_.text(sender);
    const std::int32_t value = text.empty() ? 0 : parseInteger(text);

    for (const RangeRule& rule : kRangeRules) {
        // Read as unsigned, every negative value is out of range as well.
        if (unit == rule.unit && static_cast<std::uint32_t>(value) >= rule.limit) {
            // The refused value stays in the field until the box is closed.
            boxes_.show(MessageKind::Error, kErrorCaption, rule.message, [this, &rule] {
                boxes_.inTurn({
                    [this, &rule] { face_.setText(digitFieldName(rule.unit, kProg), "00"); },
                    [this, &rule] { BinaerUmschaltung(face_, 0, rule.unit, kProg); },
                });
            });
            return;
        }
    }
    BinaerUmschaltung(face_, static_cast<std::uint16_t>(value), unit, kProg);
}

void ProgrammablePanel::EditExit(std::string_view sender) {
    const std::string text = face_.text(sender);
    if (text.empty()) {
        face_.setText(sender, "00");
    } else if (characterCount(text) == 1) {
        face_.setText(sender, "0" + text);
    }
}

void ProgrammablePanel::ShapeMouseDown(std::string_view sender) {
    face_.setFill(sender, face_.fill(sender) == clBlack ? clFuchsia : clBlack);

    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    for (const int weight : kWeights) {
        hours += isLit(face_.fill(ledName(kStd, weight, kProg))) ? weight : 0;
        minutes += isLit(face_.fill(ledName(kMin, weight, kProg))) ? weight : 0;
        seconds += isLit(face_.fill(ledName(kSek, weight, kProg))) ? weight : 0;
    }
    boxes_.inTurn({
        [this, hours] { DigitalUmschaltung(face_, hours, kStd, kProg); },
        [this, minutes] { DigitalUmschaltung(face_, minutes, kMin, kProg); },
        [this, seconds] { DigitalUmschaltung(face_, seconds, kSek, kProg); },
    });
}

void ProgrammablePanel::BitBtnAbbrechenClick() {
    std::vector<BoxContinuations::Step> writes;
    for (const std::string_view unit : kUnitCodes) {
        writes.emplace_back([this, unit] { face_.setText(digitFieldName(unit, kProg), "00"); });
    }
    boxes_.inTurn(std::move(writes));
}

}  // namespace quindelo
