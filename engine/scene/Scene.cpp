/*
 * Makes root and layer nodes that take the stage's visible size once, on construction, or the
 * design size when there is no current stage.
 */
#include "engine/scene/Scene.h"

#include "engine/Stage.h"

namespace engine {

namespace {

Size visibleSize() {
    const Stage* stage = Stage::currentOrNull();
    return stage ? stage->getVisibleSize() : Size{Stage::kDesignWidth, Stage::kDesignHeight};
}

}  // namespace

Ref<Scene> Scene::create() {
    return make<Scene>();
}

Scene::Scene() {
    setContentSize(visibleSize());
}

Ref<Layer> Layer::create() {
    return make<Layer>();
}

Layer::Layer() {
    setContentSize(visibleSize());
}

}  // namespace engine
