/*
 * Declares wrappers that change how an interval action's progress runs but not how long it takes.
 * The base class holds the inner action and forwards start and stop, while a subclass supplies the
 * curve in update() and a matching clone.
 */
#pragma once

#include "engine/action/Action.h"

namespace engine {

// Wraps an interval action and reshapes its progress curve.
class EaseAction : public ActionInterval {
public:
    void start(Node* target) override;
    void stop() override;
    // Borrowed pointer, null when the wrapper was created without an action.
    FiniteTimeAction* getInner() const { return _inner.get(); }

protected:
    explicit EaseAction(Ref<FiniteTimeAction> inner);
    Ref<FiniteTimeAction> _inner;
};

// t^rate
class EaseIn : public EaseAction {
public:
    static Ref<EaseIn> create(Ref<FiniteTimeAction> inner, float rate);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

private:
    using EaseAction::EaseAction;
    // Initial value only; create() replaces it with the caller's rate.
    float _rate = 2;
};

// t^(1/rate)
class EaseOut : public EaseAction {
public:
    static Ref<EaseOut> create(Ref<FiniteTimeAction> inner, float rate);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

private:
    using EaseAction::EaseAction;
    float _rate = 2;
};

// For rates above 1, slow at both ends and fastest in the middle.
class EaseInOut : public EaseAction {
public:
    static Ref<EaseInOut> create(Ref<FiniteTimeAction> inner, float rate);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

private:
    using EaseAction::EaseAction;
    float _rate = 2;
};

// Reaches the end value early, then falls back from it three times, less each time.
class EaseBounceOut : public EaseAction {
public:
    static Ref<EaseBounceOut> create(Ref<FiniteTimeAction> inner);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

private:
    using EaseAction::EaseAction;
};

// Shared curve for bounce-out, 0..1 -> 0..1.
float bounceOutTime(float t);

}  // namespace engine
