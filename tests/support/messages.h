// The texts of the program's message boxes, as the tests expect to see them.
#pragma once

#include <string>
#include <string_view>

namespace quindelo::testing {

// The default error report of a text that does not parse. Appended rather
// than added: MinGW's GCC 12 at -O3 warns, wrongly, of overlapping copies in
// "'" + std::string(text).
inline std::string notAnInteger(std::string_view text) {
    return std::string("'").append(text).append("' ist kein gültiger Integerwert.");
}

}  // namespace quindelo::testing
