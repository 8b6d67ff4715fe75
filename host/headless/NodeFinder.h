#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace host {

// The front-most visible node under `root` that shows `picture` (Node::pictureName()), in
// the reverse of drawing order: what a player would see on top. Invisible subtrees are
// skipped, as they are not drawn.
const engine::Node* findFrontMostShowing(const engine::Node& root, const std::string& picture);

// Centre of a node's content rectangle in world (design) units.
engine::Vec2 worldCentre(const engine::Node& node);

}  // namespace host
