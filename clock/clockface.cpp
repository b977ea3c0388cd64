#include "clockface.h"

#include "elementname.h"

namespace quindelo {

void ClockFace::setText(std::string_view field, std::string_view text) {
    // Only the programmable fields have a change event; the system time's
    // fields are written by the tick alone.
    if (writeText(field, text) && field.ends_with(kProg) && changeHandler_) {
        changeHandler_(field);
    }
}

}  // namespace quindelo
