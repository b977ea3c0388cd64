// The integer parse of the digit fields.
#pragma once

#include <cstdint>
#include <string_view>

namespace quindelo {

// Parses the whole text as: leading spaces, at most one "+" or "-", then
// decimal digits or a hexadecimal prefix ("$", "x", "X", "0x", "0X") with at
// least one hexadecimal digit, and nothing after. Throws ConversionError for
// any other text and for a value outside the signed 32-bit range.
std::int32_t parseInteger(std::string_view text);

}  // namespace quindelo
