#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of everything a node can run. The action manager calls start() once, then
// step(dt) each frame until isDone().
class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int kInvalidTag = -1;
    virtual ~Action() = default;

    virtual void start(Node* target) {
        _target = target;
        ++_starts;
    }
    virtual void stop() { _target = nullptr; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A fresh, unstarted copy (actions are templates that can be run more than once).
    virtual Ref<Action> clone() const = 0;

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // Time of the current frame left after this action finished in its last step (0 while
    // it runs). Sequences pass it on to the next step.
    float overshoot() const { return _overshoot; }

protected:
    // Composites call this after stepping a child: false once a call step has stopped or
    // restarted this action, so the composite must not go on.
    bool stillRunning(unsigned startsBefore) const { return _target && _starts == startsBefore; }

    Node* _target = nullptr;
    int _tag = kInvalidTag;
    float _overshoot = 0;
    unsigned _starts = 0;  // bumped by every start()
};

// An action with a duration in seconds; update(t) receives the progress 0..1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    virtual void update(float t) = 0;
    virtual Ref<FiniteTimeAction> reverse() const { return nullptr; }
    Ref<Action> clone() const override { return cloneFinite(); }
    virtual Ref<FiniteTimeAction> cloneFinite() const = 0;

protected:
    float _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    float getElapsed() const { return _elapsed; }

protected:
    explicit ActionInterval(float duration = 0);
    // Adds dt to the running time; true once the duration is reached (then overshoot() is set).
    bool advance(float dt);
    double _time = 0;  // running time, summed in double so long chains keep frame accuracy
    float _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

// Runs once, in the frame it starts.
class ActionInstant : public FiniteTimeAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

}  // namespace engine
