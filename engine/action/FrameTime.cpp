/*
 * Turns a composite action's local time into a position within the current frame and stores it in
 * the current stage's action manager. Without a stage the operations do nothing.
 */
#include "engine/action/FrameTime.h"

#include "engine/Stage.h"
#include "engine/action/ActionManager.h"

namespace engine {

namespace {

ActionManager* runningManager() {
    Stage* stage = Stage::currentOrNull();
    return stage ? &stage->actions() : nullptr;
}

}  // namespace

FrameCursor::FrameCursor() : _manager(runningManager()) {
    if (_manager) {
        _base = _manager->frameTimeUsed();
        _scale = _manager->frameTimeScale();
    }
}

void FrameCursor::at(double localOffset) const {
    if (!_manager) return;
    // Local time runs faster at higher scales: at scale 2, 0.5 local seconds use 0.25 of frame
    // time.
    const double frameOffset = _scale > 0 ? localOffset / _scale : 0;
    _manager->setFrameTimeUsed(static_cast<float>(_base + frameOffset));
}

FrameScaleScope::FrameScaleScope(float speed) : _manager(runningManager()) {
    if (_manager) {
        _saved = _manager->frameTimeScale();
        // Nested scopes multiply, 2 inside 3 giving 6, so they must end in reverse order to
        // restore the right value.
        _manager->setFrameTimeScale(_saved * speed);
    }
}

FrameScaleScope::~FrameScaleScope() {
    if (_manager) _manager->setFrameTimeScale(_saved);
}

}  // namespace engine
