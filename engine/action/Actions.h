/*
 * Building blocks for node animations: composites that order, overlap, repeat or rescale other
 * actions, intervals that change a property over time, and instants that act once. Objects come
 * from create() and hold both their settings, which cloneFinite() or clone() copies, and the state
 * of one run, which start() resets. Sequence, Together, Repeat and Forever take only
 * FiniteTimeAction children, so a Forever or a Speed, being plain Actions, cannot be put inside
 * them. To run the same animation on two nodes at once, clone it.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// Held only through Ref in this header, so a forward declaration is enough.
class Animation;
class SpriteFrame;

// ---- sequencing

// Steps one after another; time left over by a finished step runs the next step in the
// same frame, so a chain of waits lands on the frame its total time names.
class Sequence : public ActionInterval {
public:
    static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> steps);
    static Ref<Sequence> create(std::initializer_list<Ref<FiniteTimeAction>> steps) {
        // The list is copied into a vector, because the elements of an initializer_list cannot be
        // moved out.
        return create(std::vector<Ref<FiniteTimeAction>>(steps));
    }
    void start(Node* target) override;
    void step(float dt) override;
    void stop() override;
    // For an outer action that drives this one by progress: the progress becomes a time, and the
    // difference goes through step().
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> _steps;
    // The step now running; equal to _steps.size() once all have finished.
    size_t _index = 0;
};

// Steps side by side; lasts as long as the longest.
class Together : public ActionInterval {
public:
    // An empty list is valid and finishes in its first step.
    static Ref<Together> create(std::vector<Ref<FiniteTimeAction>> steps);
    static Ref<Together> create(std::initializer_list<Ref<FiniteTimeAction>> steps) {
        return create(std::vector<Ref<FiniteTimeAction>>(steps));
    }
    void start(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

private:
    // No index is needed, as each child's isDone() tells whether it still takes part.
    std::vector<Ref<FiniteTimeAction>> _steps;
};

// Runs one action a fixed number of times, handing the time left by one round to the next. A null
// inner action or a count of 0 finishes on the first step.
class Repeat : public ActionInterval {
public:
    static Ref<Repeat> create(Ref<FiniteTimeAction> inner, unsigned times);
    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

private:
    Ref<FiniteTimeAction> _inner;
    // _done_count is the number of rounds finished in this run; start() sets it back to 0.
    unsigned _times = 1, _done_count = 0;
};

// Repeats for ever; never done.
class Forever : public Action {
public:
    static Ref<Forever> create(Ref<FiniteTimeAction> inner);
    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // The manager drops an action once it is done, so this one runs until it is stopped from
    // outside.
    bool isDone() const override { return false; }
    Ref<Action> clone() const override;

private:
    // May be null; step() then does nothing, yet the action still counts as running.
    Ref<FiniteTimeAction> _inner;
};

// Runs an action at a speed factor that may change while it runs.
class Speed : public Action {
public:
    static Ref<Speed> create(Ref<Action> inner, float speed);
    // Takes effect at the next step. The value is stored as given, and step() treats a negative
    // one as 0.
    void setSpeed(float s) { _speed = s; }
    float getSpeed() const { return _speed; }
    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Asks the inner action and keeps no flag of its own, so a Speed around a Forever never ends,
    // and one without an inner action is done at once.
    bool isDone() const override;
    Ref<Action> clone() const override;
    // Ownership stays with this object; null when it was created without an inner action.
    Action* getInnerAction() const { return _inner.get(); }

private:
    Ref<Action> _inner;
    // clone() copies the current value, including a change made by setSpeed().
    float _speed = 1;
};

// Fills time in a Sequence: the base class counts the seconds and update() has nothing to change.
class DelayTime : public ActionInterval {
public:
    static Ref<DelayTime> create(float duration);
    void update(float) override {}
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_duration); }
    using ActionInterval::ActionInterval;
};

// ---- movement and transform

class MoveTo : public ActionInterval {
public:
    static Ref<MoveTo> create(float duration, Vec2 to);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    // _to is the setting that a clone receives; start() works out the other two from the node for
    // each run.
    Vec2 _from, _to, _delta;
};

// Moves by an offset from wherever the node is at start, and tolerates other moves during the run.
class MoveBy : public ActionInterval {
public:
    static Ref<MoveBy> create(float duration, Vec2 by);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    using ActionInterval::ActionInterval;
    // _previous is the position last written. Any difference from the node's actual position is
    // someone else's move and is added to _start.
    Vec2 _delta, _start, _previous;
};

// Travels like MoveBy, with parabolic arcs added to y.
class JumpBy : public ActionInterval {
public:
    static Ref<JumpBy> create(float duration, Vec2 by, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    Vec2 _delta, _start, _previous;
    // Peak of each arc above the straight path, reached half way through a jump.
    float _height = 0;
    int _jumps = 1;
};

class ScaleTo : public ActionInterval {
public:
    static Ref<ScaleTo> create(float duration, float scale);
    static Ref<ScaleTo> create(float duration, float sx, float sy);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    float _fromX = 1, _fromY = 1, _toX = 1, _toY = 1;
};

// Multiplies the scale found at start; a factor of 1 leaves that axis as it is.
class ScaleBy : public ActionInterval {
public:
    static Ref<ScaleBy> create(float duration, float scale);
    static Ref<ScaleBy> create(float duration, float sx, float sy);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    float _byX = 1, _byY = 1, _fromX = 1, _fromY = 1;
};

// Turns to an absolute angle by at most half a turn; RotateBy is the one for longer or directed
// turns.
class RotateTo : public ActionInterval {
public:
    static Ref<RotateTo> create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    float _from = 0, _to = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static Ref<RotateBy> create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    float _by = 0, _from = 0;
};

// ---- appearance

class FadeTo : public ActionInterval {
public:
    static Ref<FadeTo> create(float duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    // _from is read from the node at each start, so FadeIn and FadeOut also begin at its current
    // opacity and do not jump to an extreme first.
    uint8_t _from = 0, _to = 0;
};

class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(float duration);
    // Overridden to keep the type; the inherited version would return a plain FadeTo.
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_duration); }
    using FadeTo::FadeTo;
};

// Ends at opacity 0 but does not touch the visible flag; Hide changes that.
class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(float duration);
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_duration); }
    using FadeTo::FadeTo;
};

// Blends red, green and blue separately and leaves the opacity alone.
class TintTo : public ActionInterval {
public:
    static Ref<TintTo> create(float duration, Color3B to);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    Color3B _from, _to;
};

// Plays the frames of an animation on a sprite.
class Animate : public ActionInterval {
public:
    static Ref<Animate> create(const Ref<Animation>& animation);
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;
    const Ref<Animation>& getAnimation() const { return _animation; }

protected:
    using ActionInterval::ActionInterval;
    Ref<Animation> _animation;
    int _shown = -1;
    Ref<SpriteFrame> _original;  // put back at the end when the animation asks for it
};

// ProgressBar percentage.
class ProgressTo : public ActionInterval {
public:
    static Ref<ProgressTo> create(float duration, float percent);
    void start(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override;

protected:
    using ActionInterval::ActionInterval;
    // _from is 0 when the target is not a ProgressBar.
    float _from = 0, _to = 0;
};

// ---- instant steps

class Show : public ActionInstant {
public:
    static Ref<Show> create();
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Ref<Hide> create();
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override { return create(); }
};

class FlipX : public ActionInstant {
public:
    // Sets the flip state and does not toggle it, so running it twice equals running it once.
    static Ref<FlipX> create(bool flipped);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_flip); }

private:
    bool _flip = false;
};

class FlipY : public ActionInstant {
public:
    static Ref<FlipY> create(bool flipped);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_flip); }

private:
    bool _flip = false;
};

class Place : public ActionInstant {
public:
    // The position is absolute and set in one step; a MoveTo or MoveBy that follows in a Sequence
    // starts from it.
    static Ref<Place> create(Vec2 pos);
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_pos); }

private:
    Vec2 _pos;
};

// Calls a function (bind the arguments in the closure).
class CallFunc : public ActionInstant {
public:
    static Ref<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    // Copying the function copies its closure, but whatever the closure holds by pointer or
    // reference is shared between the clones.
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_fn); }

private:
    std::function<void()> _fn;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static Ref<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float t) override;
    // The node is passed in at call time, so a clone run on another node receives that node.
    Ref<FiniteTimeAction> cloneFinite() const override { return create(_fn); }

private:
    std::function<void(Node*)> _fn;
};

// Removes the running node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    // Best placed last in a Sequence, as the removal can stop the sequence before later steps run.
    static Ref<RemoveSelf> create();
    void update(float t) override;
    Ref<FiniteTimeAction> cloneFinite() const override { return create(); }
};

}  // namespace engine
