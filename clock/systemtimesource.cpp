#include "systemtimesource.h"

#include <chrono>
#include <ctime>

namespace quindelo {

TimeOfDay SystemTimeSource::now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    TimeOfDay time;
    time.hours = local.tm_hour;
    time.minutes = local.tm_min;
    // A leap second shows as the last second of its minute.
    time.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    time.milliseconds = static_cast<int>(duration_cast<milliseconds>(sinceSecond).count());
    return time;
}

}  // namespace quindelo
