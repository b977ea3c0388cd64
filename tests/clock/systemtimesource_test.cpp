#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "clock/systemtimesource.h"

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

}  // namespace
}  // namespace quindelo
