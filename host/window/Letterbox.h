#pragma once

#include <algorithm>
#include <optional>

#include "engine/base/Geometry.h"

namespace host {

// Where the design area sits in a window of another shape: scaled to fit, centred, with
// bars on the sides or above and below. Maps mouse positions (window pixels, y down) to
// design units (y up).
struct Letterbox {
    float scale = 1;
    engine::Vec2 offset;  // top-left of the design area in window pixels
    engine::Size design;

    static Letterbox fit(engine::Size window, engine::Size design) {
        Letterbox box;
        box.design = design;
        if (design.width <= 0 || design.height <= 0) return box;
        // As the renderer does: fixed height, unless the design is wider than the window by
        // more than one unit (more than the fixed-height rule's rounding).
        box.scale = window.height / design.height;
        if (design.width * box.scale > window.width + box.scale) box.scale = window.width / design.width;
        box.offset = {std::max(0.0f, (window.width - design.width * box.scale) / 2),
                      std::max(0.0f, (window.height - design.height * box.scale) / 2)};
        return box;
    }

    engine::Vec2 toDesignClamped(engine::Vec2 pixel) const {
        const engine::Vec2 p = raw(pixel);
        return {std::clamp(p.x, 0.0f, design.width), std::clamp(p.y, 0.0f, design.height)};
    }

    // Nullopt on the bars.
    std::optional<engine::Vec2> toDesign(engine::Vec2 pixel) const {
        const engine::Vec2 p = raw(pixel);
        if (p.x < 0 || p.y < 0 || p.x > design.width || p.y > design.height) return std::nullopt;
        return p;
    }

private:
    engine::Vec2 raw(engine::Vec2 pixel) const {
        if (scale <= 0) return {};
        return {(pixel.x - offset.x) / scale, design.height - (pixel.y - offset.y) / scale};
    }
};

}  // namespace host
