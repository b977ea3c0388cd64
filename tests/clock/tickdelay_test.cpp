#include "clock/tickdelay.h"

#include <gtest/gtest.h>

namespace quindelo {
namespace {

TEST(TickDelay, AimsJustPastTheNextSecondBoundary) {
    const struct {
        int milliseconds;
        int delay;
    } kCases[] = {
        {0, 1000},  // the boundary may be a whole interval away: no more than that
        {1, 1000}, {2, 1000}, {3, 999},    {500, 502},
        {997, 5},  {999, 3},  {-40, 1000},  // out of range: as the nearest reading in range
        {1000, 3}, {5000, 3},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(tickDelay(TimeOfDay{12, 0, 0, c.milliseconds}), c.delay) << c.milliseconds;
    }
}

// The reading's milliseconds are cut, so the true moment lies anywhere in
// [ms, ms + 1). From each, the tick must land after the boundary, by no more
// than the margin and that millisecond, and never wait longer than an interval.
TEST(TickDelay, EveryReadingLandsAfterTheBoundaryWithinTheMargin) {
    for (int ms = 0; ms < 1000; ++ms) {
        const int delay = tickDelay(TimeOfDay{0, 0, 0, ms});
        EXPECT_GE(delay, 1) << ms;
        EXPECT_LE(delay, kTickInterval) << ms;
        EXPECT_GE(ms + delay, 1000) << ms;  // the latest true moment, ms + 0.999, still after
        EXPECT_LE(ms + delay, 1000 + kTickMargin) << ms;
    }
}

}  // namespace
}  // namespace quindelo
