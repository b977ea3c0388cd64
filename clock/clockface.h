// What the clock logic needs of a window: the text of a digit field and the
// fill colour of an LED, each addressed by element name. The logic keeps no
// state of its own; these texts and colours are all there is.
#pragma once

#include <string>
#include <string_view>

#include "colour.h"

namespace quindelo {

class ClockFace {
public:
    virtual ~ClockFace() = default;

    virtual std::string text(std::string_view field) const = 0;

    // A text equal byte for byte to the current one changes nothing and raises
    // nothing. A different text replaces it and, for a field with a change
    // event, runs that event to completion before returning.
    virtual void setText(std::string_view field, std::string_view text) = 0;

    virtual Colour fill(std::string_view led) const = 0;

    // Writing the colour the LED already has changes nothing; a new colour
    // shows at the LED's next repaint.
    virtual void setFill(std::string_view led, Colour colour) = 0;
};

}  // namespace quindelo
