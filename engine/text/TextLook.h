#pragma once

#include "engine/base/Color.h"

namespace engine {

// How a TrueType label's letters are rendered: their colour, an outline around them, and
// whether they are aliased (rendered without smoothing, sampled nearest-neighbour).
struct TextLook {
    Color4B color{255, 255, 255, 255};
    int outlineWidth = 0;
    Color4B outlineColor{0, 0, 0, 255};
    bool aliased = false;
    constexpr bool operator==(const TextLook&) const = default;
};

}  // namespace engine
