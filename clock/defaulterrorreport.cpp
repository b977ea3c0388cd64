#include "defaulterrorreport.h"

#include "messageboxes.h"

namespace quindelo {

DefaultErrorReport::DefaultErrorReport(MessageBoxes& boxes, std::string applicationTitle)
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
        boxes_.showMessage(MessageKind::Error, title_, reportText(message));
    } catch (...) {
        // Nothing is left to tell the user with; the program carries on.
    }
}

}  // namespace quindelo
