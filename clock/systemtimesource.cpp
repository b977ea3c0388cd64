#include "systemtimesource.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <chrono>
#endif
#include <ctime>

namespace quindelo {

// The one place where Linux and Windows differ in reading the clock.
#ifdef _WIN32
// Windows' own local time, in the time zone set in Windows, as every Windows
// clock shows it; a change of that zone shows at the next reading. The C
// runtime would go by TZ instead, which Unix tool kits on Windows often set
// to a zone name it cannot read and so takes as UTC.
TimeOfDay SystemTimeSource::now() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::tm local{};
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    return timeOfDay(local, now.wMilliseconds);
}
#else
// The zone is read afresh first: the C library otherwise keeps the zone it
// found at its first reading, and a new TZ or /etc/localtime would never show.
TimeOfDay SystemTimeSource::now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    std::tm local{};
    tzset();
    localtime_r(&seconds, &local);
    return timeOfDay(local, static_cast<int>(duration_cast<milliseconds>(sinceSecond).count()));
}
#endif

TimeOfDay timeOfDay(const std::tm& local, int milliseconds) {
    TimeOfDay time;
    time.hours = local.tm_hour;
    time.minutes = local.tm_min;
    time.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    time.milliseconds = milliseconds;
    return time;
}

}  // namespace quindelo
