// Fill and text colours of the clock face, as 0x00BBGGRR values.
#pragma once

#include <cstdint>

namespace quindelo {

using Colour = std::uint32_t;

inline constexpr Colour clBlack = 0x000000;    // LED off
inline constexpr Colour clFuchsia = 0xFF00FF;  // LED on
inline constexpr Colour clWhite = 0xFFFFFF;    // LED outline
inline constexpr Colour clNavy = 0x800000;     // heading text

}  // namespace quindelo
