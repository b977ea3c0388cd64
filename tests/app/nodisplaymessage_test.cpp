#include "app/nodisplaymessage.h"

#include <gtest/gtest.h>

namespace quindelo {
namespace {

TEST(NoDisplayMessage, NamesTheCauseAndWhatToSet) {
    const char* const kNothingSet =
        "Quindelo kann nicht starten: keine grafische Sitzung, weder DISPLAY noch "
        "WAYLAND_DISPLAY ist gesetzt. Bitte in einer grafischen Sitzung starten oder DISPLAY "
        "(X11) bzw. WAYLAND_DISPLAY (Wayland) setzen.";
    const struct {
        const char* display;
        const char* wayland;
        const char* line;
    } kCases[] = {
        {nullptr, nullptr, kNothingSet},
        {"", "", kNothingSet},  // empty is unset, as for Qt
        {":99", nullptr,
         "Quindelo kann nicht starten: die grafische Sitzung antwortet nicht (DISPLAY=:99). "
         "Bitte DISPLAY bzw. WAYLAND_DISPLAY auf eine laufende Sitzung setzen."},
        {nullptr, "wayland-1",
         "Quindelo kann nicht starten: die grafische Sitzung antwortet nicht "
         "(WAYLAND_DISPLAY=wayland-1). Bitte DISPLAY bzw. WAYLAND_DISPLAY auf eine laufende "
         "Sitzung setzen."},
        {":0", "wayland-0",
         "Quindelo kann nicht starten: die grafische Sitzung antwortet nicht (DISPLAY=:0, "
         "WAYLAND_DISPLAY=wayland-0). Bitte DISPLAY bzw. WAYLAND_DISPLAY auf eine laufende "
         "Sitzung setzen."},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(noDisplayMessage("Quindelo", c.display, c.wayland), c.line)
            << (c.display ? c.display : "(unset)") << " " << (c.wayland ? c.wayland : "(unset)");
    }
}

}  // namespace
}  // namespace quindelo
