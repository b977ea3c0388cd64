// The events that reach the clock logic, each entered through the default
// error report, so none of them can throw into the window's event loop.
#pragma once

#include <string>
#include <string_view>

#include "defaulterrorreport.h"
#include "programmablepanel.h"
#include "ticker.h"

namespace quindelo {

class ClockFace;
class MessageBoxes;
class TimeSource;

class ClockEvents {
public:
    ClockEvents(ClockFace& face, MessageBoxes& boxes, const TimeSource& clock,
                std::string applicationTitle);

    void TmrZeitgeberTimer() noexcept;
    void EditChange(std::string_view sender) noexcept;
    void EditExit(std::string_view sender) noexcept;
    void ShapeMouseDown(std::string_view sender) noexcept;
    void BitBtnAbbrechenClick() noexcept;

    // For the window's own handlers, so that they report the same way.
    DefaultErrorReport& errorReport() { return report_; }

private:
    Ticker ticker_;
    ProgrammablePanel panel_;
    DefaultErrorReport report_;
};

}  // namespace quindelo
