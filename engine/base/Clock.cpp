/*
 * Gives Unix time from the system clock or from a stored value moved by set() and advance(), and
 * limits the range on reading.
 */
#include "engine/base/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

Clock Clock::virtualAt(int64_t unixSeconds) {
    Clock c;
    c._virtual = true;
    c._now = static_cast<double>(unixSeconds);
    return c;
}

int64_t Clock::unixSeconds() const {
    // A virtual time of 59.9 reads as 59, but _now keeps the fraction so short frames add up.
    const double now = _virtual ? std::floor(_now) : static_cast<double>(std::time(nullptr));
    if (!(now > 0)) return 0;  // also a clock advanced into NaN
    return static_cast<int64_t>(std::min(now, static_cast<double>(kLatestUnixSeconds)));
}

void Clock::set(int64_t unixSeconds) {
    if (_virtual) _now = static_cast<double>(unixSeconds);
}

void Clock::advance(double seconds) {
    if (_virtual) _now += seconds;
}

}  // namespace engine
