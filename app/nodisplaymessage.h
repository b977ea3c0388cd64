// The one line the program prints when it finds no graphical session to
// show its window on.
#pragma once

#include <string>
#include <string_view>

namespace quindelo {

// Names the cause (nothing set, or the session that was set and did not
// answer) and what to set. An empty or null variable counts as not set.
std::string noDisplayMessage(std::string_view title, const char* display,
                             const char* waylandDisplay);

}  // namespace quindelo
