/*
 * Composite actions split one frame's dt among their children, and leaf actions turn progress into
 * node properties. A composite's start() starts one or all of its children, its step() goes by
 * their isDone() and overshoot(), and its stop() stops them before clearing its own target. After
 * a child step the composites check stillRunning(), because a callback may have stopped or
 * restarted them. Leaf intervals that change a node read its current state in start(), so start()
 * must come before update() and needs a non-null node. Copies are built through create() from the
 * settings, so no run state carries over.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/FrameTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

float sumDurations(const std::vector<Ref<FiniteTimeAction>>& steps) {
    // Summed in double, so many short steps lose less precision before the total is narrowed to
    // float.
    double total = 0;
    for (const auto& s : steps) total += s->getDuration();
    return static_cast<float>(total);
}

float longestDuration(const std::vector<Ref<FiniteTimeAction>>& steps) {
    float longest = 0;
    for (const auto& s : steps) longest = std::max(longest, s->getDuration());
    return longest;
}

// Dropping nulls here lets the loops of Sequence and Together dereference each step unchecked.
std::vector<Ref<FiniteTimeAction>> withoutNulls(std::vector<Ref<FiniteTimeAction>> steps) {
    std::erase(steps, nullptr);
    return steps;
}

// Steps hold their own target and progress, so a copied composite needs copied steps; shared ones
// would let two runs overwrite each other's state.
std::vector<Ref<FiniteTimeAction>> cloneAll(const std::vector<Ref<FiniteTimeAction>>& steps) {
    std::vector<Ref<FiniteTimeAction>> out;
    out.reserve(steps.size());
    for (const auto& s : steps) out.push_back(s->cloneFinite());
    return out;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Composites driven by progress (an easing around them) can only move forward in time.
template <class T>
void seekForward(T& action, double time, double target) {
    // With a duration of 2, a time of 0.5 and a progress of 0.4 the target is 0.8, so the action
    // is stepped by 0.3. A progress that stands still or goes back does nothing.
    if (target > time) action.step(static_cast<float>(target - time));
}

}  // namespace

// ---- Sequence

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> steps) {
    auto seq = make<Sequence>();
    seq->_steps = withoutNulls(std::move(steps));
    seq->_duration = sumDurations(seq->_steps);
    return seq;
}

void Sequence::start(Node* target) {
    ActionInterval::start(target);
    _index = 0;
    // Only the first step starts now. Later ones start when they are reached, so a MoveTo in
    // second place takes its origin from where the first step left the node.
    if (!_steps.empty()) _steps.front()->start(target);
}

void Sequence::step(float dt) {
    if (_done) return;
    // Taken before any child runs: a callback that restarts this sequence bumps _starts, and one
    // that stops it clears _target. Either way the check below ends this call before it disturbs
    // _index.
    const unsigned run = _starts;
    const FrameCursor cursor;
    _time += dt;
    _elapsed = static_cast<float>(_time);
    float remaining = dt;
    // For steps of 0.1 and 0.5 seconds and a dt of 0.25, the first finishes with 0.15 left, the
    // cursor moves to 0.1 and the second is stepped by 0.15. Instant steps use no time, so several
    // can run in one pass.
    while (_index < _steps.size()) {
        FiniteTimeAction& current = *_steps[_index];
        cursor.at(dt - remaining);
        current.step(remaining);
        if (!stillRunning(run) || !current.isDone()) return;
        // What the finished step left of this frame runs the next one.
        remaining = std::min(current.overshoot(), remaining);
        // The finished step is stopped before the next one starts. If the same action is listed
        // twice in a row, the other order would clear the target it had just been given.
        current.stop();
        if (++_index < _steps.size()) _steps[_index]->start(_target);
    }
    // Reached by finishing the last step, not by comparing _time with _duration. An empty sequence
    // gets here at once and hands on the whole dt.
    _done = true;
    _overshoot = remaining;
}

void Sequence::stop() {
    // Steps that finished were already stopped in step() and later ones have not started, so the
    // current one is enough. After the last step _index equals the size and nothing is left to
    // stop.
    if (_index < _steps.size()) _steps[_index]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    seekForward(*this, _time, double(t) * _duration);
}

Ref<FiniteTimeAction> Sequence::cloneFinite() const {
    return create(cloneAll(_steps));
}

Ref<FiniteTimeAction> Sequence::reverse() const {
    std::vector<Ref<FiniteTimeAction>> reversed;
    for (auto it = _steps.rbegin(); it != _steps.rend(); ++it) {
        auto r = (*it)->reverse();
        // One step without a reverse makes the whole result null, so callers must check it.
        if (!r) return nullptr;
        reversed.push_back(std::move(r));
    }
    return create(std::move(reversed));
}

// ---- Together

Ref<Together> Together::create(std::vector<Ref<FiniteTimeAction>> steps) {
    auto together = make<Together>();
    together->_steps = withoutNulls(std::move(steps));
    together->_duration = longestDuration(together->_steps);
    return together;
}

void Together::start(Node* target) {
    ActionInterval::start(target);
    // All children start together and read the same initial node state. Two MoveBy children still
    // add up, as each keeps the moves of the other.
    for (const auto& s : _steps) s->start(target);
}

void Together::step(float dt) {
    if (_done) return;
    const unsigned run = _starts;
    const FrameCursor cursor;
    _time += dt;
    _elapsed = static_cast<float>(_time);
    bool allDone = true;
    for (const auto& s : _steps) {
        // A finished child is skipped and does not hold back allDone, but it keeps its target
        // until stop().
        if (s->isDone()) continue;
        // Every child begins at the start of this step, so the used time is set back to 0; an
        // earlier child, such as a nested Sequence, reports later points of its own.
        cursor.at(0);
        s->step(dt);
        if (!stillRunning(run)) return;
        allDone = allDone && s->isDone();
    }
    if (!allDone) return;
    _done = true;
    // With a longest child of 1 second, a dt of 0.25 and _time now at 1.1, 0.1 is left over. The
    // clamp keeps the result within this step even if the children ended earlier or later than
    // _duration says.
    _overshoot = static_cast<float>(std::clamp(_time - _duration, 0.0, double(dt)));
}

void Together::stop() {
    for (const auto& s : _steps) s->stop();
    ActionInterval::stop();
}

void Together::update(float t) {
    seekForward(*this, _time, double(t) * _duration);
}

Ref<FiniteTimeAction> Together::cloneFinite() const {
    return create(cloneAll(_steps));
}

// ---- Repeat

Ref<Repeat> Repeat::create(Ref<FiniteTimeAction> inner, unsigned times) {
    auto repeat = make<Repeat>();
    // The duration must be read before inner is moved away. An inner action of 0.4 seconds run 3
    // times gives 1.2.
    repeat->_duration = inner ? static_cast<float>(double(inner->getDuration()) * times) : 0.0f;
    repeat->_inner = std::move(inner);
    repeat->_times = times;
    return repeat;
}

void Repeat::start(Node* target) {
    ActionInterval::start(target);
    _done_count = 0;
    if (_inner && _times > 0) _inner->start(target);
}

void Repeat::step(float dt) {
    if (_done) return;
    _time += dt;
    _elapsed = static_cast<float>(_time);
    // With nothing to run, the action finishes on its first step and passes on the whole dt.
    if (!_inner || _times == 0) {
        _done = true;
        _overshoot = dt;
        return;
    }
    const unsigned run = _starts;
    const FrameCursor cursor;
    float remaining = dt;
    for (;;) {
        cursor.at(dt - remaining);
        _inner->step(remaining);
        if (!stillRunning(run) || !_inner->isDone()) return;
        // Capped at the time that was available, so the next round cannot get more than this frame
        // still had.
        remaining = std::min(_inner->overshoot(), remaining);
        _inner->stop();
        // The last round returns before start(), which leaves _inner stopped.
        if (++_done_count >= _times) {
            _done = true;
            _overshoot = remaining;
            return;
        }
        _inner->start(_target);
    }
}

void Repeat::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    seekForward(*this, _time, double(t) * _duration);
}

Ref<FiniteTimeAction> Repeat::cloneFinite() const {
    return create(_inner ? _inner->cloneFinite() : nullptr, _times);
}

// ---- Forever

Ref<Forever> Forever::create(Ref<FiniteTimeAction> inner) {
    auto forever = make<Forever>();
    forever->_inner = std::move(inner);
    return forever;
}

void Forever::start(Node* target) {
    Action::start(target);
    if (_inner) _inner->start(target);
}

void Forever::step(float dt) {
    if (!_inner) return;
    const unsigned run = _starts;
    const FrameCursor cursor;
    // An inner action that takes no time runs once a frame rather than without end.
    const bool takesTime = _inner->getDuration() > 2 * kTimeEpsilon;
    float remaining = dt;
    // With an inner action of 0.4 seconds and steps of 0.25, the second step ends a round with 0.1
    // left and begins the next round with it, so the rounds do not drift from the clock.
    for (;;) {
        cursor.at(dt - remaining);
        _inner->step(remaining);
        if (!stillRunning(run) || !_inner->isDone()) return;
        remaining = std::min(_inner->overshoot(), remaining);
        _inner->stop();
        _inner->start(_target);
        if (!takesTime) return;
    }
}

void Forever::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}

Ref<Action> Forever::clone() const {
    return create(_inner ? _inner->cloneFinite() : nullptr);
}

// ---- Speed

Ref<Speed> Speed::create(Ref<Action> inner, float speed) {
    auto s = make<Speed>();
    s->_inner = std::move(inner);
    s->_speed = speed;
    return s;
}

void Speed::start(Node* target) {
    Action::start(target);
    // Action::start() does not touch _overshoot, so without this a second run would show the value
    // left by the first.
    _overshoot = 0;
    if (_inner) _inner->start(target);
}

void Speed::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    if (!_inner || _inner->isDone()) return;
    const unsigned run = _starts;
    // A negative factor counts as 0, which freezes the inner action: it is still stepped, but by
    // no time.
    const float speed = std::max(_speed, 0.0f);
    {
        // The block limits the factor to the inner step, so composites inside it can report their
        // position in frame time.
        const FrameScaleScope scope(speed);
        _inner->step(dt * speed);
    }
    if (!stillRunning(run)) return;
    // Inner time is turned back into frame time: at speed 2 a dt of 0.1 becomes 0.2, and 0.06 left
    // inside means 0.03 left here. Speed 0 cannot be divided by and leaves nothing over.
    if (_inner->isDone()) _overshoot = speed > 0 ? std::min(_inner->overshoot() / speed, dt) : 0.0f;
}

bool Speed::isDone() const {
    return !_inner || _inner->isDone();
}

Ref<Action> Speed::clone() const {
    return create(_inner ? _inner->clone() : nullptr, _speed);
}

// ---- DelayTime

Ref<DelayTime> DelayTime::create(float duration) {
    // The inherited constructor keeps the protected access it has in ActionInterval, so it is
    // called with new in this member and not through an outside helper.
    return Ref<DelayTime>(new DelayTime(duration));
}

// ---- movement and transform

Ref<MoveTo> MoveTo::create(float duration, Vec2 to) {
    auto a = Ref<MoveTo>(new MoveTo(duration));
    a->_to = to;
    return a;
}

void MoveTo::start(Node* target) {
    ActionInterval::start(target);
    _from = target->getPosition();
    // The path is fixed here, so a move made by others during the run is overwritten by the next
    // update.
    _delta = _to - _from;
}

void MoveTo::update(float t) {
    // The end sets _to itself, as _from plus _delta may differ from it by rounding.
    if (_target) _target->setPosition(t >= 1 ? _to : _from + _delta * t);
}

Ref<FiniteTimeAction> MoveTo::cloneFinite() const {
    return create(_duration, _to);
}

Ref<MoveBy> MoveBy::create(float duration, Vec2 by) {
    auto a = Ref<MoveBy>(new MoveBy(duration));
    a->_delta = by;
    return a;
}

void MoveBy::start(Node* target) {
    ActionInterval::start(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Moves made by others meanwhile are kept, so relative moves add up.
    _start += _target->getPosition() - _previous;
    // From 0 with a delta of 10, half way gives 5. If something else then moves the node to 8,
    // _start becomes 3 and the end lands on 13.
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

Ref<FiniteTimeAction> MoveBy::cloneFinite() const {
    return create(_duration, _delta);
}

Ref<FiniteTimeAction> MoveBy::reverse() const {
    return create(_duration, -_delta);
}

Ref<JumpBy> JumpBy::create(float duration, Vec2 by, float height, int jumps) {
    auto a = Ref<JumpBy>(new JumpBy(duration));
    a->_delta = by;
    a->_height = height;
    // A count of 0 would give no arc, and a negative one would turn the arcs downwards.
    a->_jumps = std::max(jumps, 1);
    return a;
}

void JumpBy::start(Node* target) {
    ActionInterval::start(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // The position within the current jump, 0 to 1. With 2 jumps, a t of 0.25 gives 0.5, the top
    // of the first arc, and a t of 0.5 gives 0, back on the straight path.
    const float frac = t >= 1 ? 0.0f : std::fmod(t * float(_jumps), 1.0f);
    const Vec2 offset{_delta.x * t, _delta.y * t + _height * 4 * frac * (1 - frac)};
    _start += _target->getPosition() - _previous;
    _previous = _start + offset;
    _target->setPosition(_previous);
}

Ref<FiniteTimeAction> JumpBy::cloneFinite() const {
    return create(_duration, _delta, _height, _jumps);
}

Ref<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ref<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    auto a = Ref<ScaleTo>(new ScaleTo(duration));
    a->_toX = sx;
    a->_toY = sy;
    return a;
}

void ScaleTo::start(Node* target) {
    ActionInterval::start(target);
    _fromX = target->getScaleX();
    _fromY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    if (t >= 1)
        _target->setScale(_toX, _toY);
    else
        _target->setScale(lerp(_fromX, _toX, t), lerp(_fromY, _toY, t));
}

Ref<FiniteTimeAction> ScaleTo::cloneFinite() const {
    return create(_duration, _toX, _toY);
}

Ref<ScaleBy> ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ref<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    auto a = Ref<ScaleBy>(new ScaleBy(duration));
    a->_byX = sx;
    a->_byY = sy;
    return a;
}

void ScaleBy::start(Node* target) {
    ActionInterval::start(target);
    _fromX = target->getScaleX();
    _fromY = target->getScaleY();
}

void ScaleBy::update(float t) {
    // The factor applies to the scale found at start, so it does not compound from frame to frame:
    // from 2 with a factor of 3, half way is 4 and the end is 6.
    if (_target) _target->setScale(lerp(_fromX, _fromX * _byX, t), lerp(_fromY, _fromY * _byY, t));
}

Ref<FiniteTimeAction> ScaleBy::cloneFinite() const {
    return create(_duration, _byX, _byY);
}

Ref<RotateTo> RotateTo::create(float duration, float degrees) {
    auto a = Ref<RotateTo>(new RotateTo(duration));
    a->_to = degrees;
    return a;
}

void RotateTo::start(Node* target) {
    ActionInterval::start(target);
    _from = target->getRotation();
    // The short way round.
    _delta = std::remainder(_to - _from, 360.0f);
}

void RotateTo::update(float t) {
    // From 350 to 10 the difference of -340 becomes a _delta of 20, so the angle climbs towards
    // 370 and the last update sets 10, which faces the same way.
    if (_target) _target->setRotation(t >= 1 ? _to : _from + _delta * t);
}

Ref<FiniteTimeAction> RotateTo::cloneFinite() const {
    return create(_duration, _to);
}

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
    auto a = Ref<RotateBy>(new RotateBy(duration));
    a->_by = degrees;
    return a;
}

void RotateBy::start(Node* target) {
    ActionInterval::start(target);
    _from = target->getRotation();
}

void RotateBy::update(float t) {
    // The full angle is used, so 720 makes two turns. Unlike in MoveBy, a rotation set by others
    // during the run is overwritten.
    if (_target) _target->setRotation(_from + _by * t);
}

Ref<FiniteTimeAction> RotateBy::cloneFinite() const {
    return create(_duration, _by);
}

// ---- appearance

Ref<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    auto a = Ref<FadeTo>(new FadeTo(duration));
    a->_to = opacity;
    return a;
}

void FadeTo::start(Node* target) {
    ActionInterval::start(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Rounded and not cut off: from 0 to 255, half way gives 127.5, stored as 128. The clamp below
    // covers a t under 0, which could leave the range of a byte.
    const float v = t >= 1 ? float(_to) : std::round(lerp(float(_from), float(_to), t));
    _target->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
}

Ref<FiniteTimeAction> FadeTo::cloneFinite() const {
    return create(_duration, _to);
}

Ref<FadeIn> FadeIn::create(float duration) {
    auto a = Ref<FadeIn>(new FadeIn(duration));
    a->_to = 255;
    return a;
}

Ref<FadeOut> FadeOut::create(float duration) {
    auto a = Ref<FadeOut>(new FadeOut(duration));
    a->_to = 0;
    return a;
}

Ref<TintTo> TintTo::create(float duration, Color3B to) {
    auto a = Ref<TintTo>(new TintTo(duration));
    a->_to = to;
    return a;
}

void TintTo::start(Node* target) {
    ActionInterval::start(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::clamp(std::round(lerp(float(a), float(b), t)), 0.0f, 255.0f));
    };
    _target->setColor(
        t >= 1 ? _to : Color3B{channel(_from.r, _to.r), channel(_from.g, _to.g), channel(_from.b, _to.b)});
}

Ref<FiniteTimeAction> TintTo::cloneFinite() const {
    return create(_duration, _to);
}

Ref<ProgressTo> ProgressTo::create(float duration, float percent) {
    auto a = Ref<ProgressTo>(new ProgressTo(duration));
    a->_to = percent;
    return a;
}

void ProgressTo::start(Node* target) {
    ActionInterval::start(target);
    // On a node that is not a ProgressBar the action changes nothing but still takes its full
    // duration.
    const auto* bar = dynamic_cast<ProgressBar*>(target);
    _from = bar ? bar->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    // Casting a null _target gives null too, so this one test also covers a stopped action.
    if (auto* bar = dynamic_cast<ProgressBar*>(_target))
        bar->setPercentage(t >= 1 ? _to : lerp(_from, _to, t));
}

Ref<FiniteTimeAction> ProgressTo::cloneFinite() const {
    return create(_duration, _to);
}

// ---- instant steps

Ref<Show> Show::create() {
    return make<Show>();
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Ref<Hide> Hide::create() {
    return make<Hide>();
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Ref<FlipX> FlipX::create(bool flipped) {
    auto a = make<FlipX>();
    a->_flip = flipped;
    return a;
}
void FlipX::update(float) {
    // Other kinds of node are left alone, and the step still counts as done.
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flip);
}

Ref<FlipY> FlipY::create(bool flipped) {
    auto a = make<FlipY>();
    a->_flip = flipped;
    return a;
}
void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flip);
}

Ref<Place> Place::create(Vec2 pos) {
    auto a = make<Place>();
    a->_pos = pos;
    return a;
}
void Place::update(float) {
    if (_target) _target->setPosition(_pos);
}

Ref<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = make<CallFunc>();
    a->_fn = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    // Runs outside code in the middle of a step. It may stop or restart the surrounding actions,
    // which is why they check stillRunning() afterwards.
    if (_fn) _fn();
}

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    auto a = make<CallFuncN>();
    a->_fn = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    if (_fn && _target) _fn(_target);
}

Ref<RemoveSelf> RemoveSelf::create() {
    return make<RemoveSelf>();
}
void RemoveSelf::update(float) {
    // Removal can stop the actions of this node while they are being stepped, so _target may be
    // null once the call returns and must not be used after it.
    if (_target) _target->removeFromParent();
}

}  // namespace engine
