#include "nodisplaymessage.h"

namespace quindelo {

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string noDisplayMessage(std::string_view title, const char* display,
                             const char* waylandDisplay) {
    std::string line(title);
    line += " kann nicht starten: ";
    if (!isSet(display) && !isSet(waylandDisplay)) {
        line += "keine grafische Sitzung, weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.";
        line += " Bitte in einer grafischen Sitzung starten oder DISPLAY (X11) bzw.";
        line += " WAYLAND_DISPLAY (Wayland) setzen.";
        return line;
    }
    line += "die grafische Sitzung antwortet nicht (";
    if (isSet(display)) {
        line += "DISPLAY=";
        line += display;
        if (isSet(waylandDisplay)) {
            line += ", ";
        }
    }
    if (isSet(waylandDisplay)) {
        line += "WAYLAND_DISPLAY=";
        line += waylandDisplay;
    }
    line += "). Bitte DISPLAY bzw. WAYLAND_DISPLAY auf eine laufende Sitzung setzen.";
    return line;
}

}  // namespace quindelo
