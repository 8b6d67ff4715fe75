#pragma once

#include <memory>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class Node;

// Runs every node's actions. An action started while the manager is stepping (by a call
// step of another action) first runs for the part of the frame that remained after that
// step, so timelines that hop between sequences land on the frames their totals name.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(const Ref<Action>& action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Pauses every target that has running actions and returns them (kept alive).
    std::vector<Ref<Node>> pauseAllRunning();
    void resume(const std::vector<Ref<Node>>& targets);

    void update(float dt);

    // Called by instant steps: the time already used inside the current frame, so that
    // actions they start get only the remainder.
    float frameTimeUsed() const;
    void setFrameTimeUsed(float t);
    // Action seconds per frame second at the step being run (the product of the Speed factors
    // around it), so composites can report frameTimeUsed in frame time.
    float frameTimeScale() const;
    void setFrameTimeScale(float scale);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
