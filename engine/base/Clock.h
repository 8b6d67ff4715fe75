#pragma once

#include <cstdint>

namespace engine {

// Unix time in seconds: the wall clock, or a virtual clock that starts where the caller
// says and advances only with simulated time (headless runs and tests).
class Clock {
public:
    // The times a clock gives: 1970 to the end of the year 9999. Anything outside is a damaged
    // value or a mistyped option, and arithmetic on it could overflow.
    static constexpr int64_t kLatestUnixSeconds = 253402300799;

    Clock() = default;  // wall clock

    static Clock virtualAt(int64_t unixSeconds);

    // Kept within 0 to kLatestUnixSeconds.
    int64_t unixSeconds() const;
    bool isVirtual() const { return _virtual; }

    // Virtual clock only: set or move the time (simulated frames call advance()).
    void set(int64_t unixSeconds);
    void advance(double seconds);

private:
    bool _virtual = false;
    double _now = 0;
};

}  // namespace engine
