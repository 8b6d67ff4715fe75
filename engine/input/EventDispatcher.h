#pragma once

#include <memory>

#include "engine/input/Listeners.h"

namespace engine {

class Node;

// Delivers touches and keys. Touch listeners are asked in this order: fixed priority < 0
// (lower first), then scene-graph listeners (front-most node first), then fixed priority
// > 0. Listeners of nodes that are paused or not in the running scene are
// skipped. Key listeners all receive every key release.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addListenerWithSceneGraphPriority(const Ref<EventListener>& listener, Node* node);
    // priority must not be 0.
    void addListenerWithFixedPriority(const Ref<EventListener>& listener, int priority);
    void removeListener(const EventListener* listener);
    void removeListenersForTarget(const Node* node);
    void removeAllListeners();

    // Used by the stage when it delivers queued input.
    void dispatchTouchBegan(Touch& touch);
    void dispatchTouchMoved(Touch& touch);
    void dispatchTouchEnded(Touch& touch);
    void dispatchTouchCancelled(Touch& touch);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
