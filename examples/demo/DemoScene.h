#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}

namespace host {

// The engine's showcase, started with --start demo: sprites rotated, scaled, tinted and
// flipped, labels in English, Korean, Japanese and Russian, a bitmap-font label, particles,
// a button that counts its taps, and actions that keep it all moving. Pictures come from
// the generated assets when they are there, else from plain stand-ins drawn here.
class DemoLayer : public engine::Layer {
public:
    static engine::Ref<DemoLayer> create();
    std::string typeName() const override { return "DemoLayer"; }
    void onEnter() override;
    int taps() const { return _taps; }

private:
    void build();
    void onTap();

    int _taps = 0;
    engine::Label* _tapLabel = nullptr;  // owned as a child
};

engine::Ref<engine::Scene> createDemoScene();

}  // namespace host
