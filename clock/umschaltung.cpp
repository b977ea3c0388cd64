#include "umschaltung.h"

#include <string>

#include "clockface.h"
#include "elementname.h"

namespace quindelo {

void DigitalUmschaltung(ClockFace& face, std::int32_t value, std::string_view unit,
                        std::string_view panel) {
    std::string text = std::to_string(value);
    if (value < 10) {
        text.insert(0, 1, '0');
    }
    face.setText(digitFieldName(unit, panel), text);
}

void BinaerUmschaltung(ClockFace& face, std::uint16_t value, std::string_view unit,
                       std::string_view panel) {
    std::uint16_t rest = value;
    for (const int weight : kWeights) {
        const bool on = rest / weight != 0;
        if (on) {
            rest = static_cast<std::uint16_t>(rest - weight);
        }
        face.setFill(ledName(unit, weight, panel), on ? clFuchsia : clBlack);
    }
}

}  // namespace quindelo
