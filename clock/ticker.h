// The system-time panel's once-a-second refresh.
#pragma once

namespace quindelo {

class ClockFace;
class TimeSource;

class Ticker {
public:
    Ticker(ClockFace& face, const TimeSource& clock);

    // Reads the time of day once, writes the three "Akt" digit fields and then
    // the three "Akt" LED rows from that one reading.
    void TmrZeitgeberTimer();

private:
    ClockFace& face_;
    const TimeSource& clock_;
};

}  // namespace quindelo
