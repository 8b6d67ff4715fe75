/*
 * Checks how a Stage steps a scene frame by frame: the order of work inside a frame, when a scene
 * change takes hold, what goes with the old scene, and how time and sound follow simulated frames.
 * The tests set up work on the stage or scene, advance it with frames or framesUntil, then compare
 * logs and frame numbers. A replaced scene and a touch both wait for the next frame. The expected
 * numbers rest on 60 frames to a simulated second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/data/Store.h"
#include "engine/input/EventDispatcher.h"
#include "engine/time/Scheduler.h"

using namespace engine;
using enginetest::TraceRenderer;

namespace {

// The design height stays 1136 and the width scales with the screen: 1536 * 1136 / 2048 = 852. A
// fractional width becomes a whole number, so 750x1334 gives 638.7 and is expected as 639.
TEST(StageDesignSize, FixedHeightWidthFollowsTheScreen) {
    struct Case {
        Size screen;
        float width;
    };
    const std::vector<Case> cases = {
        {{640, 1136}, 640},  {{1080, 1920}, 639}, {{1536, 2048}, 852},  {{750, 1334}, 639},
        {{1242, 2688}, 525}, {{320, 568}, 640},   {{1136, 1136}, 1136},
    };
    for (const Case& c : cases) {
        enginetest::TestStage t(c.screen);
        EXPECT_EQ(t.stage.getVisibleSize(), Size(c.width, 1136)) << c.screen.width << "x" << c.screen.height;
        EXPECT_FLOAT_EQ(t.stage.designScale(), c.screen.height / 1136);
        EXPECT_EQ(t.scene->getContentSize(), t.stage.getVisibleSize());
    }
}

// Notes the life cycle of a scene and the frame in which each step happens.
class TracedScene : public Scene {
public:
    TracedScene(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void onEnter() override {
        Scene::onEnter();
        _log.push_back(_name + " enter");
    }
    void onExit() override {
        _log.push_back(_name + " exit");
        Scene::onExit();
    }
    void draw(Renderer& r, const AffineTransform&) override {
        // The cast is unchecked, so a TracedScene may be drawn only while a TraceRenderer is
        // installed.
        static_cast<TraceRenderer&>(r).note(_name + " draw");
    }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

// The log outlives the stage, whose end still makes the running scene exit.
struct LogFirst {
    std::vector<std::string> log;
};

// Bases are built left to right and destroyed in reverse, so LogFirst must stay before
// StageFixture.
class StageTest : protected LogFirst, public enginetest::StageFixture {};

TEST_F(StageTest, OneFrameRunsReplacementInputActionsUpdatesTimersThenDrawing) {
    auto next = make<TracedScene>(log, "next");
    auto listener = EventListenerTouch::create();
    listener->onTouchBegan = [&](Touch&) {
        log.push_back("touch");
        return false;
    };
    stage.events().addListenerWithFixedPriority(listener, 1);
    next->runAction(CallFunc::create([&] { log.push_back("action"); }));
    next->schedule("timer", 0, [&](float) { log.push_back("timer"); });
    stage.scheduler().scheduleUpdate(next.get(), [&](float) { log.push_back("update"); });
    // The swap waits for the next frame, and so does the touch below; the expected log therefore
    // starts with the scene entering, although its action and timers were set up earlier.
    stage.replaceScene(next);
    stage.touchBegan({5, 5});
    TraceRenderer r;
    stage.setRenderer(&r);
    frames(1);
    // The renderer is a local while the stage belongs to the fixture, so it is detached before it
    // goes out of scope.
    stage.setRenderer(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"next enter", "touch", "action", "update", "timer"}));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"begin", "next draw", "end"}));
}

TEST_F(StageTest, ReplacementTakesEffectNextFrameAndCleansUpTheOldSceneWhole) {
    auto first = make<TracedScene>(log, "first");
    stage.replaceScene(first);
    frames(1);
    auto child = Node::create();
    first->addChild(child);
    int oldTicks = 0;
    child->schedule("old", 0, [&](float) { ++oldTicks; });
    // Ten seconds is far longer than the test needs, so only the scene change can end this action.
    child->runAction(MoveBy::create(10, {100, 0}));
    auto oldListener = EventListenerTouch::create();
    bool oldHeard = false;
    oldListener->onTouchBegan = [&](Touch&) { return oldHeard = true; };
    stage.events().addListenerWithSceneGraphPriority(oldListener, child.get());
    WeakRef<Scene> firstWeak = first;

    // A call step of the old scene makes the next one, whose own timeline starts at once.
    unsigned long nextDone = 0;
    Ref<TracedScene> second;
    child->runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([&] {
             second = make<TracedScene>(log, "second");
             second->runAction(Sequence::create(
                 {DelayTime::create(0.5f), CallFunc::create([&] { nextDone = stage.frameCount(); })}));
             stage.replaceScene(second);
         })}));
    // Drops the test's own reference; otherwise firstWeak could never expire. The child's
    // reference stays, so its actions and timers can be inspected after its scene is gone.
    first.reset();
    framesUntil([&] { return second != nullptr; });
    const unsigned long replacedAt = stage.frameCount();
    // Frame 1 showed the first scene, and the 0.5 s delay takes the 30 frames 2 to 31.
    EXPECT_EQ(replacedAt, 31u);
    EXPECT_EQ(stage.getRunningScene(), firstWeak.lock().get());  // still showing until the next frame
    frames(1);
    EXPECT_EQ(stage.getRunningScene(), second.get());
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first exit", "second enter"}));
    EXPECT_TRUE(firstWeak.expired());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("old"));
    const int ticksAtReplacement = oldTicks;
    tap({1, 1});
    EXPECT_FALSE(oldHeard);
    EXPECT_EQ(oldTicks, ticksAtReplacement);
    framesUntil([&] { return nextDone != 0; });
    // The second scene enters in frame 32, which already counts towards its delay: 32 to 61 is 30
    // frames.
    EXPECT_EQ(nextDone, 61u);
}

TEST_F(StageTest, TimeClockAndSoundLogFollowTheSimulatedFrames) {
    const int64_t start = stage.clock().unixSeconds();
    EXPECT_TRUE(stage.clock().isVirtual());
    scene->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                           stage.audio().playEffect("boom.wav", false, 1, 0, 1);
                                       })}));
    frames(90);
    EXPECT_NEAR(stage.time(), 1.5, 1e-5);
    // 1.5 simulated seconds have passed, but the clock gives whole seconds, so it has moved by 1.
    EXPECT_EQ(stage.clock().unixSeconds(), start + 1);
    ASSERT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"boom.wav"}));
    const auto& calls = audio().calls();
    const auto played =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "playEffect"; });
    ASSERT_NE(played, calls.end());
    EXPECT_NEAR(played->time, 0.5, 1e-5);
    stage.clock().set(start + 1000);
    EXPECT_EQ(stage.clock().unixSeconds(), start + 1000);
}

TEST_F(StageTest, StoppedAnimationStepsNothing) {
    int ticks = 0;
    scene->schedule("t", 0, [&](float) { ++ticks; });
    stage.stopAnimation();
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(stage.frameCount(), 0u);
    stage.startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(StageTest, CurrentStageTopLayerAndServices) {
    EXPECT_EQ(&Stage::current(), &stage);
    EXPECT_EQ(stage.topLayer(), nullptr);
    auto layer = Layer::create(), overlay = Layer::create();
    scene->addChild(layer);
    // Added last but with order -1, so the expected top layer follows the order value, not the
    // time of adding.
    scene->addChild(overlay, -1);
    EXPECT_EQ(stage.topLayer(), layer.get());
    EXPECT_TRUE(stage.dataDir().empty());
    stage.store().setInt("k", 3);
    EXPECT_EQ(stage.store().getInt("k"), 3);
    EXPECT_TRUE(stage.store().flush());
}

TEST(StageLifetime, NoCurrentStageAfterItEnds) {
    {
        enginetest::TestStage t;
        auto keeper = Node::create();
        t.scene->addChild(keeper);
        // No frame runs, so the action is still pending when the stage ends. Its callback owns the
        // node that runs it, a cycle that reference counting alone cannot release.
        keeper->runAction(CallFunc::create([keeper] {}));  // an action holding its own node
        EXPECT_EQ(Stage::currentOrNull(), &t.stage);
    }
    EXPECT_EQ(Stage::currentOrNull(), nullptr);
}

}  // namespace
