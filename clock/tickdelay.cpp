#include "tickdelay.h"

#include <algorithm>

namespace quindelo {

int tickDelay(const TimeOfDay& reading) {
    // The reading's milliseconds are cut, not rounded: the boundary may be up
    // to one millisecond nearer than they say, never farther.
    const int intoSecond = std::clamp(reading.milliseconds, 0, kTickInterval - 1);
    return std::min(kTickInterval, kTickInterval - intoSecond + kTickMargin);
}

}  // namespace quindelo
