// The computer's local clock as a TimeSource.
#pragma once

#include <ctime>

#include "timesource.h"

namespace quindelo {

class SystemTimeSource final : public TimeSource {
public:
    // Reads the clock afresh on every call; a change of the clock or the time
    // zone shows at the next reading.
    TimeOfDay now() const override;
};

// The reading for a local time broken down by the C library and the
// milliseconds into its second. The date is not read; a leap second
// (tm_sec 60) reads as the last second of its minute.
TimeOfDay timeOfDay(const std::tm& local, int milliseconds);

}  // namespace quindelo
