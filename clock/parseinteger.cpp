/*
 * Reads the text from left to right as spaces, one sign, a hexadecimal prefix and digits, all but
 * the digits optional. The digits must reach the end, so even a trailing space throws, and the
 * error carries the whole text.
 */
#include "parseinteger.h"

#include <limits>

#include "conversionerror.h"

namespace quindelo {

namespace {

int digitValue(char c, int base) {
    // Starting at base makes a non-digit fail the last test, as a digit too large does: 'a' is 10,
    // hence -1 in decimal.
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

}  // namespace

std::int32_t parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        i += 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        i += 2;
    }
    // No digits followed, as in an empty text, "-" or "0x".
    if (i == text.size()) {
        throw ConversionError(text);
    }

    // One past the largest magnitude: -2^31 still fits, and anything beyond is
    // rejected as soon as it is seen, so the sum cannot overflow.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) {
            throw ConversionError(text);
        }
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit) {
            throw ConversionError(text);
        }
    }
    // 2147483648 and $80000000 fit only with a minus sign.
    if (!negative && magnitude == kLimit) {
        throw ConversionError(text);
    }
    // Widened before negating, because 2^31 itself does not fit in 32 signed bits.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

}  // namespace quindelo
