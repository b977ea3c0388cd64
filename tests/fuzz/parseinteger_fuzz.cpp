// Fuzz target for parseInteger: every text must either parse to the value a
// plain reading of the grammar gives, or fail with the conversion message for
// exactly that text. A disagreement traps, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "clock/conversionerror.h"
#include "clock/parseinteger.h"

namespace {

int hexDigit(char c) {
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
std::optional<std::int32_t> readByGrammar(std::string_view text) {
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

[[noreturn]] void mismatch(const char* what, std::string_view text) {
    std::fprintf(stderr, "parseInteger %s: \"", what);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fprintf(stderr, "\"\n");
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = readByGrammar(text);

    std::int32_t parsed = 0;
    try {
        parsed = quindelo::parseInteger(text);
    } catch (const quindelo::ConversionError& error) {
        if (expected) {
            mismatch("rejected a valid text", text);
        }
        // what() is a C string, so a text with a NUL byte can only be
        // compared up to that byte; the report shows no more of it either.
        const std::string message = "'" + std::string(text) + "' ist kein gültiger Integerwert";
        if (std::strcmp(error.what(), message.c_str()) != 0) {
            mismatch("gave the wrong conversion message", text);
        }
        return 0;
    }
    if (!expected) {
        mismatch("accepted an invalid text", text);
    }
    if (parsed != *expected) {
        mismatch("gave the wrong value", text);
    }
    return 0;
}
