// The system-time panel's once-a-second refresh.
#pragma once

namespace quindelo {

class ClockFace;
class TimeSource;

class Ticker {
public:
    Ticker(ClockFace& face, const TimeSource& clock);

    // Reads the time of day once, writes the three "Akt" digit fields and then
    // the three "Akt" LED rows from that one reading. Returns the milliseconds
    // from that reading until the next tick belongs (tickDelay()).
    int TmrZeitgeberTimer();

    // The same wait from a reading that is shown nowhere: when to arm the
    // first tick.
    int firstTickDelay() const;

private:
    ClockFace& face_;
    const TimeSource& clock_;
};

}  // namespace quindelo
