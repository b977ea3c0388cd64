#include "ticker.h"

#include <cstdint>

#include "elementname.h"
#include "tickdelay.h"
#include "timesource.h"
#include "umschaltung.h"

namespace quindelo {

Ticker::Ticker(ClockFace& face, const TimeSource& clock) : face_(face), clock_(clock) {}

int Ticker::TmrZeitgeberTimer() {
    const TimeOfDay time = clock_.now();
    DigitalUmschaltung(face_, time.hours, kStd, kAkt);
    DigitalUmschaltung(face_, time.minutes, kMin, kAkt);
    DigitalUmschaltung(face_, time.seconds, kSek, kAkt);
    BinaerUmschaltung(face_, static_cast<std::uint16_t>(time.hours), kStd, kAkt);
    BinaerUmschaltung(face_, static_cast<std::uint16_t>(time.minutes), kMin, kAkt);
    BinaerUmschaltung(face_, static_cast<std::uint16_t>(time.seconds), kSek, kAkt);
    return tickDelay(time);
}

int Ticker::firstTickDelay() const {
    return tickDelay(clock_.now());
}

}  // namespace quindelo
