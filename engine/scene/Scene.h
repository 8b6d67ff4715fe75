#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a running tree; sized to the design window.
class Scene : public Node {
public:
    static Ref<Scene> create();
    Scene();
    std::string typeName() const override { return "Scene"; }
};

// A node sized to the design window; the game's screens and overlays derive from it.
class Layer : public Node {
public:
    static Ref<Layer> create();
    Layer();
    std::string typeName() const override { return "Layer"; }
};

}  // namespace engine
