#include "systemtimesource.h"

#include <chrono>
#include <ctime>

namespace quindelo {

namespace {

// The one place where Linux and Windows differ in reading the clock. The zone
// is read afresh first: the C library otherwise keeps the zone it found at
// its first reading, and a new TZ or /etc/localtime would never show.
std::tm localTime(std::time_t seconds) {
    std::tm local{};
#ifdef _WIN32
    _tzset();
    localtime_s(&local, &seconds);
#else
    tzset();
    localtime_r(&seconds, &local);
#endif
    return local;
}

}  // namespace

TimeOfDay SystemTimeSource::now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    return timeOfDay(localTime(seconds),
                     static_cast<int>(duration_cast<milliseconds>(sinceSecond).count()));
}

TimeOfDay timeOfDay(const std::tm& local, int milliseconds) {
    TimeOfDay time;
    time.hours = local.tm_hour;
    time.minutes = local.tm_min;
    time.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    time.milliseconds = milliseconds;
    return time;
}

}  // namespace quindelo
