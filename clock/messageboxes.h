// The modal message box, as the clock logic asks for it.
#pragma once

#include <functional>
#include <string_view>

namespace quindelo {

enum class MessageKind { Error, Information };

inline constexpr std::string_view kErrorCaption = "Fehler";
inline constexpr std::string_view kInformationCaption = "Informationen";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Opens the box and returns at once, without waiting for the user: no
    // event loop of its own, which a web page could not carry. closed runs
    // once the user has closed the box, and not at all if the box never
    // closes. Every "\r" in the text starts a new line.
    virtual void showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                             std::function<void()> closed) = 0;
};

}  // namespace quindelo
