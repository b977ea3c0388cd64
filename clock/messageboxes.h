// The modal message box, as the clock logic asks for it.
#pragma once

#include <string_view>

namespace quindelo {

enum class MessageKind { Error, Information };

inline constexpr std::string_view kErrorCaption = "Fehler";
inline constexpr std::string_view kInformationCaption = "Informationen";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows the box and returns once the user has closed it. Every "\r" in the
    // text starts a new line.
    virtual void showMessage(MessageKind kind, std::string_view caption, std::string_view text) = 0;
};

}  // namespace quindelo
