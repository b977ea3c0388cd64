#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "clock/systemtimesource.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace quindelo {
namespace {

// Sets TZ for the life of the object and puts the old value back.
class ZoneSetting {
public:
    explicit ZoneSetting(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        set(zone);
    }
    ~ZoneSetting() { set(old_ ? old_->c_str() : nullptr); }
    ZoneSetting(const ZoneSetting&) = delete;
    ZoneSetting& operator=(const ZoneSetting&) = delete;

    static void set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone != nullptr ? zone : "");
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
#endif
    }

private:
    std::optional<std::string> old_;
};

int minuteOfDay(const TimeOfDay& time) {
    return time.hours * 60 + time.minutes;
}

// Zone strings in the form both C libraries read: a name and the hours to
// add to the local time to get UTC.
TEST(SystemTimeSource, NewTimeZoneShowsAtTheNextReading) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' zone is not TZ; the Wine tests change it";
#endif
    const struct {
        const char* zone;
        int minutesAhead;  // of UTC
    } kCases[] = {
        {"BBB-5", 5 * 60},
        {"CCC-5:30", 5 * 60 + 30},
        {"DDD3", -3 * 60},
        {"EEE-14", 14 * 60},
    };
    const SystemTimeSource clock;
    for (const auto& c : kCases) {
        ZoneSetting utc("AAA0");
        const TimeOfDay before = clock.now();
        ZoneSetting::set(c.zone);
        const TimeOfDay after = clock.now();
        const int moved = ((minuteOfDay(after) - minuteOfDay(before)) % 1440 + 1440) % 1440;
        const int want = (c.minutesAhead + 1440) % 1440;
        // A minute may begin between the two readings.
        EXPECT_TRUE(moved == want || moved == (want + 1) % 1440)
            << c.zone << ": " << before.hours << ':' << before.minutes << " became " << after.hours
            << ':' << after.minutes;
    }
}

#ifdef _WIN32
// Windows' clock goes by the zone set in Windows, whatever TZ says: neither a
// zone the C runtime reads nor a name it cannot read (which it takes as UTC)
// moves the reading away from GetLocalTime's.
TEST(SystemTimeSource, WindowsLocalTimeWhateverTzSays) {
    const SystemTimeSource clock;
    for (const char* zone : {"CCC-5:30", "DDD3", "Asia/Kolkata", "America/St_Johns"}) {
        ZoneSetting setting(zone);
        SYSTEMTIME windows;
        GetLocalTime(&windows);
        const TimeOfDay reading = clock.now();
        const int moved =
            ((minuteOfDay(reading) - (windows.wHour * 60 + windows.wMinute)) % 1440 + 1440) % 1440;
        // A minute may begin between the two readings.
        EXPECT_TRUE(moved == 0 || moved == 1)
            << "TZ=" << zone << ": " << reading.hours << ':' << reading.minutes
            << "; Windows' local time " << windows.wHour << ':' << windows.wMinute;
    }
}
#endif

// Milliseconds into the minute, which every zone in use today shares with UTC.
int intoMinute(const TimeOfDay& time) {
    return time.seconds * 1000 + time.milliseconds;
}

int intoMinute(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(moment.time_since_epoch()).count() % 60000);
}

// The reading lies between the system clock's own readings just before and
// after it, to the millisecond. Readings go on until one has come from a
// moment that a reading with its seconds or its milliseconds stuck at 0 could
// not match: both readings of the system clock inside one second, neither
// that second's first millisecond nor the minute's first second.
TEST(SystemTimeSource, ReadingCarriesTheSecondsAndMillisecondsOfTheSystemClock) {
    using namespace std::chrono;
    const SystemTimeSource clock;
    const auto deadline = steady_clock::now() + seconds(10);
    bool telling = false;
    while (!telling && steady_clock::now() < deadline) {
        const int before = intoMinute(system_clock::now());
        const TimeOfDay reading = clock.now();
        const int after = intoMinute(system_clock::now());
        const int at = intoMinute(reading);
        if (after < before) {  // a minute began between them
            EXPECT_TRUE(at >= before || at <= after) << before << " < " << at << " < " << after;
        } else {
            EXPECT_TRUE(at >= before && at <= after) << before << " <= " << at << " <= " << after;
            telling = before / 1000 == after / 1000 && before % 1000 != 0 && before >= 1000;
        }
        EXPECT_LT(reading.milliseconds, 1000);
        EXPECT_GE(reading.milliseconds, 0);
        if (::testing::Test::HasFailure()) {
            return;
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_TRUE(telling) << "no reading from inside one second in 10 s";
}

TEST(SystemTimeSource, BrokenDownTimeGivesTheReading) {
    const struct {
        int hour;
        int minute;
        int second;
        int milliseconds;
        TimeOfDay want;
    } kCases[] = {
        {0, 0, 0, 0, {0, 0, 0, 0}},           {12, 34, 56, 789, {12, 34, 56, 789}},
        {23, 59, 58, 999, {23, 59, 58, 999}}, {23, 59, 59, 1, {23, 59, 59, 1}},
        {23, 59, 60, 500, {23, 59, 59, 500}},  // a leap second
        {8, 29, 61, 0, {8, 29, 59, 0}},        // the double leap second older C libraries allow
    };
    for (const auto& c : kCases) {
        std::tm local{};
        local.tm_year = 116;  // the date is not read
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_isdst = 1;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        const TimeOfDay got = timeOfDay(local, c.milliseconds);
        EXPECT_EQ(got.hours, c.want.hours) << c.second;
        EXPECT_EQ(got.minutes, c.want.minutes) << c.second;
        EXPECT_EQ(got.seconds, c.want.seconds) << c.second;
        EXPECT_EQ(got.milliseconds, c.want.milliseconds) << c.second;
    }
}

}  // namespace
}  // namespace quindelo
