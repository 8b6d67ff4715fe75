#pragma once

#include "engine/Stage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

// A fresh stage for one input: its assets are the scratch folder, a scene runs, and frames are
// drawn by a renderer that draws nothing, so that whatever loads also updates and draws.
class FuzzStage {
public:
    FuzzStage() : _stage(config()), _scene(engine::Scene::create()) {
        _stage.setRenderer(&_renderer);
        _stage.runScene(_scene);
    }

    engine::Stage& stage() { return _stage; }
    engine::Scene& scene() { return *_scene; }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) _stage.step(dt);
    }

private:
    static engine::Stage::Config config() {
        engine::Stage::Config c;
        c.assetRoots = {scratchDir()};
        return c;
    }

    engine::NullRenderer _renderer;
    engine::Stage _stage;
    engine::Ref<engine::Scene> _scene;
};

}  // namespace fuzz
