#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// A child's position is its offset plus the node's own position times the child's ratio.
class ParallaxNode : public Node {
public:
    static Ref<ParallaxNode> create();
    std::string typeName() const override { return "ParallaxNode"; }

    void addChild(const Ref<Node>& child, int z, Vec2 ratio, Vec2 offset);
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    // Re-applies the rule at once (drawing does it too), so positions can be read in logic runs.
    void updateChildPositions();

private:
    struct Entry {
        WeakRef<Node> child;
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine
