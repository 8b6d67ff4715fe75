/*
 * Runs an inner action along a bent time curve. The wrapper lasts as long as the inner action,
 * passes start and stop on to it, and feeds it remapped progress in place of the plain value. A
 * clone wraps a clone of the inner action and keeps the same rate.
 */
#include "engine/action/Ease.h"

#include <cmath>

namespace engine {

// The base class is initialised first, so the duration is read before the pointer is moved into
// _inner.
EaseAction::EaseAction(Ref<FiniteTimeAction> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), _inner(std::move(inner)) {}

void EaseAction::start(Node* target) {
    ActionInterval::start(target);
    if (_inner) _inner->start(target);
}

void EaseAction::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

Ref<EaseIn> EaseIn::create(Ref<FiniteTimeAction> inner, float rate) {
    auto e = Ref<EaseIn>(new EaseIn(std::move(inner)));
    e->_rate = rate;
    return e;
}

void EaseIn::update(float t) {
    if (_inner) _inner->update(std::pow(t, _rate));
}

Ref<FiniteTimeAction> EaseIn::cloneFinite() const {
    return create(_inner ? _inner->cloneFinite() : nullptr, _rate);
}

Ref<EaseOut> EaseOut::create(Ref<FiniteTimeAction> inner, float rate) {
    auto e = Ref<EaseOut>(new EaseOut(std::move(inner)));
    e->_rate = rate;
    return e;
}

void EaseOut::update(float t) {
    // Rate 2 turns 0.25 into 0.5. A rate of 0 or below has no usable inverse, so progress stays
    // linear.
    if (_inner) _inner->update(_rate > 0 ? std::pow(t, 1 / _rate) : t);
}

Ref<FiniteTimeAction> EaseOut::cloneFinite() const {
    return create(_inner ? _inner->cloneFinite() : nullptr, _rate);
}

Ref<EaseInOut> EaseInOut::create(Ref<FiniteTimeAction> inner, float rate) {
    auto e = Ref<EaseInOut>(new EaseInOut(std::move(inner)));
    e->_rate = rate;
    return e;
}

void EaseInOut::update(float t) {
    if (!_inner) return;
    const float u = t * 2;
    // The halves mirror each other and meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    _inner->update(u < 1 ? 0.5f * std::pow(u, _rate) : 1 - 0.5f * std::pow(2 - u, _rate));
}

Ref<FiniteTimeAction> EaseInOut::cloneFinite() const {
    return create(_inner ? _inner->cloneFinite() : nullptr, _rate);
}

Ref<EaseBounceOut> EaseBounceOut::create(Ref<FiniteTimeAction> inner) {
    return Ref<EaseBounceOut>(new EaseBounceOut(std::move(inner)));
}

void EaseBounceOut::update(float t) {
    if (_inner) _inner->update(bounceOutTime(t));
}

Ref<FiniteTimeAction> EaseBounceOut::cloneFinite() const {
    return create(_inner ? _inner->cloneFinite() : nullptr);
}

// Four parabolic arcs, each lower than the one before, meeting the top at 1.
float bounceOutTime(float t) {
    // k equals w squared, so the first arc reaches exactly 1 at t = 1 / w, about 0.364.
    constexpr float k = 7.5625f;
    constexpr float w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        // Moves t to the middle of the arc, where the value dips to 0.75. At either edge the
        // distance is 0.5 / w, which adds 0.25 and brings it back to 1.
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}

}  // namespace engine
