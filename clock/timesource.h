// Where the ticker reads the local time of day.
#pragma once

namespace quindelo {

struct TimeOfDay {
    int hours = 0;         // 0..23
    int minutes = 0;       // 0..59
    int seconds = 0;       // 0..59
    int milliseconds = 0;  // 0..999
};

class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual TimeOfDay now() const = 0;
};

}  // namespace quindelo
