/*
 * Checks the search for the node that shows a picture, the centre of a node in world units, and
 * the mapping from window pixels to design units. The node tests build small trees under a scene
 * that is never run, while the letterbox tests are arithmetic on two sizes.
 */
#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/headless/NodeFinder.h"
#include "host/window/Letterbox.h"

namespace {

// A sprite that claims to show `picture`, sized w x h.
engine::Ref<engine::Node> showing(const std::string& picture, float w = 10, float h = 10) {
    struct Shown : engine::Node {
        std::string picture;
        std::string pictureName() const override { return picture; }
    };
    auto node = engine::make<Shown>();
    node->picture = picture;
    node->setContentSize({w, h});
    return node;
}

struct NodeFinderTest : ::testing::Test {
    // Declared before root, so the stage exists when the scene is created and outlives the
    // fixture's hold on it.
    engine::Stage stage{engine::Stage::Config{}};
    engine::Ref<engine::Scene> root = engine::Scene::create();
};

TEST_F(NodeFinderTest, FindsTheFrontMostInDrawingOrder) {
    auto behind = showing("a.png");  // z -1: drawn before its parent
    auto parent = showing("a.png");
    auto early = showing("a.png");
    auto late = showing("a.png");  // same z, added later: on top
    behind->setName("behind");
    parent->setName("parent");
    early->setName("early");
    late->setName("late");
    parent->addChild(behind, -1);
    parent->addChild(early, 2);
    parent->addChild(late, 2);
    root->addChild(parent);

    // The drawing order is behind, parent, early, late. Each step below takes away the front-most
    // node, so the answer moves back through that order.
    EXPECT_EQ(host::findFrontMostShowing(*root, "a.png"), late.get());
    late->setVisible(false);
    EXPECT_EQ(host::findFrontMostShowing(*root, "a.png"), early.get());
    // A negative z puts early before its parent in the drawing order. With late hidden, parent is
    // now drawn last.
    early->setLocalZOrder(-2);
    EXPECT_EQ(host::findFrontMostShowing(*root, "a.png"), parent.get());
    parent->setVisible(false);  // hides its whole subtree
    EXPECT_EQ(host::findFrontMostShowing(*root, "a.png"), nullptr);
    EXPECT_EQ(host::findFrontMostShowing(*root, "b.png"), nullptr);
}

TEST_F(NodeFinderTest, CentreIsInWorldUnits) {
    auto holder = engine::Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2);
    auto node = showing("a.png", 40, 20);
    node->setAnchorPoint({0, 0});
    node->setPosition(10, 10);
    holder->addChild(node);
    root->addChild(holder);
    const engine::Vec2 c = host::worldCentre(*node);
    // The centre in the holder's units is 10 + 20 and 10 + 10. Doubled and moved by the holder's
    // position, that gives 160 and 240.
    EXPECT_FLOAT_EQ(c.x, 100 + 2 * (10 + 20));
    EXPECT_FLOAT_EQ(c.y, 200 + 2 * (10 + 10));
}

TEST(Letterbox, MapsWindowPixelsToDesignUnits) {
    // A window twice as tall as wide for a 640 x 1136 design: bars above and below.
    const auto box = host::Letterbox::fit({640, 1280}, {640, 1136});
    // The scale is the smaller of 640/640 and 1280/1136, so 1. The 144 rows left over are split
    // into two bars of 72.
    EXPECT_FLOAT_EQ(box.scale, 1);
    EXPECT_FLOAT_EQ(box.offset.y, 72);
    // Window rows count downwards and design units upwards, so the picture's top row, 72, is
    // design height 1136.
    EXPECT_EQ(box.toDesign({0, 72}), (engine::Vec2{0, 1136}));
    EXPECT_EQ(box.toDesign({320, 1280 - 72}), (engine::Vec2{320, 0}));
    // Row 10 lies in the upper bar, where there is no design point. The clamped form below moves
    // such a point to the nearest edge instead.
    EXPECT_FALSE(box.toDesign({320, 10}));
    EXPECT_EQ(box.toDesignClamped({-5, 10}), (engine::Vec2{0, 1136}));

    // A wide window: bars at the sides, height fills.
    const auto wide = host::Letterbox::fit({1000, 568}, {640, 1136});
    // 568/1136 is smaller than 1000/640. The picture is then 640 x 0.5 = 320 wide, which leaves
    // (1000 - 320) / 2 = 340 on each side.
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_FLOAT_EQ(wide.offset.x, 340);
    EXPECT_EQ(wide.toDesign({340 + 160, 284}), (engine::Vec2{320, 568}));
    EXPECT_FALSE(wide.toDesign({100, 284}));
}

}  // namespace
