#include "defaulterrorreport.h"

#include "boxcontinuations.h"

namespace quindelo {

DefaultErrorReport::DefaultErrorReport(BoxContinuations& boxes, std::string applicationTitle)
    : boxes_(boxes), title_(std::move(applicationTitle)) {}

std::string DefaultErrorReport::reportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

void DefaultErrorReport::report(std::string_view message) noexcept {
    try {
        boxes_.show(MessageKind::Error, title_, reportText(message));
    } catch (...) {
        // Nothing is left to tell the user with; the program carries on.
    }
}

}  // namespace quindelo
