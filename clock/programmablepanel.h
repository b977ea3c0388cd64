// The exercise board "Frei Programmierbar": keeps its digit fields and LED
// rows in step, through the face alone.
#pragma once

#include <string_view>

namespace quindelo {

class ClockFace;
class BoxContinuations;

class ProgrammablePanel {
public:
    ProgrammablePanel(ClockFace& face, BoxContinuations& boxes);

    // The field's text changed: parse it (an empty text is 0), refuse a value
    // out of range with the unit's message and, once the box is closed, a
    // reset to "00", and show the value on the unit's LED row. Throws ConversionError for a text
    // that does not parse, leaving the text and the row as they are.
    void EditChange(std::string_view sender);

    // The field lost the focus: an empty text becomes "00", one character c
    // becomes "0" + c.
    void EditExit(std::string_view sender);

    // An LED was pressed: toggle it, then rewrite all three fields from the
    // sums of the lit LEDs; a field's box holds back the fields after it.
    void ShapeMouseDown(std::string_view sender);

    // Writes "00" into the hours, minutes and seconds fields, in that order.
    void BitBtnAbbrechenClick();

private:
    ClockFace& face_;
    BoxContinuations& boxes_;
};

}  // namespace quindelo
