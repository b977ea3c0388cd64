// Fuzz target for parseInteger: every text must either parse to the value a
// plain reading of the grammar gives, or fail with the conversion message for
// exactly that text. A disagreement traps, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "clock/conversionerror.h"
#include "clock/parseinteger.h"
#include "tests/support/integergrammar.h"

namespace {

using quindelo::testing::readByGrammar;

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
        // Every byte, NULs included: the report shows the whole message.
        const std::string message = "'" + std::string(text) + "' ist kein gültiger Integerwert";
        if (error.message() != message) {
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
