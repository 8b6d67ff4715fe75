#pragma once

#include <cstdint>
#include <string>

// The coin box's arithmetic. The stored pair is "GameTime" (the Unix time at which
// "Box_Time" was stored) and "Box_Time" (the seconds still to wait then).
namespace CoinBoxClock {

inline constexpr int kFullWait = 14400;  // four hours

// Seconds still to wait at `now`; zero or less means ready. No clamp: a clock turned back
// lengthens the wait. Only kept inside int, which a mangled "GameTime" could leave.
int remaining(int boxTime, int64_t gameTime, int64_t now);

// "h:mm:ss" of a wait, e.g. "4:00:00".
std::string displayText(int seconds);

}  // namespace CoinBoxClock
