/*
 * Passes the window's events to the ticker and the panel inside report_'s guard, which turns an
 * exception into an error box. Steps that follow a closed box go through the same guard;
 * firstTickDelay instead drops its error silently.
 */
#include "clockevents.h"

#include "tickdelay.h"

namespace quindelo {

// boxes_ is declared first because panel_ and report_ are built on it; its lambda touches report_
// only when a step runs, after construction.
ClockEvents::ClockEvents(ClockFace& face, MessageBoxes& boxes, const TimeSource& clock,
                         std::string applicationTitle)
    : boxes_(boxes, [this](const BoxContinuations::Step& step) { report_.guard(step); }),
      ticker_(face, clock),
      panel_(face, boxes_),
      report_(boxes_, std::move(applicationTitle)) {}

int ClockEvents::TmrZeitgeberTimer() noexcept {
    int delay = kTickInterval;
    report_.guard([&] { delay = ticker_.TmrZeitgeberTimer(); });
    return delay;
}

int ClockEvents::firstTickDelay() const noexcept {
    try {
        return ticker_.firstTickDelay();
    } catch (...) {
        return kTickInterval;
    }
}

void ClockEvents::EditChange(std::string_view sender) noexcept {
    report_.guard([&] { panel_.EditChange(sender); });
}

void ClockEvents::EditExit(std::string_view sender) noexcept {
    report_.guard([&] { panel_.EditExit(sender); });
}

void ClockEvents::ShapeMouseDown(std::string_view sender) noexcept {
    report_.guard([&] { panel_.ShapeMouseDown(sender); });
}

void ClockEvents::BitBtnAbbrechenClick() noexcept {
    report_.guard([&] { panel_.BitBtnAbbrechenClick(); });
}

}  // namespace quindelo
