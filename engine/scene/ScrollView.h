#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class ScrollView;
class EventListenerTouch;

// Notifications of a scroll view, doing nothing by default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
    // The glide after a drag has ended (content moved back inside its bounds first).
    virtual void scrollViewScrollEnd(ScrollView* view) { (void)view; }
};

// A clipping window onto a content node. The content offset is the content node's
// position inside the view. Dragging moves the content, releasing glides with friction
// and bounces back inside the bounds.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    static Ref<ScrollView> create(Size viewSize, const Ref<Node>& content = nullptr);
    ScrollView();
    ~ScrollView() override;
    std::string typeName() const override { return "ScrollView"; }

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setViewSize(Size s);
    Size getViewSize() const { return _viewSize; }
    void setContainer(const Ref<Node>& content);
    Node* getContainer() const { return _container.get(); }
    void setDelegate(ScrollViewDelegate* d) { _delegate = d; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return _touchEnabled; }
    // With scrolling off, drags do not move the content.
    void setScrollEnabled(bool on) { _scrollEnabled = on; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setBounceable(bool on) { _bounceable = on; }
    void setClippingToBounds(bool on) { _clipping = on; }

    Vec2 getContentOffset() const;
    // Moves at once (duration 0) or animated; a new move replaces the previous one; ignored
    // while the view's own glide or bounce runs. Each change notifies didScroll.
    void setContentOffset(Vec2 offset, float duration = 0);
    bool isAnimating() const { return _gliding; }

    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

private:
    void notifyScroll();
    // Puts the content at an offset (kept inside the bounds when bouncing is off) and notifies.
    void moveContent(Vec2 offset);
    Vec2 clampOffset(Vec2 offset) const;
    bool visibleWithAncestors() const;
    void glideStep();
    void endGlide();

    Direction _direction = Direction::Both;
    Size _viewSize;
    Ref<Node> _container;
    ScrollViewDelegate* _delegate = nullptr;
    Ref<EventListenerTouch> _listener;
    bool _touchEnabled = true, _scrollEnabled = true, _bounceable = true, _clipping = true;
    bool _dragging = false, _gliding = false, _bouncing = false;
    Vec2 _lastTouch, _velocity;  // the glide's speed, points per step
    int _heldTouch = 0;          // the finger on the content (one at a time); 0 when none
    Vec2 _movedThisStep;         // by the finger since the last step
    Vec2 _bounceFrom, _bounceTo;
    float _bounceElapsed = 0;
};

}  // namespace engine
