#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "clock/conversionerror.h"
#include "clock/parseinteger.h"

namespace quindelo {
namespace {

TEST(ParseInteger, AcceptsTheGrammarAndRejectsEverythingElse) {
    const struct {
        std::string_view text;
        bool accepted;
        std::int32_t value;  // when accepted
    } kCases[] = {
        // Decimal, with leading spaces and one sign.
        {"0", true, 0},
        {"00", true, 0},
        {"7", true, 7},
        {"07", true, 7},
        {"24", true, 24},
        {"99", true, 99},
        {"-0", true, 0},
        {"+0", true, 0},
        {"-5", true, -5},
        {"+5", true, 5},
        {" 5", true, 5},
        {"   5", true, 5},
        {"  -5", true, -5},
        {"000000000000000000042", true, 42},
        // Hexadecimal prefixes, either letter case in the digits.
        {"$a", true, 10},
        {"$A", true, 10},
        {"$F", true, 15},
        {"$0", true, 0},
        {"x3", true, 3},
        {"XF", true, 15},
        {"xf", true, 15},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"-$A", true, -10},
        {"+x10", true, 16},
        {" 0x10", true, 16},
        // The signed 32-bit range, exactly.
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"$7FFFFFFF", true, 2147483647},
        {"$80000000", false, 0},
        {"-$80000000", true, INT32_MIN},
        {"-$80000001", false, 0},
        {"0xFFFFFFFF", false, 0},
        {"99999999999999999999", false, 0},
        {"$FFFFFFFFFFFFFFFFFFFF", false, 0},
        // A prefix or sign with nothing after it.
        {"", false, 0},
        {" ", false, 0},
        {"0x", false, 0},
        {"0X", false, 0},
        {"$", false, 0},
        {"x", false, 0},
        {"X", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"-$", false, 0},
        {"-0x", false, 0},
        // Anything around or inside the digits.
        {"5 ", false, 0},
        {" 5 ", false, 0},
        {"\t5", false, 0},
        {"5\t", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"-+5", false, 0},
        {"- 5", false, 0},
        {"$-5", false, 0},
        {"xG", false, 0},
        {"$g", false, 0},
        {"1a", false, 0},
        {"a", false, 0},
        {"A", false, 0},
        {"0a", false, 0},
        {"1F", false, 0},
        {"$$1", false, 0},
        {"0x0x1", false, 0},
        {"$0x1", false, 0},
        {"x$1", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"ä", false, 0},
        {"\xE4", false, 0},
        {"5\n", false, 0},
    };
    for (const auto& c : kCases) {
        if (c.accepted) {
            try {
                EXPECT_EQ(parseInteger(c.text), c.value) << "'" << c.text << "'";
            } catch (const ConversionError& error) {
                ADD_FAILURE() << "'" << c.text << "' rejected: " << error.what();
            }
        } else {
            try {
                const std::int32_t value = parseInteger(c.text);
                ADD_FAILURE() << "'" << c.text << "' accepted as " << value;
            } catch (const ConversionError& error) {
                // The message holds the whole text, spaces and all.
                EXPECT_EQ(std::string(error.what()),
                          "'" + std::string(c.text) + "' ist kein gültiger Integerwert");
            }
        }
    }
}

TEST(ParseInteger, ConversionMessageHoldsTheWholeText) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        std::string_view message;
    } kCases[] = {
        {"-", "'-' ist kein gültiger Integerwert"},
        {"$", "'$' ist kein gültiger Integerwert"},
        {"0a", "'0a' ist kein gültiger Integerwert"},
        {"5 ", "'5 ' ist kein gültiger Integerwert"},
        {"", "'' ist kein gültiger Integerwert"},
        {"2147483648", "'2147483648' ist kein gültiger Integerwert"},
        // What a paste can bring in: bytes that end a C string.
        {"1\0"sv, "'1\0' ist kein gültiger Integerwert"sv},
    };
    for (const auto& c : kCases) {
        try {
            parseInteger(c.text);
            ADD_FAILURE() << "'" << c.text << "' accepted";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

// However long the text, the error is the conversion error and its message
// holds every byte of the text: no other exception, nothing cut.
TEST(ParseInteger, LongTextGivesTheConversionErrorWithTheWholeText) {
    using namespace std::string_literals;
    const std::string kTexts[] = {
        std::string(34, '7'),  // digits far beyond the 32-bit range
        "$" + std::string(40, 'F'),
        std::string(33, ' ') + "q",
        "1" + std::string(33, 'a'),
        "12345678901234567890123456789012345678901234567890x",
        "Größenordnung überschritten: dreiunddreißig Zeichen",  // UTF-8, 54 bytes
        std::string(35, '1') + "\0"s + "9",
        std::string(4096, 'z'),
    };
    for (const std::string& text : kTexts) {
        try {
            parseInteger(text);
            ADD_FAILURE() << text.size() << " bytes accepted";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), "'" + text + "' ist kein gültiger Integerwert")
                << text.size() << " bytes";
        } catch (const std::exception& error) {
            ADD_FAILURE() << text.size() << " bytes: another error, " << error.what();
        }
    }
}

}  // namespace
}  // namespace quindelo
