/*
 * Tests the scene graph's nodes: bounding boxes, conversion between spaces, drawing order, lookup,
 * running state, cleanup, inherited opacity and parallax. Drawing is observed through marker nodes
 * that write their names into a tracing renderer, so an order of calls can be compared as a list
 * of strings. Tests about time and touches attach nodes to the fixture's running scene and advance
 * it frame by frame; the others work on loose nodes without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ParallaxNode.h"

using namespace engine;
using enginetest::TraceRenderer;

namespace {

// Notes its name in the trace when drawn.
class Marker : public Node {
public:
    explicit Marker(std::string name) { setName(std::move(name)); }
    // The cast is unchecked, so a Marker may only be visited with a TraceRenderer; any other
    // renderer would be undefined behaviour.
    void draw(Renderer& r, const AffineTransform&) override {
        static_cast<TraceRenderer&>(r).note(getName());
    }
};

Ref<Marker> marker(const std::string& name) {
    return make<Marker>(name);
}

// Uses a new renderer for each call, so a second trace of the same tree starts empty.
std::vector<std::string> drawOrder(Node& root) {
    TraceRenderer r;
    root.visit(r, AffineTransform::identity());
    return r.calls;
}

// Compares with a small tolerance because rotated corners come from floating-point sines and
// cosines.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

using NodeTest = enginetest::StageFixture;

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    // The position is where the anchor lands, and scaling spreads out from there. Anchor (0.5,
    // 0.5) puts the corner at 200 - 50 and 300 - 25. With anchor (0, 1) and a height of 25, the
    // bottom is at 275. A scale of -1 spans x from 100 to 200.
    struct Case {
        const char* name;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // A 100 x 50 node at (200, 300).
    const std::vector<Case> cases = {
        {"plain", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"centred", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"bottom centre, scale 2", {0.5f, 0}, 2, 2, 0, {100, 300, 200, 100}},
        {"uneven scale", {0, 1}, 2, 0.5f, 0, {200, 275, 200, 25}},
        {"mirrored by scale", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"quarter turn about the corner", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - 53.033f, 300 - 53.033f, 106.066f, 106.066f}},
    };
    // A clockwise quarter turn about the corner sends the width of 100 downward and the height of
    // 50 to the right, hence (200, 200, 50, 100). At 45 degrees each half extent is (50 + 25) *
    // 0.7071 = 53.033.
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.expected, c.name);
    }
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseAndSpacesConvertBothWays) {
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setRotation(90);
    child->setPosition(10, 0);
    child->setScale(2);
    // +x of the parent points down the screen after a clockwise quarter turn.
    const Vec2 world = child->convertToWorldSpace({5, 0});
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 100 - 20, 1e-3);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(NodeTest, DrawsNegativeZThenItselfThenTheRestInAdditionOrderForEqualZ) {
    auto root = marker("root");
    root->addChild(marker("z0 first"));
    root->addChild(marker("z-1"), -1);
    root->addChild(marker("z2"), 2);
    root->addChild(marker("z0 second"), 0);
    root->addChild(marker("z-5"), -5);
    // Children below zero come before their parent's own drawing, those from zero up after it.
    // Equal values keep the order in which they were added.
    EXPECT_EQ(drawOrder(*root),
              (std::vector<std::string>{"z-5", "z-1", "root", "z0 first", "z0 second", "z2"}));
    // Raising the value moves the first child behind its former equal in the order, so the next
    // trace shows a fresh sort and not the order of adding.
    root->getChildByName("z0 first")->setLocalZOrder(3);
    root->getChildByName("z2")->setVisible(false);
    EXPECT_EQ(drawOrder(*root), (std::vector<std::string>{"z-5", "z-1", "root", "z0 second", "z0 first"}));
}

TEST_F(NodeTest, InvisibleSubtreeIsNotDrawnButKeepsRunning) {
    auto hidden = marker("hidden");
    hidden->addChild(marker("inside"));
    scene->addChild(hidden);
    hidden->setVisible(false);
    // The move lasts half a second, which the thirty frames below cover. Reaching 10 shows that
    // actions go on for a hidden node.
    hidden->runAction(MoveBy::create(0.5f, {10, 0}));
    TraceRenderer r;
    stage.setRenderer(&r);
    frames(30);
    // The renderer is a local and the stage outlives it, so the stage must let go of the pointer
    // before the test returns.
    stage.setRenderer(nullptr);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "inside"), 0);
    EXPECT_FLOAT_EQ(hidden->getPositionX(), 10);
}

TEST_F(NodeTest, LookupByTagAndNameAndRemoval) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a.get());
    EXPECT_EQ(parent->getChildByName("bee"), b.get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    // The test's own reference keeps the removed node alive; removal has to clear its link to the
    // parent.
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RunningFollowsTheRunningScene) {
    auto branch = Node::create(), leaf = Node::create();
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    scene->addChild(branch);
    // The leaf was added to the branch before the branch entered the scene, so entering and
    // leaving must reach the whole subtree.
    EXPECT_TRUE(leaf->isRunning());
    branch->removeFromParent();
    EXPECT_FALSE(leaf->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreeAndWithoutKeepsItRunning) {
    for (bool cleanup : {true, false}) {
        auto branch = Node::create(), leaf = Node::create();
        branch->addChild(leaf);
        scene->addChild(branch);
        int ticks = 0;
        // An interval of 0 ticks on each frame, so the ticks count the frames in which the leaf
        // was still scheduled.
        leaf->schedule("t", 0, [&](float) { ++ticks; });
        // One second is far longer than the six frames run here, so the action cannot end by
        // itself and only cleanup can take it away.
        leaf->runAction(MoveBy::create(1, {60, 0}));
        auto listener = EventListenerTouch::create();
        listener->onTouchBegan = [](Touch&) { return true; };
        stage.events().addListenerWithSceneGraphPriority(listener, leaf.get());
        frames(1);
        branch->removeFromParentAndCleanup(cleanup);
        frames(5);
        // One frame ran before the removal and five after it: 1 tick if cleaned up, 1 + 5 = 6 if
        // not.
        EXPECT_EQ(ticks, cleanup ? 1 : 6) << cleanup;
        EXPECT_EQ(leaf->getNumberOfRunningActions(), cleanup ? 0u : 1u) << cleanup;
        EXPECT_EQ(leaf->isScheduled("t"), !cleanup) << cleanup;
        // Back in the scene, only an uncleaned leaf still listens.
        bool heard = false;
        // The same listener gets a new callback that records the touch. The assignment also yields
        // true, so the touch is claimed.
        listener->onTouchBegan = [&](Touch&) { return heard = true; };
        scene->addChild(branch);
        tap({1, 1});
        EXPECT_EQ(heard, !cleanup) << cleanup;
        // Takes the branch out again so that the next round starts with a scene that does not hold
        // it.
        branch->removeFromParent();
    }
}

TEST_F(NodeTest, OpacityAndColourDoNotCascadeFromPlainNodes) {
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    parent->setOpacity(100);
    parent->setColor({10, 20, 30});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    // Takes effect at once on children already attached, with no need to set the parent's opacity
    // again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 50);  // 128 * 100 / 255
    // The child's own value is kept apart from the displayed one, so the parent's share is not
    // multiplied in twice.
    EXPECT_EQ(child->getOpacity(), 128);
}

TEST_F(NodeTest, ParallaxChildrenMoveByTheirRatio) {
    auto parallax = ParallaxNode::create();
    scene->addChild(parallax);
    auto still = Node::create(), half = Node::create();
    // The third argument is the ratio and the fourth the offset. A ratio of 0 stays put and a
    // ratio of 1 moves fully with the node, separately for x and y.
    parallax->addChild(still, 0, {0, 0}, {10, 20});
    parallax->addChild(half, 0, {0.5f, 1}, {100, 0});
    parallax->setPosition(-200, 40);
    // No frame is run here, so the children are placed by this explicit call. The still child gets
    // (10, 20) - (-200, 40) = (210, -20), which cancels the node's own move.
    parallax->updateChildPositions();
    // Where each child ends up in the parallax node's parent: offset + position * ratio.
    auto placed = [&](const Ref<Node>& c) { return parallax->getPosition() + c->getPosition(); };
    EXPECT_EQ(placed(still), Vec2(10, 20));
    EXPECT_EQ(placed(half), Vec2(100 - 100, 40));
    EXPECT_EQ(half->convertToWorldSpace({0, 0}), Vec2(0, 40));
}

}  // namespace
