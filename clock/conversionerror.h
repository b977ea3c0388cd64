// The error of a text that does not parse as an integer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quindelo {

class ConversionError : public std::runtime_error {
public:
    // The message is "'<text>' ist kein gültiger Integerwert".
    explicit ConversionError(std::string_view text);

    // The whole message. what() stops at the first NUL byte, and a pasted
    // text may hold one.
    const std::string& message() const noexcept { return *message_; }

private:
    explicit ConversionError(std::shared_ptr<const std::string> message);

    // Shared, so that copying the error cannot throw.
    std::shared_ptr<const std::string> message_;
};

}  // namespace quindelo
