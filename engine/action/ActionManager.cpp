#include "engine/action/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Impl {
    struct Record {
        Ref<Action> action;
        Node* target;
        float startUsed;  // frame time already used when it was added during an update
        bool fresh;       // added during the current update, not stepped yet
        bool alive;
    };

    std::vector<Record> records;  // in the order they were added
    std::unordered_map<const Node*, unsigned> counts;
    std::unordered_set<const Node*> paused;
    bool updating = false;
    bool dirty = false;  // dead records wait for compaction
    float dt = 0, used = 0, scale = 1;

    void kill(Record& r) {
        r.alive = false;
        dirty = true;
        const auto it = counts.find(r.target);
        if (it != counts.end() && --it->second == 0) counts.erase(it);
    }

    void compact() {
        if (updating || !dirty) return;
        // The dead actions are released only once the list is whole again: they may hold the
        // last reference to a node, whose destruction comes back here.
        std::vector<Ref<Action>> released;
        for (Record& r : records) {
            if (!r.alive) released.push_back(std::move(r.action));
        }
        std::erase_if(records, [](const Record& r) { return !r.alive; });
        dirty = false;
        released.clear();
    }

    bool has(const Node* target) const { return counts.count(target) != 0; }

    // Marks the matching records dead first, then stops their actions, so a stop that
    // reaches back into the manager sees a consistent list.
    template <class Pred>
    void removeWhere(const Node* target, Pred pred, bool firstOnly) {
        if (!has(target)) return;
        std::vector<Ref<Action>> stopped;
        for (Record& r : records) {
            if (!r.alive || r.target != target || !pred(*r.action)) continue;
            kill(r);
            stopped.push_back(r.action);
            if (firstOnly) break;
        }
        for (const auto& a : stopped) a->stop();
        compact();
    }
};

ActionManager::ActionManager() : _impl(std::make_unique<Impl>()) {}
ActionManager::~ActionManager() = default;

void ActionManager::addAction(const Ref<Action>& action, Node* target, bool paused) {
    if (!action || !target) return;
    Impl& m = *_impl;
    // Running an action that already runs restarts it; an action runs on one node at a time.
    if (action->getTarget()) {
        for (auto& r : m.records) {
            if (!r.alive || r.action != action) continue;
            if (r.target != target)
                logOnce(LogLevel::Warning,
                        "An action already running on another node was moved; run a clone instead");
            m.kill(r);
        }
    }
    const float used = m.updating ? std::clamp(m.used, 0.0f, m.dt) : 0.0f;
    m.records.push_back({action, target, used, m.updating, true});
    ++m.counts[target];
    if (paused) m.paused.insert(target);
    action->start(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl& m = *_impl;
    for (auto& r : m.records) {
        if (r.alive && r.action.get() == action) {
            const Ref<Action> keep = r.action;
            m.kill(r);
            keep->stop();
            break;
        }
    }
    m.compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    _impl->removeWhere(
        target, [](const Action&) { return true; }, false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    _impl->removeWhere(
        target, [tag](const Action& a) { return a.getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    _impl->removeWhere(
        target, [tag](const Action& a) { return a.getTag() == tag; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!_impl->has(target)) return nullptr;
    for (const auto& r : _impl->records) {
        if (r.alive && r.target == target && r.action->getTag() == tag) return r.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const auto it = _impl->counts.find(target);
    return it == _impl->counts.end() ? 0 : it->second;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) _impl->paused.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    _impl->paused.erase(target);
}

std::vector<Ref<Node>> ActionManager::pauseAllRunning() {
    Impl& m = *_impl;
    std::vector<Ref<Node>> out;
    for (const auto& r : m.records) {
        if (!r.alive || m.paused.count(r.target)) continue;
        m.paused.insert(r.target);
        if (auto node = r.target->weak_from_this().lock()) out.push_back(std::move(node));
    }
    return out;
}

void ActionManager::resume(const std::vector<Ref<Node>>& targets) {
    for (const auto& t : targets) resumeTarget(t.get());
}

void ActionManager::update(float dt) {
    Impl& m = *_impl;
    if (m.updating) return;
    m.updating = true;
    m.dt = dt;
    // Records added while this loop runs are appended and reached in the same pass: they
    // run for the part of the frame left after the step that started them.
    for (size_t i = 0; i < m.records.size(); ++i) {
        if (!m.records[i].alive) continue;
        Node* target = m.records[i].target;
        const float used = m.records[i].fresh ? m.records[i].startUsed : 0.0f;
        m.records[i].fresh = false;
        if (!m.paused.empty() && m.paused.count(target)) continue;
        // The record keeps the action alive through its step (dead records are dropped only
        // after the loop), though records added meanwhile may move it.
        Action* const action = m.records[i].action.get();
        // A call step may remove the target from its parent; keep it until the step returns.
        const Ref<Node> keepTarget = target->weak_from_this().lock();
        m.used = used;
        m.scale = 1;
        action->step(dt - used);
        Impl::Record& r = m.records[i];
        if (r.alive && r.action.get() == action && action->isDone()) {
            m.kill(r);
            action->stop();
        }
    }
    m.updating = false;
    m.used = 0;
    m.scale = 1;
    m.compact();
}

float ActionManager::frameTimeUsed() const {
    return _impl->updating ? _impl->used : 0.0f;
}

void ActionManager::setFrameTimeUsed(float t) {
    if (_impl->updating) _impl->used = std::clamp(t, 0.0f, _impl->dt);
}

float ActionManager::frameTimeScale() const {
    return _impl->scale;
}

void ActionManager::setFrameTimeScale(float scale) {
    _impl->scale = scale;
}

}  // namespace engine
