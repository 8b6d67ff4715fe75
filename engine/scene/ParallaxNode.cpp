#include "engine/scene/ParallaxNode.h"

#include <algorithm>

namespace engine {

Ref<ParallaxNode> ParallaxNode::create() {
    return make<ParallaxNode>();
}

void ParallaxNode::addChild(const Ref<Node>& child, int z, Vec2 ratio, Vec2 offset) {
    if (!child) return;
    Node::addChild(child, z);
    _entries.push_back({child, ratio, offset});
    updateChildPositions();
}

void ParallaxNode::updateChildPositions() {
    // Children removed since are forgotten.
    std::erase_if(_entries, [this](const Entry& e) {
        const auto child = e.child.lock();
        return !child || child->getParent() != this;
    });
    // Drawn inside this node, a child at offset + p * ratio - p ends up at offset + p * ratio
    // in the parent: it moves with the node by its ratio.
    const Vec2 p = getPosition();
    for (const Entry& e : _entries) {
        if (const auto child = e.child.lock())
            child->setPosition(e.offset + Vec2{p.x * e.ratio.x, p.y * e.ratio.y} - p);
    }
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    updateChildPositions();
    Node::visit(renderer, parentToWorld);
}

}  // namespace engine
