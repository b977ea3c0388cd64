// The texts of the program's message boxes, as the tests expect to see them.
#pragma once

#include <string>
#include <string_view>

namespace quindelo::testing {

// The range messages of the programmable fields, each in a box captioned
// "Fehler".
inline constexpr char kHoursOutOfRange[] =
    "Bitte geben Sie einen gültigen Wert für die Stunden (0-24) ein!";
inline constexpr char kMinutesOutOfRange[] =
    "Bitte geben Sie einen gültigen Wert für die Minuten (0-59) ein!";
inline constexpr char kSecondsOutOfRange[] =
    "Bitte geben Sie einen gültigen Wert für die Sekunden (0-59) ein!";

// The default error report of a text that does not parse. Appended rather
// than added: MinGW's GCC 12 at -O3 warns, wrongly, of overlapping copies in
// "'" + std::string(text).
inline std::string notAnInteger(std::string_view text) {
    return std::string("'").append(text).append("' ist kein gültiger Integerwert.");
}

}  // namespace quindelo::testing
