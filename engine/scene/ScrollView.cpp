/*
 * Moves a content node inside a window by touch, by glide and bounce, or by a timed ContentMove
 * action. The touch callbacks only record finger movement and set the state flags; update then
 * runs once per step to measure speed, glide or bounce. All position changes made here go through
 * moveContent, which applies the bounds when bouncing is off and tells the delegate. The listener
 * is registered with the stage between onEnter and onExit.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr int kContentMoveTag = 0x5c011;
constexpr float kFriction = 0.9f;        // glide speed kept from one step to the next
constexpr float kStopSpeed = 1.0f;       // points per step at which a glide ends
constexpr float kMaxGlideSpeed = 32.0f;  // points per step a released drag glides at, at most
constexpr float kStillDecay = 0.5f;      // finger speed kept over a step it did not move
constexpr float kBounceSeconds = 0.15f;  // back inside the bounds

// A fling's speed, kept modest so one flick glides a short way past where the finger let go.
Vec2 capped(Vec2 v) {
    const float length = std::hypot(v.x, v.y);
    return length > kMaxGlideSpeed ? v * (kMaxGlideSpeed / length) : v;
}

// Moves the content of a scroll view to an offset over a time.
class ContentMove : public ActionInterval {
public:
    ContentMove(float duration, Vec2 to, std::function<Vec2()> get, std::function<void(Vec2)> set)
        : ActionInterval(duration), _to(to), _get(std::move(get)), _set(std::move(set)) {}

    void start(Node* target) override {
        ActionInterval::start(target);
        // The starting offset is read when the action starts, not when it is made, so the content
        // moves on from wherever it is by then.
        _from = _get();
    }
    // The last step sets _to itself, so rounding in the interpolation cannot leave the content
    // slightly off.
    void update(float t) override { _set(t >= 1 ? _to : _from + (_to - _from) * t); }
    Ref<FiniteTimeAction> cloneFinite() const override {
        return make<ContentMove>(_duration, _to, _get, _set);
    }

private:
    Vec2 _from, _to;
    std::function<Vec2()> _get;
    std::function<void(Vec2)> _set;
};

}  // namespace

Ref<ScrollView> ScrollView::create(Size viewSize, const Ref<Node>& content) {
    auto view = make<ScrollView>();
    view->setViewSize(viewSize);
    if (content) {
        view->setContainer(content);
    } else {
        auto container = Node::create();
        container->setContentSize(viewSize);
        view->setContainer(container);
    }
    return view;
}

ScrollView::ScrollView() : _listener(EventListenerTouch::create()) {
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch& touch) {
        // A second finger is refused while one is held, because _lastTouch and _movedThisStep
        // follow a single touch.
        if (_heldTouch != 0 || !_touchEnabled || !_container || !visibleWithAncestors()) return false;
        const Rect window = nodeToWorldTransform().apply(Rect{0, 0, _viewSize.width, _viewSize.height});
        if (!window.containsPoint(touch.getLocation())) return false;
        // The finger catches the content.
        stopActionByTag(kContentMoveTag);
        _gliding = _bouncing = _dragging = false;
        _velocity = _movedThisStep = {};
        // Positions are kept in the view's space, not the content's, so moving the content does
        // not change the finger's measured movement.
        _lastTouch = convertToNodeSpace(touch.getLocation());
        _heldTouch = touch.getId();
        return true;
    };
    _listener->onTouchMoved = [this](Touch& touch) {
        const Vec2 here = convertToNodeSpace(touch.getLocation());
        Vec2 delta = here - _lastTouch;
        // Updated even while scrolling is off, so that turning it on in mid-touch does not make
        // the content jump by the distance missed.
        _lastTouch = here;
        if (!_touchEnabled || !_scrollEnabled) return;
        if (_direction == Direction::Horizontal) delta.y = 0;
        if (_direction == Direction::Vertical) delta.x = 0;
        // Movement purely across the allowed direction ends up zero here and does not count as a
        // drag.
        if (delta == Vec2{}) return;
        _dragging = true;
        _movedThisStep += delta;
        moveContent(getContentOffset() + delta);
    };
    _listener->onTouchEnded = [this](Touch&) {
        _heldTouch = 0;
        // A touch that never dragged starts no glide and sends no end notification.
        if (!_dragging) return;
        _dragging = false;
        if (!_touchEnabled || !_scrollEnabled) return;
        // The glide goes on at the finger's speed over its last step, not the whole drag.
        if (_movedThisStep != Vec2{}) _velocity = capped(_movedThisStep);
        _movedThisStep = {};
        // Set even when the speed is zero: the next glideStep then either bounces the content back
        // or ends the glide, and both ways lead to scrollViewScrollEnd.
        _gliding = true;
        _bouncing = false;
    };
    _listener->onTouchCancelled = _listener->onTouchEnded;
}

ScrollView::~ScrollView() {
    // The listener's callbacks capture this, so the stage must not go on calling them once the
    // view is gone.
    if (Stage* stage = Stage::currentOrNull()) stage->events().removeListener(_listener.get());
}

void ScrollView::setViewSize(Size s) {
    _viewSize = s;
    Node::setContentSize(s);
}

void ScrollView::setContainer(const Ref<Node>& content) {
    if (_container) removeChild(_container.get());
    _container = content;
    if (_container) addChild(_container);
}

void ScrollView::setTouchEnabled(bool on) {
    _touchEnabled = on;
    // Clearing the drag makes the coming touch end return early instead of starting a glide.
    if (!on) _dragging = false;
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2{};
}

void ScrollView::setContentOffset(Vec2 offset, float duration) {
    if (_gliding || !_container) return;
    stopActionByTag(kContentMoveTag);
    if (duration <= 0) {
        moveContent(offset);
        return;
    }
    auto move = make<ContentMove>(
        duration, offset, [this] { return getContentOffset(); }, [this](Vec2 p) { moveContent(p); });
    move->setTag(kContentMoveTag);
    runAction(move);
}

// The offset at which the content's left and bottom edges meet the window's. The position refers
// to the anchor point, so the scaled part of the content left of and below the anchor is added.
Vec2 ScrollView::maxContainerOffset() const {
    if (!_container) return {};
    const Size s = _container->getContentSize();
    const Vec2 a = _container->getAnchorPoint();
    return {a.x * s.width * _container->getScaleX(), a.y * s.height * _container->getScaleY()};
}

Vec2 ScrollView::minContainerOffset() const {
    if (!_container) return {};
    const Size s = _container->getContentSize();
    const Vec2 a = _container->getAnchorPoint();
    const Vec2 max = maxContainerOffset();
    // Content smaller than the window cannot move.
    return {std::min(max.x, _viewSize.width - (1 - a.x) * s.width * _container->getScaleX()),
            std::min(max.y, _viewSize.height - (1 - a.y) * s.height * _container->getScaleY())};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::moveContent(Vec2 offset) {
    if (!_container) return;
    if (!_bounceable) offset = clampOffset(offset);
    // An unchanged offset returns early, so the delegate hears only of real movement.
    if (offset == _container->getPosition()) return;
    _container->setPosition(offset);
    notifyScroll();
}

void ScrollView::notifyScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

bool ScrollView::visibleWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void ScrollView::update(float dt) {
    if (_dragging) {
        // How fast the finger goes, per step; a finger held still slows the coming glide.
        _velocity = _movedThisStep != Vec2{} ? capped(_movedThisStep) : _velocity * kStillDecay;
        _movedThisStep = {};
        return;
    }
    if (!_gliding || !_container) return;
    if (!_bouncing) {
        glideStep();
        return;
    }
    _bounceElapsed += dt;
    const float u = std::min(_bounceElapsed / kBounceSeconds, 1.0f);
    // Quadratic ease-out, fast at first: halfway through the time, u = 0.5 gives 0.75 of the way.
    const float eased = 1 - (1 - u) * (1 - u);
    moveContent(u >= 1 ? _bounceTo : _bounceFrom + (_bounceTo - _bounceFrom) * eased);
    if (u >= 1) endGlide();
}

void ScrollView::glideStep() {
    const Vec2 offset = getContentOffset();
    const Vec2 inside = clampOffset(offset);
    const bool slow = std::fabs(_velocity.x) <= kStopSpeed && std::fabs(_velocity.y) <= kStopSpeed;
    // Content found outside its bounds starts to bounce whatever its speed, so a fast glide passes
    // the edge by one step at most before turning back.
    if (slow || inside != offset) {
        // The glide is over; the content goes back inside its bounds before the end is told.
        if (inside == offset) {
            endGlide();
            return;
        }
        _bouncing = true;
        _bounceElapsed = 0;
        _bounceFrom = offset;
        _bounceTo = inside;
        return;
    }
    const Vec2 next = offset + _velocity;
    // Speed is per step and ignores dt. From 32 it goes to 28.8, then 25.92, and falls below
    // kStopSpeed after 33 steps, some 310 points further on.
    _velocity = _velocity * kFriction;
    moveContent(next);
    // Without bouncing the content stops at the edge it runs into.
    if (!_bounceable && clampOffset(next) != next) endGlide();
}

void ScrollView::endGlide() {
    // The state is cleared before the delegate is told, so that a setContentOffset call made from
    // the callback is not ignored as if a glide were running.
    _gliding = _bouncing = false;
    _velocity = {};
    if (_delegate) _delegate->scrollViewScrollEnd(this);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!_clipping) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // Worked out here only for the clip rectangle; Node::visit is still given the parent's
    // transform. The push and pop must stay paired around it.
    const AffineTransform world = parentToWorld * nodeToParentTransform();
    renderer.pushClip(world.apply(Rect{0, 0, _viewSize.width, _viewSize.height}));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (Stage* stage = Stage::currentOrNull()) {
        // Removing first keeps the listener from being registered twice.
        stage->events().removeListener(_listener.get());
        stage->events().addListenerWithSceneGraphPriority(_listener, this);
    }
    scheduleUpdate();
}

void ScrollView::onExit() {
    if (Stage* stage = Stage::currentOrNull()) stage->events().removeListener(_listener.get());
    unscheduleUpdate();
    _dragging = false;
    _heldTouch = 0;  // its end will not reach a removed listener
    Node::onExit();
}

}  // namespace engine
