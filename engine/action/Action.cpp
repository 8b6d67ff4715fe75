/*
 * Turns frame time into progress: an interval adds up dt and gives update() a fraction that is
 * exactly 1 on its last step, while an instant calls update(1) once.
 */
#include "engine/action/Action.h"

#include <algorithm>

#include "engine/action/FrameTime.h"

namespace engine {

ActionInterval::ActionInterval(float duration) {
    _duration = std::max(duration, 0.0f);
}

void ActionInterval::start(Node* target) {
    FiniteTimeAction::start(target);
    _time = 0;
    _elapsed = 0;
    _firstTick = true;
    _done = false;
    _overshoot = 0;
}

bool ActionInterval::advance(float dt) {
    _firstTick = false;
    _time += dt;
    _elapsed = static_cast<float>(_time);
    // The tolerance lets a sum just short of the duration finish now instead of a frame later; the
    // excess is then negative and counts as 0.
    if (_time + kTimeEpsilon < _duration) return false;
    _done = true;
    _overshoot = static_cast<float>(std::max(0.0, _time - _duration));
    return true;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    const bool finished = advance(dt);
    const float t = finished || _duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, _time / _duration));
    update(t);
}

void ActionInstant::start(Node* target) {
    FiniteTimeAction::start(target);
    _done = false;
    _overshoot = 0;
}

void ActionInstant::step(float dt) {
    if (_done) return;
    // Done before running, so a call step that re-enters the action sees it finished.
    _done = true;
    _overshoot = dt;
    update(1);
}

}  // namespace engine
