#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/ParallaxNode.h"

// The scrolling stage behind the character: the background and the ground, each a parallax
// strip of three pixel-art tiles side by side, the ground in front.
struct StageStrips {
    engine::Ref<engine::ParallaxNode> background;
    engine::Ref<engine::ParallaxNode> bottom;

    // Builds both strips into `layer` (the background at z -1, the ground at z 0), the ground
    // from "GP_Bottom_<bottomNumber>.png", each strip placed at its own x.
    static StageStrips build(engine::Node& layer, int bottomNumber, float backgroundX = 0, float bottomX = 0);
};
