/*
 * The message is built once and then held twice, as the runtime_error base's copy and as the
 * shared string.
 */
#include "conversionerror.h"

namespace quindelo {

namespace {

std::string conversionMessage(std::string_view text) {
    constexpr std::string_view kRest = "' ist kein gültiger Integerwert";
    std::string message;
    message.reserve(1 + text.size() + kRest.size());
    message += '\'';
    message += text;
    message += kRest;
    return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : ConversionError(std::make_shared<const std::string>(conversionMessage(text))) {}

// The base is initialised before message_, so the text is copied before the pointer is moved from.
ConversionError::ConversionError(std::shared_ptr<const std::string> message)
    : std::runtime_error(*message), message_(std::move(message)) {}

}  // namespace quindelo
