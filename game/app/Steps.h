#pragma once

// The small vocabulary the game's timelines are written in: a timeline reads as a list of
// steps (wait, move, call) run one after another on a node.

#include <functional>
#include <utility>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

namespace steps {

using Steps = std::vector<engine::Ref<engine::FiniteTimeAction>>;

inline engine::Ref<engine::DelayTime> wait(float seconds) {
    return engine::DelayTime::create(seconds);
}

inline engine::Ref<engine::CallFunc> call(std::function<void()> step) {
    return engine::CallFunc::create(std::move(step));
}

inline engine::Ref<engine::MoveTo> moveTo(float seconds, float x, float y) {
    return engine::MoveTo::create(seconds, engine::Vec2{x, y});
}

// Runs the steps one after another on the node.
inline void run(engine::Node& node, Steps list) {
    node.runAction(engine::Sequence::create(std::move(list)));
}

}  // namespace steps
