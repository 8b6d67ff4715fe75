/*
 * Drives a stage with made-up touches and keys and checks which listeners hear them, in what
 * order, and what happens when listeners or nodes change or die on the way. Most listeners write
 * their name and the call into a shared log, which is compared whole, so an extra, missing or
 * misplaced call fails the test. A listener claims a touch by returning true from its began
 * callback, and only claimers hear the rest of it. The tests run a frame after sending input and
 * before reading the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"

using namespace engine;

namespace {

struct Spec {
    bool claims = false;
    bool swallows = false;
};

class InputTest : public enginetest::StageFixture {
protected:
    // A touch listener that notes every call it gets under its name.
    Ref<EventListenerTouch> listener(const std::string& name, Spec spec = {}) {
        auto l = EventListenerTouch::create();
        l->setSwallowTouches(spec.swallows);
        // The name and spec are captured by value because they are parameters that end with this
        // call, while the listener lives on in the dispatcher.
        l->onTouchBegan = [this, name, spec](Touch&) {
            log.push_back(name + " began");
            return spec.claims;
        };
        l->onTouchMoved = [this, name](Touch&) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch&) { log.push_back(name + " ended"); };
        return l;
    }
    Ref<Node> child(int z = 0) {
        auto n = Node::create();
        scene->addChild(n, z);
        return n;
    }
    void drag() {
        stage.touchBegan({10, 10});
        stage.touchMoved({20, 10});
        stage.touchEnded({30, 10});
        frames(1);
    }

    std::vector<std::string> log;
    // Bound to the base class's stage, which is constructed before this member.
    EventDispatcher& events = stage.events();
};

TEST_F(InputTest, AsksFixedBelowZeroThenFrontMostSceneNodesThenFixedAboveZero) {
    auto back = child(0), front = child(1), nested = Node::create();
    back->addChild(nested, -1);  // drawn before `back` itself
    events.addListenerWithFixedPriority(listener("fixed 3"), 3);
    events.addListenerWithSceneGraphPriority(listener("back"), back.get());
    events.addListenerWithFixedPriority(listener("fixed -1"), -1);
    events.addListenerWithSceneGraphPriority(listener("nested"), nested.get());
    events.addListenerWithSceneGraphPriority(listener("front"), front.get());
    events.addListenerWithFixedPriority(listener("fixed -5"), -5);
    events.addListenerWithFixedPriority(listener("fixed 1"), 1);
    tap({1, 1});
    // The listeners were added in mixed order, so registration order can't produce this list.
    // Nobody claims, so everyone is asked and no moves or ends follow.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -5 began", "fixed -1 began", "front began", "back began",
                                             "nested began", "fixed 1 began", "fixed 3 began"}));
}

TEST_F(InputTest, ClaimersGetMovesAndEndsAndASwallowStopsTheTouch) {
    auto a = child(2), b = child(1), c = child(0);
    events.addListenerWithSceneGraphPriority(listener("a", {.claims = true}), a.get());
    events.addListenerWithSceneGraphPriority(listener("b", {.claims = true, .swallows = true}), b.get());
    events.addListenerWithSceneGraphPriority(listener("c", {.claims = true}), c.get());
    drag();
    // `a` claims without swallowing, so `b` is still asked. `b` swallows, so `c` is never asked
    // although it would have claimed.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a began", "b began", "a moved", "b moved", "a ended", "b ended"}));
}

TEST_F(InputTest, SkipsPausedNodesAndNodesOutsideTheRunningScene) {
    auto paused = child(), outside = Node::create(), plain = child();
    events.addListenerWithSceneGraphPriority(listener("paused", {.claims = true, .swallows = true}),
                                             paused.get());
    events.addListenerWithSceneGraphPriority(listener("outside", {.claims = true, .swallows = true}),
                                             outside.get());
    events.addListenerWithSceneGraphPriority(listener("plain"), plain.get());
    // Pausing comes after registration: the listener stays registered and is only passed over, so
    // resuming brings it back without adding it again.
    paused->pause();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"plain began"}));
    paused->resume();
    log.clear();
    tap({1, 1});
    // `plain` came later, so it is in front; it does not claim, `paused` does.
    EXPECT_EQ(log, (std::vector<std::string>{"plain began", "paused began", "paused ended"}));
}

TEST_F(InputTest, ListenersChangedDuringDispatchTakeEffectSafely) {
    auto later = listener("later");
    auto added = listener("added");
    auto first = EventListenerTouch::create();
    // The closure captures `first` by reference; a copied Ref would make the listener own itself.
    // During this one pass `later` must drop out, though its turn has not come, and `added` must
    // wait for the next touch, though its priority would place it after this call.
    first->onTouchBegan = [&](Touch&) {
        log.push_back("first began");
        events.removeListener(later.get());
        events.addListenerWithFixedPriority(added, 5);
        events.removeListener(first.get());  // itself, while it runs
        return false;
    };
    events.addListenerWithFixedPriority(first, -2);
    events.addListenerWithFixedPriority(later, 2);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"first began"}));
    log.clear();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"added began"}));
}

TEST_F(InputTest, ClaimerRemovedMidTouchGetsNoMoreCalls) {
    auto holder = child();
    events.addListenerWithSceneGraphPriority(listener("holder", {.claims = true}), holder.get());
    stage.touchBegan({1, 1});
    // Delivers the beginning first, so the node already holds the touch when it goes.
    frames(1);
    holder->removeFromParent();
    holder.reset();  // destroyed while it holds the touch
    stage.touchMoved({2, 2});
    stage.touchEnded({3, 3});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"holder began"}));
}

TEST_F(InputTest, RemovedListenerMayHoldTheLastReferenceToAListeningNode) {
    WeakRef<Node> weak;
    auto holder = EventListenerTouch::create();
    {
        auto orphan = child();
        weak = orphan;
        events.addListenerWithSceneGraphPriority(listener("orphan"), orphan.get());
        orphan->runAction(DelayTime::create(10));
        orphan->removeFromParentAndCleanup(false);
        // The closure copies the Ref, so after this block it alone keeps the node alive: the
        // dispatcher owns `holder`, which owns the closure, which owns the node.
        holder->onTouchBegan = [orphan](Touch&) { return false; };
    }
    events.addListenerWithFixedPriority(holder, 1);
    const EventListener* raw = holder.get();
    holder.reset();  // the dispatcher's is the last reference
    EXPECT_FALSE(weak.expired());
    // Removal frees the listener, then its closure, then the node, whose own listener was
    // registered too, all inside this one call. The dispatcher must withstand being changed again
    // at that point.
    events.removeListener(raw);
    EXPECT_TRUE(weak.expired());
    tap({1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, NewTouchCancelsAnUnfinishedOne) {
    auto l = listener("l", {.claims = true});
    l->onTouchCancelled = [&](Touch&) { log.push_back("l cancelled"); };
    events.addListenerWithFixedPriority(l, 1);
    stage.touchBegan({1, 1});
    // The same finger begins again without an end, so the first touch must be cancelled before the
    // second is offered.
    stage.touchBegan({2, 2});
    stage.touchEnded({2, 2});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"l began", "l cancelled", "l began", "l ended"}));
}

TEST_F(InputTest, EachFingerIsItsOwnTouchWithItsOwnClaims) {
    std::vector<std::string> calls;
    auto l = EventListenerTouch::create();
    // Claims touches that begin on the left only, and notes which touch each call is about.
    l->onTouchBegan = [&](Touch& t) {
        calls.push_back("began " + std::to_string(int(t.getLocation().x)));
        return t.getLocation().x < 100;
    };
    l->onTouchMoved = [&](Touch& t) { calls.push_back("moved " + std::to_string(int(t.getLocation().x))); };
    l->onTouchEnded = [&](Touch& t) { calls.push_back("ended " + std::to_string(int(t.getLocation().x))); };
    l->onTouchCancelled = [&](Touch& t) {
        calls.push_back("cancelled " + std::to_string(int(t.getLocation().x)));
    };
    events.addListenerWithFixedPriority(l, 1);

    stage.touchBegan({10, 1}, 1);
    stage.touchBegan({20, 1}, 2);
    stage.touchBegan({500, 1}, 3);  // not claimed: its moves and end go nowhere
    stage.touchMoved({30, 1}, 2);
    stage.touchMoved({510, 1}, 3);
    stage.touchEnded({40, 1}, 1);
    stage.touchEnded({520, 1}, 3);
    stage.touchBegan({50, 1}, 2);  // finger 2 again without lifting: its old touch is cancelled
    stage.touchEnded({60, 1}, 2);
    frames(1);
    // The cancel reports 30, the last place finger 2 moved to, not 50 where it came down again.
    // Ending finger 1 in between leaves finger 2's claim alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"began 10", "began 20", "began 500", "moved 30", "ended 40",
                                               "cancelled 30", "began 50", "ended 60"}));
}

TEST_F(InputTest, KeyReleasesReachKeyListenersOfTheRunningScene) {
    std::vector<KeyCode> heard;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k) { heard.push_back(k); };
    auto elsewhere = EventListenerKeyboard::create();
    elsewhere->onKeyReleased = [&](KeyCode) { ADD_FAILURE() << "a node outside the scene heard a key"; };
    auto outside = Node::create();
    events.addListenerWithSceneGraphPriority(keys, scene.get());
    events.addListenerWithSceneGraphPriority(elsewhere, outside.get());
    stage.keyPressed(KeyCode::Back);
    stage.keyReleased(KeyCode::Back);
    // Space was never pressed, yet its release must still be heard.
    stage.keyReleased(KeyCode::Space);
    frames(1);
    EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Space}));
}

TEST_F(InputTest, ScreenPixelsMapToDesignUnits) {
    stage.setScreenPixels({1080, 1920});
    const Vec2 p = stage.screenToDesign({540, 1920});  // bottom centre, y down
    // The full height of 1920 pixels maps to 1136 units, a scale of 0.59167, so x = 540 * 0.59167
    // = 319.5. The y axis is flipped: the bottom row is 0 and the top 1136.
    EXPECT_NEAR(p.x, 319.5, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    EXPECT_NEAR(stage.screenToDesign({0, 0}).y, 1136, 1e-3);
}

}  // namespace
