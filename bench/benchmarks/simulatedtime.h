// The simulated clock's time as a second of the day, which wraps at midnight.
#pragma once

#include <cstdio>
#include <string>

#include "clock/timesource.h"

namespace quindelo::bench {

inline constexpr int kSecondsPerDay = 24 * 60 * 60;

inline TimeOfDay timeAt(int secondOfDay) {
    const int s = ((secondOfDay % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return {s / 3600, s / 60 % 60, s % 60, 0};
}

inline int secondOfDay(int hours, int minutes, int seconds) {
    return hours * 3600 + minutes * 60 + seconds;
}

inline std::string formatTime(int secondOfDay) {
    const TimeOfDay t = timeAt(secondOfDay);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    return text;
}

}  // namespace quindelo::bench
