// The computer's local clock as a TimeSource.
#pragma once

#include "timesource.h"

namespace quindelo {

class SystemTimeSource final : public TimeSource {
public:
    // Reads the clock afresh on every call; a change of the clock or the time
    // zone shows at the next reading.
    TimeOfDay now() const override;
};

}  // namespace quindelo
