/*
 * Keeps the registered listeners and calls their handlers for touches and keys. The start of a
 * touch is offered down a freshly ordered list, and the serials of the listeners that accept it
 * are stored under the touch's id; its moves, end and cancel go to those alone. Handlers may add
 * or remove listeners during a dispatch, so removal only marks an entry dead and compact() deletes
 * it after the outermost dispatch. Code that calls handlers must raise dispatching first and lower
 * it before compact().
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// add() sets touch or keys by the listener's type. The node is a plain pointer, so its listeners
// must be removed before it is destroyed.
struct Entry {
    Ref<EventListenerTouch> touch;
    Ref<EventListenerKeyboard> keys;
    Node* node;    // scene-graph priority; null for fixed priority
    int priority;  // fixed priority
    // Not reused, so a claim by a listener that has since been deleted finds nothing, where a
    // stored pointer would dangle.
    uint64_t serial;
    bool alive = true;

    const EventListener* listener() const {
        return touch ? static_cast<const EventListener*>(touch.get()) : keys.get();
    }
};

// Draw order of every node in the running scene: the later drawn, the more in front.
void numberInDrawOrder(const Node& node, std::unordered_map<const Node*, size_t>& order) {
    // Children below 0 are numbered before their parent, the others after it. With children at -1
    // and 2, child -1 gets 0, the parent 1 and child 2 gets 2, so child 2 is asked first. The
    // split relies on the children being in ascending local order.
    const auto& kids = node.sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(*kids[i], order);
    order.emplace(&node, order.size());
    for (; i < kids.size(); ++i) numberInDrawOrder(*kids[i], order);
}

}  // namespace

struct EventDispatcher::Impl {
    std::vector<std::unique_ptr<Entry>> entries;  // registration order
    uint64_t nextSerial = 1;
    // A depth, not a flag: a handler may start another dispatch, and the end of the inner one must
    // not delete entries the outer loop still points to.
    int dispatching = 0;
    bool dirty = false;
    std::map<int, std::vector<uint64_t>> claims;  // by touch: the listeners that claimed it, in order

    void add(Ref<EventListener> listener, Node* node, int priority) {
        for (const auto& e : entries) {
            // Dead entries don't count, so a handler can remove a listener and add it again within
            // one dispatch.
            if (e->alive && e->listener() == listener.get()) {
                logWarning("Event listener added twice; ignoring the second registration");
                return;
            }
        }
        auto e = std::make_unique<Entry>();
        e->touch = std::dynamic_pointer_cast<EventListenerTouch>(listener);
        e->keys = std::dynamic_pointer_cast<EventListenerKeyboard>(listener);
        if (!e->touch && !e->keys) return;
        e->node = node;
        e->priority = priority;
        e->serial = nextSerial++;
        entries.push_back(std::move(e));
    }

    // Only marks the entry: callers are looping over entries, and a running dispatch may hold
    // pointers to it.
    void kill(Entry& e) {
        e.alive = false;
        dirty = true;
    }

    void compact() {
        if (dispatching || !dirty) return;
        // Dead listeners are destroyed only once the list is whole again: their handlers may
        // hold the last reference to a node, whose destruction comes back here.
        std::vector<std::unique_ptr<Entry>> dead;
        for (auto& e : entries) {
            if (!e->alive) dead.push_back(std::move(e));
        }
        std::erase(entries, nullptr);
        dirty = false;
    }

    Entry* find(uint64_t serial) const {
        for (const auto& e : entries) {
            if (e->serial == serial) return e->alive ? e.get() : nullptr;
        }
        return nullptr;
    }

    // Fixed priorities below 0, then scene-graph listeners front-most first, then fixed
    // priorities above 0. Scene-graph listeners whose node is not in the running scene drop out.
    std::vector<Entry*> ordered(bool touch) const {
        std::vector<Entry*> before, graph, after;
        for (const auto& e : entries) {
            if (!e->alive || (touch ? !e->touch : !e->keys)) continue;
            if (e->node)
                graph.push_back(e.get());
            else
                (e->priority < 0 ? before : after).push_back(e.get());
        }
        // Lower numbers go first, -5 before -1; the stable sort leaves equal priorities in
        // registration order.
        auto byPriority = [](const Entry* a, const Entry* b) { return a->priority < b->priority; };
        std::stable_sort(before.begin(), before.end(), byPriority);
        std::stable_sort(after.begin(), after.end(), byPriority);
        if (!graph.empty()) {
            std::unordered_map<const Node*, size_t> drawOrder;
            if (Stage* stage = Stage::currentOrNull(); stage && stage->getRunningScene())
                numberInDrawOrder(*stage->getRunningScene(), drawOrder);
            // Must come before the sort, whose at() throws for a node without a number. With no
            // running scene the map is empty and every scene-graph listener drops out.
            std::erase_if(graph, [&](const Entry* e) { return !drawOrder.count(e->node); });
            std::stable_sort(graph.begin(), graph.end(), [&](const Entry* a, const Entry* b) {
                return drawOrder.at(a->node) > drawOrder.at(b->node);
            });
        }
        before.insert(before.end(), graph.begin(), graph.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    }

    // Delivers a move, end or cancel to the listeners that claimed the touch.
    void toClaimers(Touch& touch, std::function<void(Touch&)> EventListenerTouch::*handler, bool finished) {
        const auto claimed = claims.find(touch.getId());
        if (claimed == claims.end()) return;
        // A copy, because a handler may change the claims, for instance through
        // removeAllListeners(). A finished touch gives up its claim before its handlers run, so a
        // new touch begun by one of them under the same id keeps its own claim.
        const std::vector<uint64_t> claimers = claimed->second;
        if (finished) claims.erase(claimed);
        ++dispatching;
        for (uint64_t serial : claimers) {
            Entry* e = find(serial);
            if (!e || !e->touch->isEnabled()) continue;
            const auto fn = (*e->touch).*handler;  // a copy: the handler may replace itself
            if (!fn) continue;
            // Keeps the node alive through the call, even if the handler takes it out of the scene
            // and drops the last other reference.
            const Ref<Node> keep = e->node ? e->node->weak_from_this().lock() : nullptr;
            fn(touch);
        }
        --dispatching;
        compact();
    }

    void keys(KeyCode key, bool released) {
        // The list is fixed before the first handler runs: listeners added by a handler wait for
        // the next key, and removed ones are caught by the alive check.
        const std::vector<Entry*> order = ordered(false);
        ++dispatching;
        for (Entry* e : order) {
            if (!e->alive || !e->keys->isEnabled()) continue;
            const auto fn = released ? e->keys->onKeyReleased : e->keys->onKeyPressed;
            if (!fn) continue;
            const Ref<Node> keep = e->node ? e->node->weak_from_this().lock() : nullptr;
            fn(key);
        }
        --dispatching;
        compact();
    }
};

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addListenerWithSceneGraphPriority(const Ref<EventListener>& listener, Node* node) {
    if (!listener || !node) return;
    _impl->add(listener, node, 0);
}

void EventDispatcher::addListenerWithFixedPriority(const Ref<EventListener>& listener, int priority) {
    if (!listener) return;
    if (priority == 0) {
        // 0 is where scene-graph listeners sit; a fixed listener there has no defined place.
        logError("Fixed listener priority 0 is reserved for scene-graph listeners; listener not added");
        return;
    }
    _impl->add(listener, nullptr, priority);
}

void EventDispatcher::removeListener(const EventListener* listener) {
    for (auto& e : _impl->entries) {
        if (e->alive && e->listener() == listener) _impl->kill(*e);
    }
    _impl->compact();
}

void EventDispatcher::removeListenersForTarget(const Node* node) {
    if (!node) return;
    for (auto& e : _impl->entries) {
        if (e->alive && e->node == node) _impl->kill(*e);
    }
    _impl->compact();
}

void EventDispatcher::removeAllListeners() {
    for (auto& e : _impl->entries) _impl->kill(*e);
    _impl->claims.clear();
    _impl->compact();
}

void EventDispatcher::dispatchTouchBegan(Touch& touch) {
    Impl& m = *_impl;
    std::vector<uint64_t> claimers;
    const std::vector<Entry*> order = m.ordered(true);
    ++m.dispatching;
    for (Entry* e : order) {
        if (!e->alive || !e->touch->isEnabled()) continue;
        if (e->node && e->node->isPaused()) continue;
        const auto fn = e->touch->onTouchBegan;  // a copy: the handler may replace itself
        if (!fn) continue;
        const Ref<Node> keep = e->node ? e->node->weak_from_this().lock() : nullptr;
        // A listener removed during its own handler claims nothing, even if it returned true, and
        // the touch goes on to the next one. The entry can still be read here because the raised
        // dispatching count holds off compact().
        if (!fn(touch) || !e->alive) continue;
        claimers.push_back(e->serial);
        if (e->touch->isSwallowTouches()) break;
    }
    if (!claimers.empty()) m.claims[touch.getId()] = std::move(claimers);
    --m.dispatching;
    m.compact();
}

void EventDispatcher::dispatchTouchMoved(Touch& touch) {
    _impl->toClaimers(touch, &EventListenerTouch::onTouchMoved, false);
}

void EventDispatcher::dispatchTouchEnded(Touch& touch) {
    _impl->toClaimers(touch, &EventListenerTouch::onTouchEnded, true);
}

void EventDispatcher::dispatchTouchCancelled(Touch& touch) {
    _impl->toClaimers(touch, &EventListenerTouch::onTouchCancelled, true);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    _impl->keys(key, false);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    _impl->keys(key, true);
}

}  // namespace engine
