#include "engine/base/Clock.h"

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
    if (_virtual) return static_cast<int64_t>(std::floor(_now));
    return static_cast<int64_t>(std::time(nullptr));
}

void Clock::set(int64_t unixSeconds) {
    if (_virtual) _now = static_cast<double>(unixSeconds);
}

void Clock::advance(double seconds) {
    if (_virtual) _now += seconds;
}

}  // namespace engine
