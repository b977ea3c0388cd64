// The integer grammar of the digit fields read plainly, as an oracle for the
// tests: kept apart from the parse under test, so that a wrong parse shows as
// a disagreement.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace quindelo::testing {

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Leading spaces, at most one sign, then decimal digits or one of the prefixes
// "0x", "0X", "$", "x", "X" with at least one hexadecimal digit, and nothing
// else. The value is judged by its count of significant digits before it is
// summed, so the sum never needs more than 64 bits.
inline std::optional<std::int32_t> readByGrammar(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    for (const char c : rest) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
    }

    const std::size_t first = rest.find_first_not_of('0');
    const std::string_view significant =
        first == std::string_view::npos ? std::string_view{} : rest.substr(first);
    // 2^31 has ten decimal and eight hexadecimal digits.
    if (significant.size() > (base == 10 ? 10u : 8u)) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (const char c : significant) {
        magnitude = magnitude * base + hexDigit(c);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace quindelo::testing
