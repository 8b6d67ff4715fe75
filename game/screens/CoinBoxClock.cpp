#include "game/screens/CoinBoxClock.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Saturating.h"

namespace CoinBoxClock {

int remaining(int boxTime, int64_t gameTime, int64_t now) {
    // Saturating: the times come from the store and the clock, either of which can be far off.
    const int64_t left =
        engine::saturatingSub(static_cast<int64_t>(boxTime), engine::saturatingSub(now, gameTime));
    return static_cast<int>(
        std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string displayText(int seconds) {
    return engine::format("%.1d:%.2d:%.2d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace CoinBoxClock
