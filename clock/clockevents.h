// The events that reach the clock logic, each entered through the default
// error report, so none of them can throw into the window's event loop.
#pragma once

#include <string>
#include <string_view>

#include "boxcontinuations.h"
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

    // Returns when the next tick belongs, in milliseconds; one interval when
    // the clock could not be read.
    int TmrZeitgeberTimer() noexcept;
    // When the first tick belongs; one interval when the clock cannot be read,
    // which that tick then reports.
    int firstTickDelay() const noexcept;
    void EditChange(std::string_view sender) noexcept;
    void EditExit(std::string_view sender) noexcept;
    void ShapeMouseDown(std::string_view sender) noexcept;
    void BitBtnAbbrechenClick() noexcept;

    // For the window's own handlers, so that they report the same way.
    DefaultErrorReport& errorReport() { return report_; }
    // For the window's own boxes, so that they hold back what follows them
    // as the clock's do.
    BoxContinuations& boxes() { return boxes_; }

private:
    BoxContinuations boxes_;
    Ticker ticker_;
    ProgrammablePanel panel_;
    DefaultErrorReport report_;
};

}  // namespace quindelo
