// A time of day that the test sets by hand, and can make unreadable.
#pragma once

#include <stdexcept>
#include <string>

#include "clock/timesource.h"

namespace quindelo::testing {

class SettableClock : public TimeSource {
public:
    TimeOfDay now() const override {
        if (!failure.empty()) {
            throw std::runtime_error(failure);
        }
        return time;
    }

    TimeOfDay time;
    // When not empty, every reading throws std::runtime_error with this message.
    std::string failure;
};

}  // namespace quindelo::testing
