// A time of day that the test sets by hand, and can make unreadable. It counts
// its readings.
#pragma once

#include <stdexcept>
#include <string>

#include "clock/timesource.h"

namespace quindelo::testing {

class SettableClock : public TimeSource {
public:
    TimeOfDay now() const override {
        ++reads;
        if (!failure.empty()) {
            throw std::runtime_error(failure);
        }
        return time;
    }

    TimeOfDay time;
    // When not empty, every reading throws std::runtime_error with this message.
    std::string failure;
    mutable int reads = 0;
};

}  // namespace quindelo::testing
