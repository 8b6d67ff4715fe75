#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener {
public:
    virtual ~EventListener() = default;
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

private:
    bool _enabled = true;
};

// One touch at a time: each finger's touch is offered on its own. A listener that returns
// true from onTouchBegan claims that touch and gets its moves and end; with swallowing on, a
// claimed touch goes no further. A listener may hold several fingers' touches at once.
class EventListenerTouch : public EventListener {
public:
    static Ref<EventListenerTouch> create() { return make<EventListenerTouch>(); }

    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;

    void setSwallowTouches(bool on) { _swallow = on; }
    bool isSwallowTouches() const { return _swallow; }

private:
    bool _swallow = false;
};

// Key releases.
class EventListenerKeyboard : public EventListener {
public:
    static Ref<EventListenerKeyboard> create() { return make<EventListenerKeyboard>(); }

    std::function<void(KeyCode)> onKeyReleased;
    std::function<void(KeyCode)> onKeyPressed;
};

}  // namespace engine
