// What the clock logic needs of a window: the text of a digit field and the
// fill colour of an LED, each addressed by element name. The logic keeps no
// state of its own; these texts and colours are all there is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "colour.h"

namespace quindelo {

class ClockFace {
public:
    virtual ~ClockFace() = default;

    virtual std::string text(std::string_view field) const = 0;

    // A text equal byte for byte to the current one changes nothing and raises
    // nothing. A different text replaces it and, for a field of the
    // programmable panel, runs the change handler to completion before
    // returning.
    void setText(std::string_view field, std::string_view text);

    virtual Colour fill(std::string_view led) const = 0;

    // Writing the colour the LED already has changes nothing; a new colour
    // shows at the LED's next repaint.
    virtual void setFill(std::string_view led, Colour colour) = 0;

    // From now on a change of a programmable field's text runs handler with
    // the field's name; an empty handler runs nothing.
    void onChange(std::function<void(std::string_view field)> handler) {
        changeHandler_ = std::move(handler);
    }

protected:
    // Replaces the field's text when it differs byte for byte; true when it did.
    virtual bool writeText(std::string_view field, std::string_view text) = 0;

private:
    std::function<void(std::string_view)> changeHandler_;
};

}  // namespace quindelo
