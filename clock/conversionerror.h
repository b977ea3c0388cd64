// The error of a text that does not parse as an integer.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quindelo {

class ConversionError : public std::runtime_error {
public:
    // The message is "'<text>' ist kein gültiger Integerwert".
    explicit ConversionError(std::string_view text);
};

}  // namespace quindelo
