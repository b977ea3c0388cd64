// The two conversions through which every change reaches the clock face.
#pragma once

#include <cstdint>
#include <string_view>

#include "colour.h"

namespace quindelo {

class ClockFace;

// Writes value into the digit field of unit and panel: "0" + decimal below 10,
// the decimal alone otherwise (so -5 gives "0-5" and 100 gives "100").
void DigitalUmschaltung(ClockFace& face, std::int32_t value, std::string_view unit,
                        std::string_view panel);

// Writes all six LEDs of the row, weight 32 first. An LED lights while the
// remainder divided by its weight is non-zero, so 64 and more light the whole row.
void BinaerUmschaltung(ClockFace& face, std::uint16_t value, std::string_view unit,
                       std::string_view panel);

// An LED counts as lit exactly when it shows the LED-on colour.
inline bool isLit(Colour fill) {
    return fill == clFuchsia;
}

}  // namespace quindelo
