// When the system-time panel's next tick belongs: just past the next second
// boundary of the wall clock, so that the seconds change when the clock's do.
#pragma once

#include "timesource.h"

namespace quindelo {

// The longest wait between two ticks, in milliseconds.
inline constexpr int kTickInterval = 1000;
// How far past a second boundary a tick aims, so that timer slack and the
// clock's finer steps never land it before the boundary.
inline constexpr int kTickMargin = 2;

// Milliseconds from the reading until just past the next second boundary,
// 1 to kTickInterval. A wait of at most one interval from every reading means
// a change of the clock, back or forward, shows at the next tick.
int tickDelay(const TimeOfDay& reading);

}  // namespace quindelo
