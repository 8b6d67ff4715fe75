/*
 * Runs callbacks against frame time in three passes: per-frame updates, node timers, then global
 * timers, with paused nodes skipped. Cancelling only marks an entry dead; compact() removes it, at
 * once when no tick is running and otherwise when update() ends. Each pass fixes its count as it
 * starts, so an entry added to the list being run waits for the next frame, while one added to a
 * later list can still run in this one.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/Stage.h"
#include "engine/action/ActionManager.h"
#include "engine/action/FrameTime.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

struct PerFrame {
    // Not owning, and update() follows it, so the entry must be cancelled before the node is
    // destroyed.
    Node* target;
    std::function<void(float)> fn;
    bool alive = true;
};

struct Timer {
    Node* target;  // null for global callbacks
    std::string key;
    float interval;
    // Runs after the first: 2 means three runs, as tick() stops once fired exceeds it.
    unsigned repeats;
    float delay;  // < 0: none
    std::function<void(float)> fn;
    // Time gathered towards the next run. It can start negative: a timer scheduled 0.06 s into a
    // 0.1 s frame starts at -0.06 and stands at 0.04 after that frame's tick.
    double elapsed = 0;
    unsigned fired = 0;
    bool waitingDelay = false;
    bool alive = true;
};

// Entries live behind stable pointers and are only erased between ticks, so a callback may
// unschedule or reschedule anything, itself included, while it runs.
template <class T>
using List = std::vector<std::unique_ptr<T>>;

}  // namespace

struct Scheduler::Impl {
    List<PerFrame> updates;
    List<Timer> timers;   // node timers
    List<Timer> globals;  // the host's own, after node timers
    std::unordered_set<const Node*> paused;
    bool ticking = false;
    bool dirty = false;

    bool isPaused(const Node* target) const { return target && paused.count(target); }

    // Leaves the entry and its function in place, because that function may be the one running
    // now.
    void kill(auto& entry) {
        entry.alive = false;
        dirty = true;
    }

    void compact() {
        if (ticking || !dirty) return;
        // The dead entries are destroyed only once the lists are whole again: their callbacks
        // may hold the last reference to a node, whose destruction comes back here.
        List<PerFrame> deadUpdates = takeDead(updates);
        List<Timer> deadTimers = takeDead(timers);
        List<Timer> deadGlobals = takeDead(globals);
        // Cleared before the dead lists are destroyed at the closing brace, so a cancel made by
        // their destructors can set it again and compact the lists itself.
        dirty = false;
    }

    template <class T>
    static List<T> takeDead(List<T>& list) {
        // Moving the dead entries out leaves null pointers, which the erase drops; no callback is
        // destroyed while the list has gaps.
        List<T> dead;
        for (auto& e : list) {
            if (!e->alive) dead.push_back(std::move(e));
        }
        std::erase(list, nullptr);
        return dead;
    }

    void killTimer(List<Timer>& list, const Node* target, const std::string& key) {
        for (auto& t : list) {
            if (t->alive && t->target == target && t->key == key) kill(*t);
        }
    }

    // With an interval of 0.1 and dt 0.25 the callback runs twice, each time with 0.1, and elapsed
    // keeps 0.05 for the next frame. With a delay of 0.2 before it, the first run gets 0.2 and the
    // 0.05 left over is short of the interval.
    static void tick(Timer& t, float dt) {
        t.elapsed += dt;
        while (t.alive) {
            float given;
            if (t.waitingDelay) {
                // The epsilon accepts a sum that rounding left just under the target. elapsed may
                // then drop slightly below zero, which carries the difference into the next wait.
                if (t.elapsed + kTimeEpsilon < t.delay) return;
                t.waitingDelay = false;
                t.elapsed -= t.delay;
                given = t.delay;
            } else if (t.interval <= 0) {
                given = dt;
            } else {
                if (t.elapsed + kTimeEpsilon < t.interval) return;
                t.elapsed -= t.interval;
                given = t.interval;
            }
            ++t.fired;
            // Marked dead before the call, so isScheduled() already answers false inside the last
            // run.
            if (t.repeats != kRepeatForever && t.fired > t.repeats) t.alive = false;
            t.fn(given);
            // A timer of interval 0 runs once a frame; so does the run that ends a delay.
            if (t.interval <= 0) return;
        }
    }

    void tickAll(List<Timer>& list, float dt) {
        const size_t count = list.size();  // timers scheduled now start next frame
        for (size_t i = 0; i < count; ++i) {
            Timer& t = *list[i];
            if (!t.alive || isPaused(t.target)) continue;
            // Holds the node for the whole tick, since the callback may drop the last other
            // reference to it.
            const Ref<Node> keep = t.target ? t.target->weak_from_this().lock() : nullptr;
            tick(t, dt);
            if (!t.alive) dirty = true;
        }
    }
};

Scheduler::Scheduler() : _impl(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, std::function<void(float)> fn) {
    if (!target || !fn) return;
    for (auto& u : _impl->updates) {
        if (u->alive && u->target == target) return;  // already runs, in its place in the order
    }
    _impl->updates.push_back(std::make_unique<PerFrame>(PerFrame{target, std::move(fn)}));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : _impl->updates) {
        if (u->alive && u->target == target) _impl->kill(*u);
    }
    _impl->compact();
}

void Scheduler::schedule(Node* target, const std::string& key, float interval, unsigned repeats, float delay,
                         std::function<void(float)> fn) {
    if (!target || !fn) return;
    Impl& m = *_impl;
    // A second schedule under the same target and key replaces the first, and its time and run
    // count start over.
    m.killTimer(m.timers, target, key);
    auto t =
        std::make_unique<Timer>(Timer{target, key, std::max(interval, 0.0f), repeats, delay, std::move(fn)});
    // A delay of 0 still counts as a delay: the first run then comes without waiting for an
    // interval.
    t->waitingDelay = delay >= 0;
    // Scheduled by a call step: only the rest of this frame counts towards the first run.
    if (Stage* stage = Stage::currentOrNull(); stage && &stage->scheduler() == this)
        t->elapsed = -double(stage->actions().frameTimeUsed());
    m.timers.push_back(std::move(t));
    m.compact();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    _impl->killTimer(_impl->timers, target, key);
    _impl->compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(_impl->timers.begin(), _impl->timers.end(),
                       [&](const auto& t) { return t->alive && t->target == target && t->key == key; });
}

void Scheduler::unscheduleAll(Node* target) {
    Impl& m = *_impl;
    for (auto& u : m.updates) {
        if (u->alive && u->target == target) m.kill(*u);
    }
    for (auto& t : m.timers) {
        if (t->alive && t->target == target) m.kill(*t);
    }
    m.compact();
}

// The pause belongs to the node, not to its entries, so a timer scheduled during the pause stands
// still too. elapsed does not move meanwhile, so a timer resumes with the time it had left.
void Scheduler::pauseTarget(Node* target) {
    if (target) _impl->paused.insert(target);
}

void Scheduler::resumeTarget(Node* target) {
    _impl->paused.erase(target);
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return _impl->isPaused(target);
}

void Scheduler::scheduleGlobal(const std::string& key, float interval, std::function<void(float)> fn) {
    if (!fn) return;
    Impl& m = *_impl;
    m.killTimer(m.globals, nullptr, key);
    m.globals.push_back(std::make_unique<Timer>(
        Timer{nullptr, key, std::max(interval, 0.0f), kRepeatForever, -1, std::move(fn)}));
    m.compact();
}

void Scheduler::unscheduleGlobal(const std::string& key) {
    _impl->killTimer(_impl->globals, nullptr, key);
    _impl->compact();
}

void Scheduler::update(float dt) {
    Impl& m = *_impl;
    // A callback that calls update() gets no nested pass, which would end by compacting the lists
    // under the outer loop.
    if (m.ticking) return;
    m.ticking = true;
    const size_t count = m.updates.size();  // updates registered now start next frame
    for (size_t i = 0; i < count; ++i) {
        PerFrame& u = *m.updates[i];
        if (!u.alive || m.isPaused(u.target)) continue;
        const Ref<Node> keep = u.target->weak_from_this().lock();
        u.fn(dt);
    }
    m.tickAll(m.timers, dt);
    m.tickAll(m.globals, dt);
    m.ticking = false;
    m.compact();
}

}  // namespace engine
