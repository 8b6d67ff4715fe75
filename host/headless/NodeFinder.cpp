/*
 * Searches a scene tree for the topmost visible node showing a given picture, and converts the
 * middle of a node to world units, so that a picture name can be turned into a position.
 */
#include "host/headless/NodeFinder.h"

#include "engine/scene/Node.h"

namespace host {

const engine::Node* findFrontMostShowing(const engine::Node& root, const std::string& picture) {
    if (!root.isVisible()) return nullptr;
    // Drawing order is: children with z < 0, the node, children with z >= 0 (sorted); walk
    // it backwards.
    const auto& children = root.sortedChildren();
    // One iterator serves both loops: the first stops at the first child with z below 0, and the
    // second resumes from there once the node itself has been tested.
    auto it = children.rbegin();
    for (; it != children.rend() && (*it)->getLocalZOrder() >= 0; ++it)
        if (const auto* found = findFrontMostShowing(**it, picture)) return found;
    if (root.pictureName() == picture) return &root;
    for (; it != children.rend(); ++it)
        if (const auto* found = findFrontMostShowing(**it, picture)) return found;
    return nullptr;
}

engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace host
