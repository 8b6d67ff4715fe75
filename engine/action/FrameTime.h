#pragma once

// Internal to the action system: how composite actions tell the action manager where in
// the current frame their next child starts, so that an action a call step starts runs
// only for the rest of the frame.

namespace engine {

class ActionManager;

// Taken when a composite's step begins; at(offset) marks the point `offset` seconds of the
// composite's own time after that beginning.
class FrameCursor {
public:
    FrameCursor();
    void at(double localOffset) const;

private:
    ActionManager* _manager;
    double _base = 0;
    double _scale = 1;
};

// Multiplies the manager's time scale while an inner action runs at a speed factor.
class FrameScaleScope {
public:
    explicit FrameScaleScope(float speed);
    ~FrameScaleScope();
    FrameScaleScope(const FrameScaleScope&) = delete;
    FrameScaleScope& operator=(const FrameScaleScope&) = delete;

private:
    ActionManager* _manager;
    float _saved = 1;
};

// Durations within this of their end count as reached: float frame times summed over a
// second miss exact totals by far less, and a frame is a thousand times longer.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace engine
